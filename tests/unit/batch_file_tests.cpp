// COMMAND.COM reading a batch file line by line from the offset it keeps.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "pc/batch_file.h"
#include "pc_facts/services.h"
#include "tests/support/files.h"

// Each test gets a fresh folder under /tmp as drive C:, removed again in TearDown, so files
// written by one test never reach another.
class BatchFileTest : public ::testing::Test {
protected:
    std::string root;
    pc::DosDrive drive;

    void SetUp() override
    {
        // mkdtemp fills in the six X characters in place, so the template must be a writable
        // array, not a string literal.
        char name[] = "/tmp/vrateset-batch-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        root = name;
        drive = pc::DosDrive(root);
    }
    void TearDown() override { remove_tree(root); }

    // Every line read from the start, as "text|next" with "$" when the batch ends after it.
    std::vector<std::string> lines(const std::string& bytes)
    {
        // Every call overwrites AUTOEXEC.BAT, so a test can call lines several times on different
        // contents.
        write_text_file(root + "/AUTOEXEC.BAT", bytes);
        std::vector<std::string> got;
        uint64_t offset = 0;
        // The guard caps the reads at 1000, so a reader that stops advancing fails the test
        // instead of hanging it.
        for (int guard = 0; guard < 1000; ++guard) {
            pc::BatchRead read;
            EXPECT_EQ(pc::read_batch_line(drive, "C:\\AUTOEXEC.BAT", offset, read), 0);
            // Nothing found means no line starts at the offset: an empty file, the end after a
            // final CR LF, or a Ctrl-Z.
            if (!read.found)
                break;
            got.push_back(read.text + "|" + std::to_string(read.next) + (read.last ? "$" : ""));
            offset = read.next;
            if (read.last)
                break;
        }
        return got;
    }
};

TEST_F(BatchFileTest, LinesEndAtCrLfOrLfAndTheBatchAtCtrlZOrTheEnd)
{
    using V = std::vector<std::string>;
    // Offsets traced: A ends at its CR LF (next 3), B at a bare LF (next 5), a lone CR stays
    // inside "C\rD" (next 10), the empty line gives next 12, and "last" runs to the end of the
    // file (16) with no line ending.
    EXPECT_EQ(lines("A\r\nB\nC\rD\r\n\r\nlast"), (V{"A|3", "B|5", "C\rD|10", "|12", "last|16$"}));
    EXPECT_EQ(lines("A\r\n\x1A" "B\r\n"), (V{"A|3"}));
    // Here next 2 is past both the A and the Ctrl-Z; in the case above, the Ctrl-Z at the start of
    // a read yields no line at all.
    EXPECT_EQ(lines("A\x1A" "B\r\n"), (V{"A|2$"})) << "the text before a Ctrl-Z is a line";
    EXPECT_EQ(lines(""), V{});
    EXPECT_EQ(lines("A\r\n"), V{"A|3"});
    // The length constructor keeps the NUL byte, which the reader passes through inside the text.
    EXPECT_EQ(lines(std::string("A\0B\n", 4)), V{std::string("A\0B|4", 5)});
}

TEST_F(BatchFileTest, OfALongLineDosKeepsTheFirst127Characters)
{
    // 127 + 300 = 427 characters plus CR LF put next at 429: the text is cut to 127, but the
    // offset skips the whole line.
    const std::string line = std::string(127, 'a') + std::string(300, 'b');
    std::vector<std::string> got = lines(line + "\r\nNEXT\r\n");
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], std::string(127, 'a') + "|429");
    EXPECT_EQ(got[1], "NEXT|435");
    EXPECT_EQ(lines(std::string(127, 'a') + "\r\n")[0], std::string(127, 'a') + "|129") << "a CR LF just past the 127";
}

TEST_F(BatchFileTest, AFileThatChangedIsReadOnFromTheOffset)
{
    write_text_file(root + "/AUTOEXEC.BAT", "VRATESET 1\r\nECHO>>C:\\LOG.TXT\r\n");
    pc::BatchRead read;
    ASSERT_EQ(pc::read_batch_line(drive, "C:\\AUTOEXEC.BAT", 0, read), 0);
    EXPECT_EQ(read.text, "VRATESET 1");
    // The line that ran wrote the file back three characters longer: DOS reads on at 12.
    write_text_file(root + "/AUTOEXEC.BAT", "VRATESET 3a5c\r\nECHO>>C:\\LOG.TXT\r\n");
    ASSERT_EQ(pc::read_batch_line(drive, "C:\\AUTOEXEC.BAT", read.next, read), 0);
    EXPECT_EQ(read.text, "c") << "the end of the line before, not the next line";
    // Each read reopens the file by its path, so deleting it between reads gives the
    // file-not-found error.
    unlink((root + "/AUTOEXEC.BAT").c_str());
    EXPECT_EQ(pc::read_batch_line(drive, "C:\\AUTOEXEC.BAT", read.next, read), DOS_ERROR_FILE_NOT_FOUND);
}
