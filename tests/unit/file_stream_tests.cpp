// Buffered byte streams over DOS's handle calls, and the console output through DOS.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/console.h"
#include "platform/dos_file.h"
#include "pc_facts/services.h"
#include "tests/support/files.h"
#include "tests/support/machine_fixture.h"

class FileStreamTest : public MachineTest {
protected:
    std::string drive;
    void SetUp() override
    {
        MachineTest::SetUp();
        drive = use_temp_drive();
    }
    // Every byte of the file through stream_get, with a peek before each.
    std::string read_all(const std::string& bytes, bool& closed_well)
    {
        write_text_file(drive + "/F.TXT", bytes);
        FileStream file;
        EXPECT_TRUE(stream_open(&file, "C:\\F.TXT", DOS_ACCESS_READ));
        std::string got;
        for (;;) {
            int16_t peeked = stream_peek(&file);
            int16_t c = stream_get(&file);
            EXPECT_EQ(peeked, c);
            if (c < 0)
                break;
            got += char(c);
        }
        closed_well = stream_close(&file);
        return got;
    }
};

TEST_F(FileStreamTest, ReadsEveryByteAsItIsAcrossBufferRefills)
{
    std::string bytes;
    for (int i = 0; i < 3 * STREAM_BUFFER_SIZE + 7; ++i)
        bytes += char(i * 7);   // CR, LF, Ctrl-Z and NUL among them: nothing is translated
    bool closed_well = false;
    EXPECT_EQ(read_all(bytes, closed_well), bytes);
    EXPECT_TRUE(closed_well);
    EXPECT_EQ(read_all("", closed_well), "");
}

TEST_F(FileStreamTest, AReadErrorEndsTheStreamAndTheCloseSaysSo)
{
    // The second read of the file fails: what came before is delivered, then the end.
    write_text_file(drive + "/F.TXT", std::string(2 * STREAM_BUFFER_SIZE, 'x'));
    FileStream file;
    ASSERT_TRUE(stream_open(&file, "C:\\F.TXT", DOS_ACCESS_READ));
    machine.dos.calls = 0;
    machine.dos.fail_call = 2;
    machine.dos.fail_error = DOS_ERROR_ACCESS_DENIED;
    size_t count = 0;
    while (stream_get(&file) >= 0)
        ++count;
    EXPECT_EQ(count, STREAM_BUFFER_SIZE);
    EXPECT_FALSE(stream_close(&file));
}

TEST_F(FileStreamTest, WritesBytesAsTheyAreAndReportsAShortWrite)
{
    FileStream file;
    ASSERT_TRUE(stream_create(&file, "c:\\out.txt"));
    std::string bytes = "a\nb\r\n\x1A" + std::string(1500, 'z');
    stream_put(&file, bytes.data(), uint16_t(bytes.size()));
    EXPECT_TRUE(stream_commit(&file));
    EXPECT_TRUE(stream_close(&file));
    EXPECT_EQ(read_text_file(drive + "/OUT.TXT"), bytes);

    machine.dos.disk_free = 100;
    ASSERT_TRUE(stream_create(&file, "c:\\full.txt"));
    stream_put(&file, bytes.data(), uint16_t(bytes.size()));
    EXPECT_FALSE(stream_commit(&file));
    EXPECT_FALSE(stream_close(&file));
}

// Standard output goes to DOS in pieces of a small buffer, each line end as CR LF: a line end
// at every position around the buffer's size comes through whole, and nothing more.
TEST_F(FileStreamTest, ConsoleOutputBecomesCrLfWhereverItsLineEndsFall)
{
    std::string shown;
    size_t longest = 0;   // DOS gets no more than the buffer holds
    machine.dos.console = [&](uint16_t, const char* text, size_t length) {
        shown.append(text, length);
        longest = std::max(longest, length);
    };
    for (size_t before = 120; before <= 140; ++before) {
        for (size_t after : {size_t(0), size_t(1), size_t(200)}) {
            std::string text = std::string(before, 'a') + "\n" + std::string(after, 'b') + "\n\n";
            shown.clear();
            con_write(text.data(), uint16_t(text.size()));
            std::string expected = std::string(before, 'a') + "\r\n" + std::string(after, 'b') + "\r\n\r\n";
            EXPECT_EQ(shown, expected) << before << " then " << after;
            EXPECT_LE(longest, CONSOLE_PIECE) << before << " then " << after;
        }
    }
}
