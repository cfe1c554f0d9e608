// Conversions and DOS text streams the program relies on.
#include <gtest/gtest.h>

#include <cstdarg>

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
                   Case{"10000", 0, 0}, Case{"x", 0, 0}, Case{"", 0, 0}, Case{"-1", 0, 0}, Case{"g1", 0, 0}}) {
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
        reset_program_globals();
        char path[64];
        std::snprintf(path, sizeof path, "%s", c.path);
        FindName(path);
        EXPECT_STREQ(pname, c.name) << c.path;
    }
}

class TextFileTest : public MachineTest {
protected:
    std::string drive;
    void SetUp() override
    {
        MachineTest::SetUp();
        drive = use_temp_drive();
    }
    std::vector<std::string> pieces(const std::string& bytes, uint16_t size)
    {
        write_text_file(drive + "/F.TXT", bytes);
        TextFile file;
        EXPECT_TRUE(text_open(&file, "C:\\F.TXT", DOS_ACCESS_READ));
        std::vector<std::string> got;
        char line[200];
        while (uint16_t n = text_read_line(&file, line, size))
            got.push_back(std::string(line, n) + (file.continues ? "+" : ""));
        EXPECT_TRUE(text_close(&file));
        return got;
    }
};

TEST_F(TextFileTest, ReadingEndsLinesAtCrLfOrLfAndTheFileAtCtrlZ)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(pieces("a\r\nb\nc\rd\r\n\r\nlast", 128), (V{"a\n", "b\n", "c\rd\n", "\n", "last"}));
    EXPECT_EQ(pieces("a\r\n\x1A" "b\r\n", 128), (V{"a\n"}));
    EXPECT_EQ(pieces("", 128), V{});
    // "+": the line goes on in the next piece.
    EXPECT_EQ(pieces("abcdefgh\r\n", 4), (V{"abc+", "def+", "gh\n"}));
    EXPECT_EQ(pieces("abc\r\n", 4), (V{"abc+", "\n"})) << "a CR LF split across pieces is still one line end";
    EXPECT_EQ(pieces("abc", 4), (V{"abc"})) << "the last line, without a line end";
    EXPECT_EQ(pieces("abc\x1A" "def", 4), (V{"abc"}));
    std::string big(1500, 'x');
    EXPECT_EQ(pieces(big + "\r\n", 128).size(), 12u) << "pieces of 127 across buffer refills";
}

TEST_F(TextFileTest, WritingTurnsLineEndsIntoCrLf)
{
    TextFile file;
    ASSERT_TRUE(text_create(&file, "c:\\out.txt"));
    text_write(&file, "a\nb", 3);
    text_printf(&file, "\n%s %x\n", "N", 0xab);
    EXPECT_TRUE(text_commit(&file));
    EXPECT_TRUE(text_close(&file));
    EXPECT_EQ(read_text_file(drive + "/OUT.TXT"), "a\r\nb\r\nN ab\r\n");
}
