// vrateset --com=FILE: DOS programs that cannot run, and programs that run away on the emulated
// CPU, end in time with one line and their own exit code, and keep nothing of the machine.
#include <gtest/gtest.h>

#include <unistd.h>

#include "tests/support/files.h"
#include "pc_facts/memory.h"
#include "tests/support/run_program.h"

namespace {

const int QUICK = 30;   // seconds; a hang runs into it

bool one_line_on_stderr(const RunResult& r)
{
    return r.err.rfind("vrateset: ", 0) == 0 && r.err.find('\n') == r.err.size() - 1;
}

}  // namespace

TEST(Com, ProgramsThatRunAwayEndWithExitCode70AndKeepNothing)
{
    // Each first opens the chip's extended registers (OUT 3D4h, 38h; OUT 3D5h, 48h), a change
    // that must not be kept, then leaves its rails.
    const std::string unlock = "\xBA\xD4\x03\xB0\x38\xEE\x42\xB0\x48\xEE";
    struct Case {
        const char* what;
        std::string code;
        const char* says;
    };
    const Case cases[] = {
        {"an endless loop", unlock + "\xEB\xFE", "without a call to DOS, the BIOS or the mouse"},
        {"a loop on an interrupt nothing answers", unlock + "\xCC\xEB\xFD", "interrupts that nothing answers"},
        {"a loop on a port nothing answers", unlock + "\xE4\x60\xEB\xFC", "without a call to DOS"},
        {"single steps", unlock + std::string("\x9C\x58\x0D\x00\x01\x50\x9D\xEB\xFE", 9), "interrupts that nothing answers"},
        {"an invalid instruction", unlock + "\x0F\x0B", "at 1000:010A"},
        {"a division by zero", unlock + std::string("\x31\xC0\xF7\xF0", 4), "division by zero at 1000:010C"},
        {"a jump out of memory", unlock + "\xEA\x00\x00\x00\xF0", "at "},
    };
    for (const Case& c : cases) {
        TempMachine m;
        std::string chip = m.chip_file();
        std::string file = m.dir() + "-RUNAWAY.COM";   // beside the machine directory, not in it
        write_text_file(file, c.code);
        RunResult r = m.run({"--com=" + file}, {}, -1, QUICK);
        unlink(file.c_str());
        EXPECT_FALSE(r.timed_out) << c.what;
        EXPECT_EQ(r.exit_code, 70) << c.what;
        EXPECT_TRUE(one_line_on_stderr(r)) << c.what << ": " << r.err;
        EXPECT_NE(r.err.find("the DOS program ran away"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.what << ": " << r.err;
        EXPECT_EQ(m.chip_file(), chip) << c.what << ": the machine's state is not kept";
    }
}

TEST(Com, AProgramThatWaitsForAKeyOrTheClockEndsWhenTheScriptDoes)
{
    // Polling DOS for a key, and watching the clock: waiting, not running away. Headless, the run
    // ends as the script runs out (for the clock, after ten minutes of virtual time).
    const std::pair<const char*, std::string> programs[] = {
        {"key polling", "\xB4\x0B\xCD\x21\xEB\xFA"},
        {"clock watching", "\xB4\x2C\xCD\x21\xEB\xFA"},
    };
    for (const auto& [what, code] : programs) {
        TempMachine m;
        std::string file = m.dir() + "-WAIT.COM";
        write_text_file(file, code);
        RunResult r = m.run({"--headless", "--com=" + file}, {}, -1, QUICK);
        unlink(file.c_str());
        EXPECT_FALSE(r.timed_out) << what;
        EXPECT_EQ(r.exit_code, 125) << what << ": " << r.err;
    }
}

TEST(Com, AFileThatIsNoProgramIsRefused)
{
    TempMachine m;
    write_text_file(m.dir() + "-EMPTY.COM", "");
    write_text_file(m.dir() + "-HUGE.COM", std::string(70000, '\x90'));
    for (const char* name : {"-NONE.COM", "-EMPTY.COM", "-HUGE.COM", "/C"}) {
        RunResult r = m.run({"--com=" + m.dir() + name, "800", "3"}, {}, -1, QUICK);
        EXPECT_EQ(r.exit_code, 64) << name;
        EXPECT_TRUE(one_line_on_stderr(r)) << name << ": " << r.err;
        EXPECT_EQ(r.out, "") << name;
    }
    EXPECT_EQ(m.refresh_word(), 0x8527);
    RunResult none = run_vrateset({"--machine=" + m.dir() + "-new", "--com=" + m.dir() + "-NONE.COM", "/?"});
    EXPECT_EQ(none.exit_code, 64);
    EXPECT_NE(access((m.dir() + "-new").c_str(), F_OK), 0) << "refused before a machine is made";
    unlink((m.dir() + "-EMPTY.COM").c_str());
    unlink((m.dir() + "-HUGE.COM").c_str());

    // The largest .COM DOS loads: its segment from 0100h up to the stack's word. It runs.
    std::string largest = "\xB8\x03\x4C\xCD\x21";   // MOV AX,4C03h; INT 21h
    largest.resize(COM_MOST_BYTES, '\x90');
    write_text_file(m.dir() + "-LARGEST.COM", largest);
    EXPECT_EQ(m.run({"--com=" + m.dir() + "-LARGEST.COM"}, {}, -1, QUICK).exit_code, 3);
    unlink((m.dir() + "-LARGEST.COM").c_str());
}

TEST(Com, OutputGoesThroughDosWithDosLineEnds)
{
    // What the program writes to handle 1 is the console; the Linux program shows its CR LF as LF.
    TempMachine m;
    RunResult r = m.run({"--com", "800", "3"});
    EXPECT_EQ(r.out, "New refresh rate set.\n");
    RunResult boot = run_vrateset({m.option(), "--com", "--boot"});
    EXPECT_EQ(boot.exit_code, 2);
    EXPECT_NE(boot.err.find("runs:    VRATESET 81a7"), std::string::npos) << boot.err;
}

// The DOS programs on the processors before the 386, which the cards of family 0 chips also
// went into: each finds out with 8086 instructions only, says so and ends with exit code 3,
// touching no chip register and no file.
TEST(Com, BeforeA386TheProgramSaysSoAndTouchesNothing)
{
    for (const std::string& com : {std::string("--com"), std::string("--com=" VRATETST_COM)}) {
        for (const char* cpu : {"8086", "286"}) {
            for (std::vector<std::string> args : {std::vector<std::string>{"800", "3"}, {}, {"/?"}}) {
                TempMachine m;
                std::string chip = m.chip_file(), autoexec = m.autoexec();
                args.insert(args.begin(), {com, std::string("--cpu=") + cpu, "--events=key y"});
                RunResult r = m.run(args, {}, -1, QUICK);
                SCOPED_TRACE(com + " " + cpu);
                EXPECT_EQ(r.exit_code, 3) << r.err;
                EXPECT_EQ(r.out, "This program requires an 80386 or later processor.\n");
                EXPECT_EQ(r.err, "") << "it ran no instruction the processor lacks";
                EXPECT_EQ(m.chip_file(), chip);
                EXPECT_EQ(m.autoexec(), autoexec);
                EXPECT_EQ(m.drive_files(), std::vector<std::string>{"AUTOEXEC.BAT"});
            }
        }
        TempMachine m;
        EXPECT_EQ(m.run({com, "--cpu=386", "--events=key y", "800", "3"}, {}, -1, QUICK).exit_code, 2) << com;
    }
}

// On the emulated 8086 and 286, an instruction the processor lacks ends the run, named.
TEST(Com, AnInstructionTheProcessorLacksIsARunaway)
{
    struct Case {
        const char* cpu;
        std::string code;
        const char* says;
    };
    const Case cases[] = {
        {"286", std::string("\x66\xB8\x00\x00\x00\x00", 6), "the 80286 lacks, 66, at 1000:0100"},
        {"286", "\x90\x0F\xB6\xC0", "the 80286 lacks, 0F B6, at 1000:0101"},
        {"286", "\x64\x8A\x07", "the 80286 lacks, 64"},
        {"8086", "\x60", "the 8086 lacks, 60, at 1000:0100"},
        {"8086", "\xC1\xE0\x02", "the 8086 lacks, C1"},
        {"8086", std::string("\x2E\x0F\x00\xC0", 4), "the 8086 lacks, 0F 00"},
    };
    for (const Case& c : cases) {
        TempMachine m;
        std::string file = m.dir() + "-LACKS.COM";
        write_text_file(file, c.code + "\xB8\x00\x4C\xCD\x21");   // then MOV AX,4C00h; INT 21h
        RunResult r = m.run({"--com=" + file, std::string("--cpu=") + c.cpu}, {}, -1, QUICK);
        unlink(file.c_str());
        EXPECT_EQ(r.exit_code, 70) << c.cpu << " " << c.says;
        EXPECT_NE(r.err.find(std::string("an instruction ") + c.says), std::string::npos) << r.err;
    }
    // What both have runs: the 286's PUSHA and the system instructions it has.
    TempMachine m;
    std::string file = m.dir() + "-HAS.COM";
    write_text_file(file, std::string("\x60\x61\x0F\x01\xE0\xB8\x01\x4C\xCD\x21", 10));   // PUSHA POPA SMSW AX
    EXPECT_EQ(m.run({"--com=" + file, "--cpu=286"}, {}, -1, QUICK).exit_code, 1);
    unlink(file.c_str());
}

// DOS 1 has no exit code and no files by handle: the programs say what they need and end the
// old way (INT 20h), native and .COM alike.
TEST(Com, OnDosOneTheProgramSaysItNeedsDosTwo)
{
    for (const std::vector<std::string>& program :
         {std::vector<std::string>{VRATESET_BINARY}, {VRATESET_BINARY, "--com"}, {VRATETST_BINARY},
          {VRATESET_BINARY, "--com=" VRATETST_COM}}) {
        TempMachine m;
        std::string chip = m.chip_file(), autoexec = m.autoexec();
        std::vector<std::string> command = program;
        command.insert(command.end(), {m.option(), "--dos=1.25", "--events=key y", "800", "3"});
        RunResult r = run_command(command, {}, -1, QUICK);
        SCOPED_TRACE(command[1]);
        EXPECT_EQ(r.exit_code, 0) << "DOS 1 keeps no exit code";
        EXPECT_EQ(r.out, "This program requires DOS 2.0 or later.\n");
        EXPECT_EQ(m.chip_file(), chip);
        EXPECT_EQ(m.autoexec(), autoexec);
    }
}
