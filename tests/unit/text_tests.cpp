// Conversions and DOS text streams the program relies on.
#include <gtest/gtest.h>

#include <cstdarg>

#include "platform/console.h"
#include "platform/dos_file.h"
#include "platform/text.h"
#include "tests/support/files.h"
#include "tests/support/machine_fixture.h"
#include "vrateset/driver.h"
#include "vrateset/globals.h"

TEST(Text, HexScanReadsLikePercentXAndRefusesWhatDoesNotFitSixteenBits)
{
    struct Case {
        const char* text;
        uint16_t consumed, value;
    };
    for (Case c : {Case{"3", 1, 3}, Case{"3x", 1, 3}, Case{"ffff", 4, 0xFFFF}, Case{"FFFF", 4, 0xFFFF},
                   Case{"  5a3c", 6, 0x5a3c}, Case{"\t0x1f!", 5, 0x1f}, Case{"0x", 1, 0}, Case{"000000a", 7, 10},
                   Case{"10000", 0, 0}, Case{"x", 0, 0}, Case{"", 0, 0}, Case{"g1", 0, 0},
                   Case{"+3", 2, 3}, Case{"-1", 2, 0xFFFF}, Case{"-0", 2, 0}, Case{" -0x10", 6, 0xFFF0},
                   Case{"+", 0, 0}, Case{"-x", 0, 0}, Case{"--1", 0, 0}, Case{"-10000", 0, 0}}) {
        uint16_t value = 0;
        EXPECT_EQ(scan_hex16(c.text, &value), c.consumed) << c.text;
        if (c.consumed > 0) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

TEST(Text, DecimalConversionStopsAtTheFirstOtherCharacter)
{
    struct Case {
        const char* text;
        int32_t value;
    };
    for (Case c : {Case{"640", 640}, Case{"0640", 640}, Case{"64a", 64}, Case{"a00", 0}, Case{"", 0},
                   Case{" 12", 12}, Case{"-5", -5}, Case{"1280x", 1280}})
        EXPECT_EQ(dec_to_int(c.text), c.value) << c.text;
}

namespace {
std::string format(const char* f, ...)
{
    char out[64];
    va_list args;
    va_start(args, f);
    format_text(out, sizeof out, f, args);
    va_end(args);
    return out;
}
}  // namespace

TEST(Text, FormattingSubset)
{
    EXPECT_EQ(format("%s %x", "VRATESET", 0x3a5c), "VRATESET 3a5c");
    EXPECT_EQ(format("%x|%X|%u|%d", 0, 0xab, 65535u, -12), "0|AB|65535|-12");
    EXPECT_EQ(format("%02x=%02x %5s%%", 0x2e, 0x1, "ab"), "2e=01    ab%");
    char tiny[4];
    va_list none{};
    EXPECT_EQ(format_text(tiny, sizeof tiny, "abcdef", none), 3) << "cut to the buffer, terminated";
    EXPECT_STREQ(tiny, "abc");
}

class FindNameTest : public MachineTest {};

TEST_F(FindNameTest, BaseNameOfTheProgramPath)
{
    struct Case {
        const char* path;
        const char* name;
    };
    for (Case c : {Case{"C:\\UTIL\\VRATESET.EXE", "VRATESET"}, Case{"C:\\VRATESET.EXE", "VRATESET"},
                   Case{"C:\\UTIL.D\\VRATESET.EXE", "VRATESET"}, Case{"C:\\UTIL.V2\\VRATESET.COM", "VRATESET"},
                   Case{"C:\\A.B\\C.D\\VRATESET", "VRATESET"}, Case{"C:\\A\\B\\X.Y.Z", "X"},
                   Case{"C:\\UTIL\\VRATESET", "VRATESET"}, Case{"VRATESET.EXE", ""}, Case{"\\VRATESET.EXE", ""},
                   Case{"C:VRATESET.EXE", ""}}) {
        native::reset_program_state();
        char path[64];
        std::snprintf(path, sizeof path, "%s", c.path);
        FindName(path);
        EXPECT_STREQ(pname, c.name) << c.path;
    }
}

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
    machine.dos.console = [&](uint16_t, const char* text, size_t length) { shown.append(text, length); };
    for (size_t before = 120; before <= 140; ++before) {
        for (size_t after : {size_t(0), size_t(1), size_t(200)}) {
            std::string text = std::string(before, 'a') + "\n" + std::string(after, 'b') + "\n\n";
            shown.clear();
            con_write(text.data(), uint16_t(text.size()));
            std::string expected = std::string(before, 'a') + "\r\n" + std::string(after, 'b') + "\r\n\r\n";
            EXPECT_EQ(shown, expected) << before << " then " << after;
        }
    }
}
