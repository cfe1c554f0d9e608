// The Linux program under hostile and unlucky input: machine directories that are not what
// they seem, files that are not files, links planted by someone else, endless arguments,
// displays that do not answer. Each ends in time, with one clean line, and changes nothing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <thread>

#include "tests/support/files.h"
#include "tests/support/run_program.h"

namespace {

// Passed as the timeout of runs that could otherwise block, so that a run which hangs on a FIFO, a
// lock or a dead display ends the test instead of stalling it; the runs it guards report
// timed_out, which several checks expect to be false.
const int QUICK = 20;   // seconds: every run here ends long before; a hang runs into it

// True when stderr starts with "vrateset: " and its first newline is its last character, so it
// holds exactly one newline-terminated line. An empty err fails at the prefix check, before size()
// - 1 could wrap.
bool one_line_on_stderr(const RunResult& r)
{
    return r.err.rfind("vrateset: ", 0) == 0 && r.err.find('\n') == r.err.size() - 1;
}

// Returns an empty string when mkdtemp fails. On success the array holds the created name, which
// is copied into the returned string before the array goes out of scope.
std::string temporary_folder()
{
    char name[] = "/tmp/vrateset-hostile-XXXXXX";
    return mkdtemp(name) != nullptr ? name : "";
}

}  // namespace

TEST(Hostile, TheStateFilesNeverFollowALinkPlantedBesideThem)
{
    TempMachine m;
    // Strips the first five characters of the directory (a "/tmp/" parent) and climbs out with
    // "..". For "/tmp/vrateset-ab12" this gives "/tmp/vrateset-ab12/../vrateset-ab12-victim", a
    // file beside the machine directory and not inside it.
    std::string victim = m.dir() + "/../" + m.dir().substr(5) + "-victim";
    write_text_file(victim, "precious");
    // Links sit at the ".new" names next to the state files, so a run that creates its new state
    // there and follows the link would write into the victim.
    for (const char* name : {"/chip.new", "/power-on.new"})
        ASSERT_EQ(symlink(victim.c_str(), (m.dir() + name).c_str()), 0);

    // Exit 0 is the outcome of "/?" here.
    EXPECT_EQ(m.run({"--chip=family2", "/?"}).exit_code, 0);   // writes power-on and chip
    // Exit 2 is how a successful rate change ends, as elsewhere in these tests.
    EXPECT_EQ(m.run({"800", "3"}).exit_code, 2);               // writes chip

    EXPECT_EQ(read_text_file(victim), "precious");
    // The chip register holds the value the runs wrote, so the state reached the real chip file
    // while the planted links were left alone.
    EXPECT_EQ(m.chip()[0x2e], 0x12);
    unlink(victim.c_str());
}

// A link in place of the lock or the chip's file is never followed: the run is refused, and
// what the link points at is neither read nor made.
TEST(Hostile, ALinkInPlaceOfTheLockOrTheChipIsRefused)
{
    for (const char* name : {"lock", "chip"}) {
        TempMachine m;
        std::string target = m.dir() + "-target";
        // The regular file is removed first because symlink fails on an existing name. The target
        // does not exist yet, so the link dangles and any open with create through it would make
        // the target.
        unlink((m.dir() + "/" + name).c_str());
        ASSERT_EQ(symlink(target.c_str(), (m.dir() + "/" + name).c_str()), 0);
        // The run gets QUICK seconds. Exit 64 is the code every host-side refusal in these tests
        // ends with.
        RunResult r = m.run({"/?"}, {}, -1, QUICK);
        EXPECT_EQ(r.exit_code, 64) << name;
        EXPECT_TRUE(one_line_on_stderr(r)) << r.err;
        EXPECT_FALSE(path_exists(target)) << name << ": the link was followed";
        // The target now holds a well-formed chip file, so a run that read through the link would
        // find a usable chip and get past the check; it must still be refused.
        write_text_file(target, "30=e1\n2e=11\n");
        EXPECT_EQ(m.run({"/?"}, {}, -1, QUICK).exit_code, 64) << name << ": read through the link";
        unlink(target.c_str());
    }
}

TEST(Hostile, TheCommandLineIsAsLongAsDosAllowsAndNoLonger)
{
    TempMachine m;
    // A single 65536-character DOS argument must be refused promptly with one line that names the
    // limit of 126.
    RunResult huge = m.run({std::string(65536, '1')}, {}, -1, QUICK);
    EXPECT_FALSE(huge.timed_out);
    EXPECT_EQ(huge.exit_code, 64);
    EXPECT_TRUE(one_line_on_stderr(huge)) << huge.err.substr(0, 200);
    EXPECT_NE(huge.err.find("126"), std::string::npos) << huge.err;

    // " /? " and then arguments: exactly 126 characters run, 127 do not.
    std::string fill(126 - 6, 'x');
    EXPECT_EQ(m.run({"/?", "a", fill}).exit_code, 0);
    EXPECT_EQ(m.run({"/?", "a", fill + "x"}).exit_code, 64);
    EXPECT_EQ(m.refresh_word(), 0x8527);

    // At boot, a batch line is cut as COMMAND.COM cuts it: DOS echoes its first 127 characters
    // and the program gets them, so the run ends with "Your input is not valid."
    const std::string cut = "VRATESET " + std::string(127 - 9, 'a');
    m.set_autoexec("VRATESET " + std::string(65536, 'a') + "\r\n");
    // A boot run takes no DOS arguments of its own; it reads the long batch line from the
    // machine's AUTOEXEC.BAT.
    RunResult boot = run_vrateset({m.option(), "--boot"}, {}, -1, QUICK);
    EXPECT_FALSE(boot.timed_out);
    // Exit 3 is the code that goes with "Your input is not valid.", the same as a plainly invalid
    // DOS argument.
    EXPECT_EQ(boot.exit_code, 3);
    // rfind with position 0 acts as a starts-with test on the whole boot output.
    EXPECT_EQ(boot.out.rfind("\nC:\\>" + cut + "\nYour input is not valid.\n", 0), 0u) << boot.out.substr(0, 300);
    EXPECT_LT(boot.err.size(), 200u) << "the line is shown cut too";
}

TEST(Hostile, StateAndDriveFilesThatAreNoFilesAreRefusedWithoutWaiting)
{
    // Each state file is replaced in turn by a FIFO and by a directory. Opening a FIFO for reading
    // blocks until a writer appears, so a run that opened it instead of checking its type would
    // reach the timeout.
    for (const char* name : {"chip", "power-on", "lock"}) {
        for (bool fifo : {true, false}) {
            if (!fifo && std::string(name) == "lock")
                continue;   // a folder cannot even be opened as the lock
            TempMachine m;
            std::string chip_before = m.chip_file();
            std::string path = m.dir() + "/" + name;
            unlink(path.c_str());
            // The mode decides whether a FIFO or a directory takes the regular file's place; the
            // file itself was unlinked just before.
            ASSERT_EQ(fifo ? mkfifo(path.c_str(), 0644) : mkdir(path.c_str(), 0755), 0);
            // Both a normal run and a boot run must stop at the check, before the program prints
            // anything to stdout.
            for (std::vector<std::string> args : {std::vector<std::string>{"/?"}, {"--boot"}}) {
                RunResult r = run_vrateset({m.option(), args[0]}, {}, -1, QUICK);
                EXPECT_FALSE(r.timed_out) << name;
                EXPECT_EQ(r.exit_code, 64) << name << " " << args[0];
                EXPECT_EQ(r.out, "") << "nothing of the program: " << name << " " << args[0];
                EXPECT_TRUE(one_line_on_stderr(r)) << r.err;
                EXPECT_NE(r.err.find("is not a regular file"), std::string::npos) << r.err;
            }
            // With power-on unusable, the chip file must not be reset as if the machine had been
            // powered on fresh.
            if (std::string(name) == "power-on") {
                EXPECT_EQ(m.chip_file(), chip_before) << "no power cycle to zeros";
            }
        }
    }

    // On the drive, a FIFO in place of AUTOEXEC.BAT does not stop the rate change. The change
    // still succeeds with exit 2 and reports that the batch file could not be updated, and a boot
    // run ends at once with 0.
    TempMachine m;
    std::string autoexec = m.drive() + "/AUTOEXEC.BAT";
    unlink(autoexec.c_str());
    ASSERT_EQ(mkfifo(autoexec.c_str(), 0644), 0);
    RunResult r = m.run({"800", "3"}, {}, -1, QUICK);
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.out, "AUTOEXEC.BAT could not be updated.\nNew refresh rate set.\n");
    RunResult boot = run_vrateset({m.option(), "--boot"}, {}, -1, QUICK);
    EXPECT_FALSE(boot.timed_out);
    EXPECT_EQ(boot.exit_code, 0);
    struct stat st;
    // lstat is used so that the check sees the FIFO itself; the file has to be left exactly as it
    // was.
    EXPECT_TRUE(lstat(autoexec.c_str(), &st) == 0 && S_ISFIFO(st.st_mode)) << "left as it is";
}

// A directory holding a stranger's file is refused, the message names that file, and none of the
// machine's entries are created in it. Once the directory is empty it becomes a machine, and a
// path that does not exist is created together with its parents.
TEST(Hostile, OnlyANewEmptyOrMachineDirectoryIsUsed)
{
    std::string folder = temporary_folder();
    write_text_file(folder + "/notes.txt", "mine");
    RunResult r = run_vrateset({"--machine=" + folder, "800", "3"});
    EXPECT_EQ(r.exit_code, 64);
    EXPECT_TRUE(one_line_on_stderr(r)) << r.err;
    EXPECT_NE(r.err.find("notes.txt"), std::string::npos) << r.err;
    for (const char* made : {"/chip", "/lock", "/power-on", "/C"})
        EXPECT_FALSE(path_exists(folder + made)) << made;

    unlink((folder + "/notes.txt").c_str());
    // Exit 2 shows the run set the rate; the next run finds the machine this one made.
    EXPECT_EQ(run_vrateset({"--machine=" + folder, "800", "3"}).exit_code, 2) << "empty: becomes a machine";
    EXPECT_EQ(run_vrateset({"--machine=" + folder, "800", "4"}).exit_code, 2) << "a machine";
    EXPECT_EQ(run_vrateset({"--machine=" + folder + "-new/deeper", "/?"}).exit_code, 0) << "new";
    remove_tree(folder);
    remove_tree(folder + "-new");
}

TEST(Hostile, AStateThatCannotBeKeptIsFoundBeforeTheProgramRuns)
{
    TempMachine m;
    std::string autoexec = m.autoexec(), chip = m.chip_file();
    // A read-only machine directory means new state files cannot be created in it, so the run must
    // refuse before the program starts.
    chmod(m.dir().c_str(), 0555);   // C/ itself stays writable
    RunResult r = m.run({"800", "3"});
    // The mode is restored before any check, so that the machine directory can be removed at the
    // end whatever the checks find.
    chmod(m.dir().c_str(), 0755);
    EXPECT_EQ(r.exit_code, 64);
    EXPECT_EQ(r.out, "") << "the program did not run";
    EXPECT_TRUE(one_line_on_stderr(r)) << r.err;
    EXPECT_EQ(m.autoexec(), autoexec);
    EXPECT_EQ(m.chip_file(), chip);
}

TEST(Hostile, MessagesQuoteOutsideTextShortAndEscaped)
{
    TempMachine m;
    // The value is outside text: an ANSI colour escape and a 100000-character run. Both must come
    // back as one short line.
    for (const std::string& value : {std::string("\x1b[31mred"), std::string(100000, 'z')}) {
        RunResult r = m.run({"--chip=" + value, "/?"});
        EXPECT_EQ(r.exit_code, 64);
        EXPECT_TRUE(one_line_on_stderr(r)) << r.err.substr(0, 100);
        EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << "no raw escape sequence reaches the terminal";
        EXPECT_LT(r.err.size(), 300u);
    }
    // The escape byte shows up as the four visible characters "\x1b".
    EXPECT_NE(m.run({"--chip=\x1b[31mred"}).err.find("\\x1b[31mred"), std::string::npos);

    // The length is given explicitly because the literal holds a NUL. "30=e1\n" is 6 bytes, plus
    // the NUL, "bogus", BEL and the newline, for 14 in all; without the count the string would end
    // at the NUL.
    write_text_file(m.dir() + "/chip", std::string("30=e1\n\0bogus\x07\n", 14));
    RunResult r = m.run({"/?"});
    EXPECT_EQ(r.exit_code, 64);
    // The bad second line is quoted whole, with the NUL and BEL written as \x escapes.
    EXPECT_NE(r.err.find("got '\\x00bogus\\x07'"), std::string::npos) << "a NUL does not cut the message: " << r.err;
}

TEST(Hostile, ARunThatWaitsForAnotherSaysSoOnce)
{
    TempMachine m;
    // The test takes the machine's lock itself with an exclusive flock, so the started run finds
    // it held.
    int lock = open((m.dir() + "/lock").c_str(), O_RDWR);
    ASSERT_EQ(flock(lock, LOCK_EX), 0);
    StartedRun run(vrateset_command({m.option(), "/?"}));
    // The run must report that it is waiting while the lock is still held.
    EXPECT_TRUE(run.wait_for_err("waiting for another run")) << "it found the lock taken";
    // Releasing the lock lets the waiting run go on and finish.
    flock(lock, LOCK_UN);
    close(lock);
    RunResult r = run.finish();
    EXPECT_EQ(r.exit_code, 0);
    // The whole of stderr is this one line, so the waiting message appears once and not once per
    // retry.
    EXPECT_EQ(r.err, "vrateset: waiting for another run on the machine '" + m.dir() + "' to end\n");
}

TEST(Hostile, WithoutADisplayTheSelectionScreenSaysHowToRunIt)
{
    TempMachine m;
    // With no DOS arguments the selection screen is wanted; without a display the refusal must
    // point to --events rather than fail as an exhausted script.
    RunResult r = m.run({});
    EXPECT_EQ(r.exit_code, 64);
    EXPECT_TRUE(one_line_on_stderr(r)) << r.err;
    EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--events"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("script ran out"), std::string::npos) << r.err;

    // A display name with no server behind it must fail the connection and end, not leave a run
    // waiting on a window nobody sees.
    RunResult dead = m.run({}, {"DISPLAY=:4242"}, -1, QUICK);   // no X server answers there
    EXPECT_FALSE(dead.timed_out) << "no invisible window that waits for ever";
    EXPECT_EQ(dead.exit_code, 64);
    EXPECT_NE(dead.err.find("--headless"), std::string::npos) << dead.err;
    EXPECT_EQ(m.refresh_word(), 0x8527);
}

TEST(Hostile, AHostOptionAfterTheDosArgumentsIsWarnedAbout)
{
    TempMachine m;
    // Everything after the first DOS argument is passed on as a DOS argument, so "--headless"
    // reaches the program. It gets a one-line warning, and "/?" still succeeds.
    RunResult r = m.run({"/?", "--headless"});
    EXPECT_EQ(r.exit_code, 0) << "it is a DOS argument, as DOS would pass it";
    EXPECT_EQ(r.err, "vrateset: '--headless' comes after the DOS arguments, so it is one of them; host options go "
                     "first\n");
    // "--" ends the host options on purpose, so "--headless" is a DOS argument without any warning
    // and is rejected with 3.
    RunResult meant = m.run({"--", "--headless"});
    EXPECT_EQ(meant.exit_code, 3) << "a DOS argument, as asked: not valid";
    EXPECT_EQ(meant.err, "") << "after --, on purpose: no warning";
}

TEST(Hostile, AShotNeverFollowsALinkNorLandsInTheMachineDirectory)
{
    TempMachine m;
    // Both the victim and the link lie beside the machine directory, outside it, so only the link
    // question is tested here.
    std::string victim = m.dir() + "-victim", link = m.dir() + "-shot.png";
    write_text_file(victim, "precious");
    ASSERT_EQ(symlink(victim.c_str(), link.c_str()), 0);
    RunResult r = m.run({"--events=shot " + link});
    EXPECT_EQ(r.exit_code, 125);
    EXPECT_EQ(read_text_file(victim), "precious");
    // The picture starts with the PNG signature, which shows that the link's name now holds a new
    // file and was not written through.
    EXPECT_EQ(read_text_file(link).substr(0, 4), "\x89PNG") << "the link itself is replaced by the picture";
    unlink(victim.c_str());
    unlink(link.c_str());

    std::string chip = m.chip_file();
    // A shot aimed at the machine's own chip file is refused with 64 and leaves the chip as it
    // was.
    RunResult into = m.run({"--events=shot " + m.dir() + "/chip"});
    EXPECT_EQ(into.exit_code, 64);
    EXPECT_TRUE(one_line_on_stderr(into)) << into.err;
    EXPECT_EQ(m.chip_file(), chip);
    EXPECT_EQ(m.run({"--events=shot " + m.dir() + "/C/SCREEN.PNG"}).exit_code, 64) << "nor on its drive";
}

TEST(Hostile, NoMachineIsMadeInsideAnother)
{
    TempMachine m;
    // "/typo" is a new name inside the machine, "/C/SUB" a folder inside its drive, and "/C" the
    // drive itself. Each must be refused.
    for (const std::string inner : {"/typo", "/C/SUB", "/C"}) {
        RunResult r = run_vrateset({"--machine=" + m.dir() + inner, "800", "3"});
        EXPECT_EQ(r.exit_code, 64) << inner;
        EXPECT_TRUE(one_line_on_stderr(r)) << r.err;
    }
    EXPECT_FALSE(path_exists(m.dir() + "/typo"));
    EXPECT_FALSE(path_exists(m.drive() + "/SUB"));
    // After the refusals the outer machine still runs a rate change normally.
    EXPECT_EQ(m.run({"800", "3"}).exit_code, 2) << "the machine is still one";
}

TEST(Hostile, AShotThatCannotBeWrittenIsRefusedBeforeAnythingIsMade)
{
    std::string folder = temporary_folder();
    std::string dir = folder + "/machine";
    // The shot's folder does not exist, so the shot could never be written. The refusal must come
    // before the machine directory is created.
    RunResult r = run_vrateset({"--machine=" + dir, "--events=shot " + folder + "/none/screen.png"});
    EXPECT_EQ(r.exit_code, 64);
    EXPECT_TRUE(one_line_on_stderr(r)) << r.err;
    EXPECT_FALSE(path_exists(dir)) << "no machine directory made";
    remove_tree(folder);
}

TEST(Hostile, MakeRunShowsHowTheProgramEndedAndFailsOnlyWhenTheHostFailed)
{
    std::string home = temporary_folder();
    // XDG_STATE_HOME is empty, so the default machine goes under HOME/.local/state. The display
    // variables are emptied so that no window can open.
    const std::vector<std::string> env = {"HOME=" + home, "XDG_STATE_HOME=", "DISPLAY=", "WAYLAND_DISPLAY="};
    const std::string script = VRATESET_SOURCE_DIR "/tools/run.sh";
    std::string build = VRATESET_BINARY;
    // The build directory is the binary's path cut at its last slash.
    build = build.substr(0, build.rfind('/'));

    RunResult set = run_command({"/bin/bash", script, build, "800", "3"}, env);
    // The script exits 0 even though the program ended with 2, which is its success, and it prints
    // that code.
    EXPECT_EQ(set.exit_code, 0) << "exit code 2 is the program's success";
    EXPECT_NE(set.out.find("New refresh rate set."), std::string::npos) << set.out;
    EXPECT_NE(set.out.find("exit code 2"), std::string::npos) << set.out;

    // A default machine that is broken: no screen, and no claim of one.
    remove_tree(home + "/.local");
    mkdir((home + "/.local").c_str(), 0755);
    mkdir((home + "/.local/state").c_str(), 0755);
    write_text_file(home + "/.local/state/vrateset", "x\n");
    RunResult broken = run_command({"/bin/bash", script, build}, env);
    EXPECT_EQ(broken.exit_code, 64);
    EXPECT_EQ(broken.out.find("The selection screen is in"), std::string::npos) << broken.out;
    EXPECT_NE(broken.err.find("is not a directory"), std::string::npos) << broken.err;
    remove_tree(home);
}
