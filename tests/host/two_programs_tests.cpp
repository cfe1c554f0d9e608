// The native program and VRATESET.COM on the emulated CPU, side by side on every chip preset:
// the same console output, exit code, chip registers, AUTOEXEC.BAT and screen.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>

#include "host/chip_presets.h"
#include "tests/support/files.h"
#include "tests/support/run_program.h"

namespace {

struct Outcome {
    RunResult run;
    std::string chip, autoexec, shot;
};

Outcome run_on_fresh_machine(const std::string& preset, bool com, std::vector<std::string> args)
{
    TempMachine m(preset);
    m.set_autoexec("@ECHO OFF\r\nC:\\UTIL\\VRATESET 1234\r\n");
    std::string shot = m.dir() + "-shot.png";   // beside the machine directory
    for (std::string& arg : args)
        if (arg.rfind("--events=", 0) == 0)
            arg += "; shot " + shot + "; key esc; shot " + shot + ".dialog; click 210 250";
    std::vector<std::string> words = {m.option()};
    if (com)
        words.push_back("--com");
    words.insert(words.end(), args.begin(), args.end());
    Outcome o;
    o.run = run_command([&] {
        std::vector<std::string> command = {VRATESET_BINARY};
        command.insert(command.end(), words.begin(), words.end());
        return command;
    }());
    o.chip = m.chip_file();
    o.autoexec = m.autoexec();
    o.shot = read_text_file(shot) + read_text_file(shot + ".dialog");
    unlink(shot.c_str());
    unlink((shot + ".dialog").c_str());
    return o;
}

}  // namespace

struct SideBySide {
    std::string preset;
    std::vector<std::string> form;
};

void PrintTo(const SideBySide& c, std::ostream* os)
{
    *os << c.preset;
    for (const std::string& arg : c.form)
        *os << " " << arg;
}

class TwoPrograms : public ::testing::TestWithParam<SideBySide> {};

TEST_P(TwoPrograms, TheSameOutcome)
{
    const SideBySide& c = GetParam();
    Outcome native = run_on_fresh_machine(c.preset, false, c.form);
    Outcome com = run_on_fresh_machine(c.preset, true, c.form);
    EXPECT_EQ(com.run.exit_code, native.run.exit_code);
    EXPECT_EQ(com.run.out, native.run.out);
    EXPECT_EQ(com.run.err, native.run.err);
    EXPECT_EQ(com.chip, native.chip);
    EXPECT_EQ(com.autoexec, native.autoexec);
    EXPECT_TRUE(com.shot == native.shot) << "the screens differ";
    if (c.form[0].rfind("--events=", 0) == 0 && c.preset != "no-q7") {
        EXPECT_GT(native.shot.size(), 2000u) << "both screens were taken";
    }
}

// Every chip preset with every form: the forms of the command line, bad input, no mouse, and
// the selection screen with a screenshot before and after the dialog opens.
std::vector<SideBySide> every_preset_every_form()
{
    const std::vector<std::vector<std::string>> forms = {
        {"/?"}, {"800", "3"}, {"640", "0"}, {"1024", "5"}, {"1280", "4"}, {"abcd"}, {"0"}, {"5a3g"}, {"700", "1"},
        {"640", "9"}, {"--no-mouse", "--headless"}, {"--events=click 90 165; click 450 165; click 540 345"},
    };
    std::vector<SideBySide> cases;
    for (const host::ChipPreset& preset : host::chip_presets())
        for (const auto& form : forms)
            cases.push_back({preset.name, form});
    return cases;
}

// Named after the preset and the form: "family1_800_3", "family0_c0_events".
INSTANTIATE_TEST_SUITE_P(EveryPresetEveryForm, TwoPrograms, ::testing::ValuesIn(every_preset_every_form()),
                         [](const ::testing::TestParamInfo<SideBySide>& info) {
                             std::string name = info.param.preset;
                             for (const std::string& arg : info.param.form) {
                                 // Host options by their names, DOS arguments as typed ("/?" as "help").
                                 std::string word = arg.rfind("--events=", 0) == 0 ? "events"
                                                    : arg.rfind("--", 0) == 0 ? arg.substr(2)
                                                    : arg == "/?" ? "help" : arg;
                                 name += "_";
                                 for (char c : word)
                                     name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });
