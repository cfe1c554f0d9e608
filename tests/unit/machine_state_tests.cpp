// Host side of the emulated PC: register files, chip specs, host options and boot lines.
#include <gtest/gtest.h>

#include "host/boot.h"
#include "host/chip_presets.h"
#include "host/options.h"
#include "host/register_file.h"

TEST(RegisterFile, RoundTripsOnlyRegistersThatAreNotZero)
{
    // The image starts all zero, so only the three registers set below are non-zero.
    pc::RegisterImage image{};
    image[0x2e] = 0x11;
    image[0x52] = 0xa7;
    image[0xff] = 0x01;
    // The heading goes first as it is given, then one lowercase two-digit hex line per non-zero
    // register, in rising order.
    std::string text = host::format_register_file(image, "# heading\n");
    EXPECT_EQ(text, "# heading\n2e=11\n52=a7\nff=01\n");
    pc::RegisterImage back{};
    std::string error;
    // Registers that are absent from the text read back as zero, so the round trip gives the whole
    // image back.
    ASSERT_TRUE(host::parse_register_file(text, back, error)) << error;
    EXPECT_EQ(back, image);
}

TEST(RegisterFile, CorruptLinesAreNamedByNumber)
{
    struct Case {
        const char* text;
        const char* error;
    };
    for (Case c : {Case{"30=e1\nbad\n", "line 2: expected XX=YY"}, Case{"# c\n\n30=e1\n30=e2\n", "line 4: register 30 given twice"},
                   Case{"100=1\n", "line 1: expected"}, Case{"30=1ff\n", "line 1: expected"},
                   Case{"3g=00\n", "line 1: expected"}, Case{"=5\n", "line 1: expected"}}) {
        pc::RegisterImage image{};
        std::string error;
        EXPECT_FALSE(host::parse_register_file(c.text, image, error)) << c.text;
        // rfind at position 0 checks that the error starts with the expected text.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
    pc::RegisterImage image{};
    std::string error;
    // Spaces around the fields, uppercase hex, CR LF line ends, comments, blank lines and
    // single-digit numbers are all accepted.
    EXPECT_TRUE(host::parse_register_file("  30 = E1 \r\n# note\n\n5=7\n", image, error)) << error;
    EXPECT_EQ(image[0x30], 0xe1);
    EXPECT_EQ(image[0x05], 0x07);
}

TEST(ChipSpec, PresetNameOrRegisterList)
{
    pc::RegisterImage image{};
    std::string error;
    // A comma-separated XX=YY list; registers it does not name are left at zero.
    ASSERT_TRUE(host::parse_chip_spec("30=e1,2e=11,2f=40,52=27,41=85", image, error));
    EXPECT_EQ(image[0x41], 0x85);
    EXPECT_EQ(image[0x00], 0x00);
    ASSERT_TRUE(host::parse_chip_spec("family2", image, error));
    EXPECT_EQ(image[0x2e], 0x12);
    // Rejected: an unknown preset, a trailing or doubled comma, a register with no value, a
    // register given twice, and non-hex digits.
    for (const char* bad : {"family9", "30=e1,", "30=e1,,2e=11", "30", "30=e1,30=e1", "zz=1"})
        EXPECT_FALSE(host::parse_chip_spec(bad, image, error)) << bad;
}

TEST(HostOptions, OptionsComeBeforeTheDosArguments)
{
    // Builds an argv with the program name first; the pointers stay valid only as long as words
    // does.
    auto parse = [](std::vector<std::string> words, host::HostOptions& o, std::string& error) {
        std::vector<char*> argv = {const_cast<char*>("vrateset")};
        for (auto& w : words)
            argv.push_back(w.data());
        return host::parse_host_options(int(argv.size()), argv.data(), o, error);
    };
    host::HostOptions o;
    std::string error;
    // Host options are read only until the first word that is not one; everything after it,
    // "--boot" included, goes to DOS.
    ASSERT_TRUE(parse({"--machine=/m", "--chip=family2", "800", "--boot"}, o, error));
    EXPECT_EQ(o.machine_dir, "/m");
    EXPECT_EQ(o.chip, "family2");
    EXPECT_FALSE(o.boot) << "after the first DOS argument nothing is a host option";
    EXPECT_EQ(o.dos_args, (std::vector<std::string>{"800", "--boot"}));

    host::HostOptions o2;
    // "--" ends the host options and is not passed on.
    ASSERT_TRUE(parse({"--", "--x"}, o2, error));
    EXPECT_EQ(o2.dos_args, std::vector<std::string>{"--x"});

    // Rejected: an unknown option, an empty or missing value, and --boot given together with DOS
    // arguments.
    for (std::vector<std::string> bad : {std::vector<std::string>{"--frob"}, {"--machine="}, {"--machine"},
                                         {"--chip="}, {"--boot", "800", "3"}}) {
        host::HostOptions o3;
        EXPECT_FALSE(parse(bad, o3, error)) << bad[0];
    }
}

TEST(BootLines, DosStartsTheProgramFromTheLinesThatCallIt)
{
    struct Case {
        const char* line;
        const char* path;   // "" : does not start the program
        std::vector<std::string> args;
    };
    // The name matches in any case; C: and .EXE are added when missing, .COM is kept, the @ and LH
    // /L:1 prefixes are skipped, redirections are dropped from the arguments, and a tab separates
    // words like a space.
    const Case cases[] = {
        {"VRATESET 3a5c", "C:\\VRATESET.EXE", {"3a5c"}},
        {"  c:\\util\\vrateset 3a5c", "C:\\UTIL\\VRATESET.EXE", {"3a5c"}},
        {"@C:\\UTIL\\VRATESET.EXE 800 3", "C:\\UTIL\\VRATESET.EXE", {"800", "3"}},
        {"LH /L:1 C:\\UTIL\\VRATESET 3a5c", "C:\\UTIL\\VRATESET.EXE", {"3a5c"}},
        {"\\UTIL\\VRATESET 3a5c >C:\\LOG\\X", "C:\\UTIL\\VRATESET.EXE", {"3a5c"}},
        {"VRATESET 3a5c > NUL", "C:\\VRATESET.EXE", {"3a5c"}},
        {"VRATESET", "C:\\VRATESET.EXE", {}},
        {"VRATESET\t3a5c", "C:\\VRATESET.EXE", {"3a5c"}},
        {"vrateset.com 3a5c", "C:\\VRATESET.COM", {"3a5c"}},
        {"rem VRATESET 3a5c", "", {}},
        {"ECHO VRATESET", "", {}},
        {"C:\\UTIL\\VRATESETX 1", "", {}},
        {"C:\\UTIL\\VRATESET.BAT 1", "", {}},
        {"", "", {}},
    };
    for (const Case& c : cases) {
        host::BatchLine line = host::classify_batch_line(c.line, "VRATESET");
        // A line counts as running the program exactly when the case gives a path.
        EXPECT_EQ(line.runs_program, c.path[0] != '\0') << c.line;
        EXPECT_EQ(line.program_path, c.path) << c.line;
        EXPECT_EQ(line.args, c.args) << c.line;
    }
}
