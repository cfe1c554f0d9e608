// The native program and VRATESET.COM on the emulated CPU, side by side on every chip preset:
// the same console output, exit code, chip registers, AUTOEXEC.BAT and screen.
#include <gtest/gtest.h>

#include <unistd.h>

#include "host/chip_presets.h"
#include "tests/support/files.h"
#include "tests/support/run_program.h"

namespace {

// Each run is compared on these fields. The shot field joins the page shot and the dialog shot, so
// one comparison covers both screens.
struct Outcome {
    RunResult run;
    std::string chip, autoexec, shot;
};

// Each call builds its own machine from the preset with the same AUTOEXEC.BAT, so the native run
// and the COM run start from identical state.
Outcome run_on_fresh_machine(const std::string& preset, bool com, std::vector<std::string> args)
{
    TempMachine m(preset);
    m.set_autoexec("@ECHO OFF\r\nC:\\UTIL\\VRATESET 1234\r\n");
    std::string shot = m.dir() + "-shot.png";   // beside the machine directory
    // An events form gets a page shot, escape, a dialog shot and a final click appended, so both
    // programs run the same full script.
    for (std::string& arg : args)
        if (arg.rfind("--events=", 0) == 0)
            arg += "; shot " + shot + "; key esc; shot " + shot + ".dialog; click 210 250";
    std::vector<std::string> words = {m.option()};
    if (com)
        words.push_back("--com");
    words.insert(words.end(), args.begin(), args.end());
    Outcome o;
    // An immediately invoked lambda builds the command from the binary followed by the words.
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

TEST(TwoPrograms, EveryPresetEveryFormTheSameOutcome)
{
    // This test picks the program for each run itself, so it is skipped when the suite targets the
    // DOS program.
    if (testing_the_dos_program())
        GTEST_SKIP() << "this test runs both programs itself";
    const std::vector<std::vector<std::string>> forms = {
        {"/?"}, {"800", "3"}, {"640", "0"}, {"1024", "5"}, {"1280", "4"}, {"abcd"}, {"0"}, {"5a3g"}, {"700", "1"},
        {"640", "9"}, {"--no-mouse", "--headless"}, {"--events=click 90 165; click 450 165; click 540 345"},
    };
    for (const host::ChipPreset& preset : host::chip_presets()) {
        for (const auto& form : forms) {
            Outcome native = run_on_fresh_machine(preset.name, false, form);
            Outcome com = run_on_fresh_machine(preset.name, true, form);
            std::string what = preset.name + std::string(":");
            for (const std::string& arg : form)
                what += " " + arg;
            EXPECT_EQ(com.run.exit_code, native.run.exit_code) << what;
            EXPECT_EQ(com.run.out, native.run.out) << what;
            EXPECT_EQ(com.run.err, native.run.err) << what;
            EXPECT_EQ(com.chip, native.chip) << what;
            EXPECT_EQ(com.autoexec, native.autoexec) << what;
            // EXPECT_TRUE is used here so that a failure prints the label rather than the PNG
            // bytes.
            EXPECT_TRUE(com.shot == native.shot) << what << ": the screens differ";
            // On every preset but no-q7, an events form must leave both shots, more than 2000
            // bytes together, so the screen comparison is not passed by two empty strings.
            if (form[0].rfind("--events=", 0) == 0 && preset.name != std::string("no-q7")) {
                EXPECT_GT(native.shot.size(), 2000u) << what << ": both screens were taken";
            }
        }
    }
}
