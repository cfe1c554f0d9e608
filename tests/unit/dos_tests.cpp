// DOS (interrupt 0x21) on the emulated PC, called as a program calls it: names, errors,
// files, the console, the keyboard, the clock and the program's end.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

#include "pc/machine.h"
#include "pc_facts/services.h"
#include "tests/support/files.h"

namespace {

const uint16_t DATA = 0x2000;    // segment of the test's names and buffers
const uint16_t NAME2 = 0x0100;   // offset of a second name (rename's new name)
const uint16_t BUFFER = 0x0200;  // offset of the data buffer

// Holds the carry flag after the call, AX, and the full register set for calls that answer in
// other registers, such as the date and time.
struct Result {
    bool carry;
    uint16_t ax;
    CpuRegisters regs;
};

}  // namespace

// Gives the emulated machine a drive C on a temporary folder laid out as in DosDriveTest. The
// helpers place names and data in emulated memory and issue INT 21h the way a program would.
class DosTest : public ::testing::Test {
protected:
    pc::Machine machine;
    std::string outside, root;

    void SetUp() override
    {
        char name[] = "/tmp/vrateset-dos-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        outside = name;
        root = outside + "/C";
        mkdir(root.c_str(), 0755);
        mkdir((root + "/Util").c_str(), 0755);
        write_text_file(root + "/autoexec.bat", "@ECHO OFF\r\n");
        write_text_file(root + "/Util/Tool.Exe", "t");
        write_text_file(outside + "/secret", "s");
        // The drive is attached after the files exist, and it replaces the machine's default
        // drive.
        machine.drive_c = pc::DosDrive(root);
    }
    void TearDown() override { remove_tree(outside); }

    // Writes bytes at DATA:offset. By default a zero byte follows to make an ASCIIZ name; data
    // buffers pass terminate false so nothing is added.
    void put(uint16_t offset, const std::string& bytes, bool terminate = true)
    {
        for (size_t i = 0; i < bytes.size(); ++i)
            machine.write_memory(DATA, uint16_t(offset + i), uint8_t(bytes[i]));
        if (terminate)
            machine.write_memory(DATA, uint16_t(offset + bytes.size()), 0);
    }
    std::string get(uint16_t offset, uint16_t count)
    {
        std::string bytes;
        for (uint16_t i = 0; i < count; ++i)
            bytes += char(machine.read_memory(DATA, uint16_t(offset + i)));
        return bytes;
    }
    // All registers not given are zero. DS and ES both point at DATA, so DS:DX and ES:DI address
    // the test's names and buffer.
    Result call(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0, uint16_t di = 0)
    {
        CpuRegisters r{};
        r.ax = ax;
        r.bx = bx;
        r.cx = cx;
        r.dx = dx;
        r.di = di;
        r.ds = r.es = DATA;
        r.flags = CPU_CARRY_FLAG;   // a call that succeeds clears it
        machine.interrupt(INT_DOS, r);
        // On failure AX holds the DOS error code. On success it holds the function's result, such
        // as a handle, a byte count or a position.
        return Result{(r.flags & CPU_CARRY_FLAG) != 0, r.ax, r};
    }
    Result open(const std::string& path, uint8_t access = DOS_ACCESS_READ)
    {
        put(0, path);
        // AH holds the function and AL the access mode; the name is at DS:0 because DX is 0.
        return call(uint16_t(DOS_OPEN << 8 | access));
    }
    Result create(const std::string& path, uint16_t attributes = 0)
    {
        put(0, path);
        // CX carries the attributes for the new file.
        return call(DOS_CREATE << 8, 0, attributes);
    }
    Result rename(const std::string& from, const std::string& to)
    {
        put(0, from);
        put(NAME2, to);
        // The old name is at DS:DX (offset 0) and the new one at ES:DI (NAME2).
        return call(DOS_RENAME << 8, 0, 0, 0, NAME2);
    }
    Result remove(const std::string& path)
    {
        put(0, path);
        return call(DOS_DELETE << 8);
    }
    Result write(uint16_t handle, const std::string& bytes)
    {
        put(BUFFER, bytes, false);
        // BX is the handle, CX the byte count and DS:DX the buffer. The buffer is not terminated,
        // so CX alone sets the length.
        return call(DOS_WRITE << 8, handle, uint16_t(bytes.size()), BUFFER);
    }
    // Expects success and returns only the AX bytes actually read. This can be fewer than count,
    // and it is empty at end of file.
    std::string read(uint16_t handle, uint16_t count)
    {
        Result r = call(DOS_READ << 8, handle, count, BUFFER);
        EXPECT_FALSE(r.carry);
        return r.carry ? "" : get(BUFFER, r.ax);
    }
    Result close(uint16_t handle) { return call(DOS_CLOSE << 8, handle); }
    // Checks the host name under the root directly, without DOS name matching, so case matters
    // here.
    bool exists(const std::string& host_name) const { return access((root + "/" + host_name).c_str(), F_OK) == 0; }
};

TEST_F(DosTest, NamesAreEightDotThreeAndFoundWithoutRegardToCase)
{
    // Each spelling opens the same file: lower case, no drive, a leading backslash, "C:" without a
    // backslash, a forward slash, "." and ".." inside the drive. A longer name is cut to eight and
    // three characters, so AUTOEXECUTE.BATCH opens AUTOEXEC.BAT.
    for (const char* path : {"C:\\AUTOEXEC.BAT", "c:\\autoexec.bat", "AUTOEXEC.BAT", "\\autoexec.bat", "C:autoexec.bat",
                             "C:/AUTOEXEC.BAT", "C:\\AUTOEXECUTE.BATCH", "C:\\UTIL\\..\\AUTOEXEC.BAT",
                             "C:\\.\\AUTOEXEC.BAT"}) {
        Result r = open(path);
        EXPECT_FALSE(r.carry) << path;
        EXPECT_EQ(read(r.ax, 100), "@ECHO OFF\r\n") << path;
        close(r.ax);
    }
    Result tool = open("C:\\util\\TOOL.EXE");
    ASSERT_FALSE(tool.carry);
    EXPECT_EQ(read(tool.ax, 10), "t");

    Result made = create("c:\\util\\newfile.txt");
    ASSERT_FALSE(made.carry);
    close(made.ax);
    // The host file is named in upper case inside the folder's existing host spelling.
    EXPECT_EQ(access((root + "/Util/NEWFILE.TXT").c_str(), F_OK), 0) << "a new file gets its DOS name";

    // A host name that is no 8.3 name is not on the drive.
    write_text_file(root + "/autoexec.bat.orig", "o");
    write_text_file(root + "/Long Name.txt", "l");
    // The host name has two dots, so it is treated as a folder part, and the answer is path not
    // found.
    EXPECT_EQ(open("C:\\AUTOEXEC.BAT.ORIG").ax, DOS_ERROR_PATH_NOT_FOUND);
    // No short alias is made for a long host name, so the file is simply not found.
    EXPECT_EQ(open("C:\\LONGNA~1.TXT").ax, DOS_ERROR_FILE_NOT_FOUND);
}

TEST_F(DosTest, NothingOutsideTheDriveCanBeReached)
{
    symlink((outside + "/secret").c_str(), (root + "/LINK.TXT").c_str());
    symlink(outside.c_str(), (root + "/UP").c_str());
    // A pipe must be refused, not opened, so the read cannot block.
    mkfifo((root + "/PIPE.TXT").c_str(), 0644);
    struct Case {
        const char* path;
        uint16_t error;   // of an open for reading
    };
    // Each path must fail to open with the listed error. create and remove must fail on it too.
    for (Case c : {Case{"C:\\..\\secret", DOS_ERROR_PATH_NOT_FOUND}, Case{"C:\\UP\\secret", DOS_ERROR_PATH_NOT_FOUND},
                   Case{"C:\\UTIL\\..\\..\\secret", DOS_ERROR_PATH_NOT_FOUND},
                   Case{"C:\\LINK.TXT", DOS_ERROR_ACCESS_DENIED}, Case{"C:\\PIPE.TXT", DOS_ERROR_ACCESS_DENIED},
                   Case{"C:\\UTIL", DOS_ERROR_ACCESS_DENIED}, Case{"D:\\AUTOEXEC.BAT", DOS_ERROR_INVALID_DRIVE},
                   Case{"C:\\", DOS_ERROR_PATH_NOT_FOUND}, Case{"C:\\NODIR\\X", DOS_ERROR_PATH_NOT_FOUND},
                   Case{"C:\\AUTOEXEC.BAT\\X", DOS_ERROR_PATH_NOT_FOUND}, Case{"C:\\A*B", DOS_ERROR_PATH_NOT_FOUND}}) {
        Result r = open(c.path);
        EXPECT_TRUE(r.carry) << c.path;
        EXPECT_EQ(r.ax, c.error) << c.path;
        EXPECT_TRUE(create(c.path).carry) << c.path;
        EXPECT_TRUE(remove(c.path).carry) << c.path;
    }
    // The outside file keeps its content and the link itself survives the remove calls, so no call
    // acted on the link's target or the link.
    EXPECT_EQ(read_text_file(outside + "/secret"), "s");
    struct stat st;
    EXPECT_EQ(lstat((root + "/LINK.TXT").c_str(), &st), 0) << "the link itself stays";
}

TEST_F(DosTest, ReadOnlyFilesAndWriteProtectedFoldersRefuseChanges)
{
    chmod((root + "/autoexec.bat").c_str(), 0444);   // read-only attribute, even for root
    EXPECT_FALSE(open("C:\\AUTOEXEC.BAT").carry);
    for (uint8_t access : {DOS_ACCESS_WRITE, DOS_ACCESS_READ_WRITE})
        EXPECT_EQ(open("C:\\AUTOEXEC.BAT", access).ax, DOS_ERROR_ACCESS_DENIED);
    EXPECT_EQ(create("C:\\AUTOEXEC.BAT").ax, DOS_ERROR_ACCESS_DENIED);
    EXPECT_EQ(remove("C:\\AUTOEXEC.BAT").ax, DOS_ERROR_ACCESS_DENIED);
    EXPECT_EQ(read_text_file(root + "/autoexec.bat"), "@ECHO OFF\r\n");
    // AL 3 is no access mode, so the call answers with invalid access instead of a permission
    // error.
    EXPECT_EQ(open("C:\\AUTOEXEC.BAT", 3).ax, DOS_ERROR_INVALID_ACCESS);

    // A root folder at 0555 refuses both a new file and a rename inside it.
    chmod(root.c_str(), 0555);   // write-protected
    EXPECT_EQ(create("C:\\NEW.TXT").ax, DOS_ERROR_ACCESS_DENIED);
    EXPECT_EQ(rename("C:\\AUTOEXEC.BAT", "C:\\T.$$$").ax, DOS_ERROR_ACCESS_DENIED);
    EXPECT_FALSE(exists("NEW.TXT"));
}

TEST_F(DosTest, RenameFailsWhenTheNewNameExists)
{
    write_text_file(root + "/TMP.$$$", "new");
    // An existing target makes rename fail with access denied, and both files keep their content.
    Result r = rename("C:\\TMP.$$$", "c:\\autoexec.bat");
    EXPECT_TRUE(r.carry);
    EXPECT_EQ(r.ax, DOS_ERROR_ACCESS_DENIED);
    EXPECT_EQ(read_text_file(root + "/autoexec.bat"), "@ECHO OFF\r\n");
    EXPECT_EQ(read_text_file(root + "/TMP.$$$"), "new");

    EXPECT_EQ(rename("C:\\NONE.TXT", "C:\\X.TXT").ax, DOS_ERROR_FILE_NOT_FOUND);
    // These two renames swap the files' contents through a temporary name, which the checks below
    // confirm.
    EXPECT_FALSE(rename("C:\\AUTOEXEC.BAT", "C:\\T.$$$").carry);
    EXPECT_FALSE(rename("C:\\TMP.$$$", "C:\\AUTOEXEC.BAT").carry);
    EXPECT_EQ(read_text_file(root + "/AUTOEXEC.BAT"), "new");
    EXPECT_EQ(read_text_file(root + "/T.$$$"), "@ECHO OFF\r\n");
    EXPECT_FALSE(remove("C:\\T.$$$").carry);
    EXPECT_FALSE(exists("T.$$$"));
    // A second delete of the same name finds nothing to delete.
    EXPECT_EQ(remove("C:\\T.$$$").ax, DOS_ERROR_FILE_NOT_FOUND);
}

TEST_F(DosTest, CreateEmptiesAnExistingFileAndWritesGoWhereThePositionIs)
{
    // Creating over an existing 5000-byte file empties it first.
    write_text_file(root + "/TMP.$$$", std::string(5000, 'x'));
    Result h = create("C:\\TMP.$$$");
    ASSERT_FALSE(h.carry);
    EXPECT_EQ(write(h.ax, "short").ax, 5);
    EXPECT_FALSE(call(DOS_COMMIT << 8, h.ax).carry);
    EXPECT_EQ(read_text_file(root + "/TMP.$$$"), "short") << "nothing of the longer old file stays";

    // A seek from the start takes the offset in CX:DX, here 0:2, and returns the new position in
    // AX.
    Result back = call(DOS_SEEK << 8 | DOS_SEEK_START, h.ax, 0, 2);
    EXPECT_EQ(back.ax, 2);
    // A write of zero bytes cuts the file at the current position, so "short" becomes "sh".
    EXPECT_EQ(write(h.ax, "").ax, 0) << "a write of nothing ends the file here";
    close(h.ax);
    EXPECT_EQ(read_text_file(root + "/TMP.$$$"), "sh");

    Result reading = open("C:\\TMP.$$$");
    // A handle opened for reading refuses writes with access denied in AX.
    EXPECT_EQ(write(reading.ax, "x").ax, DOS_ERROR_ACCESS_DENIED) << "opened for reading only";
    EXPECT_EQ(read(reading.ax, 100), "sh");
    EXPECT_EQ(read(reading.ax, 100), "") << "end of file";
    EXPECT_FALSE(close(reading.ax).carry);
    // A second close of the same handle reports invalid handle.
    EXPECT_EQ(close(reading.ax).ax, DOS_ERROR_INVALID_HANDLE);
    // Handle 19 was never opened, so the read is refused.
    EXPECT_EQ(call(DOS_READ << 8, 19, 1, BUFFER).ax, DOS_ERROR_INVALID_HANDLE);
}

// A device name is recognised whatever the folder or extension, and it never becomes a host file.
TEST_F(DosTest, DeviceNamesAreDevicesInEveryFolder)
{
    std::string shown;
    machine.dos.console = [&](uint16_t handle, const char* text, size_t length) {
        shown += std::to_string(handle) + ":" + std::string(text, length);
    };
    Result con = open("C:\\UTIL\\CON.TXT", DOS_ACCESS_WRITE);
    ASSERT_FALSE(con.carry);
    EXPECT_EQ(write(con.ax, "on screen").ax, 9);
    // The console callback reports the write as handle 1, not as the handle that was opened.
    EXPECT_EQ(shown, "1:on screen");
    // For NUL, PRN, LPT1, COM2 and AUX, create succeeds, a write accepts every byte and shows it
    // nowhere, a read gives nothing, and delete is refused.
    for (const char* name : {"NUL", "c:\\nul.dat", "PRN", "LPT1", "COM2.X", "AUX"}) {
        Result h = create(name);
        ASSERT_FALSE(h.carry) << name;
        EXPECT_EQ(write(h.ax, "gone").ax, 4) << name;
        EXPECT_EQ(read(h.ax, 10), "") << name;
        close(h.ax);
        EXPECT_EQ(remove(name).ax, DOS_ERROR_ACCESS_DENIED) << name;
    }
    // Renaming a file onto a device name is refused too.
    EXPECT_EQ(rename("C:\\AUTOEXEC.BAT", "C:\\NUL").ax, DOS_ERROR_ACCESS_DENIED);
    EXPECT_FALSE(exists("NUL") || exists("CON.TXT") || exists("PRN") || exists("Util/CON.TXT"));
    // Console output is unchanged, so none of the other device writes reached the console.
    EXPECT_EQ(shown, "1:on screen");
}

// Handles 0 to 4 hold the five standard devices, so the first open gets 5. Fifteen opens then fill
// the twenty slots.
TEST_F(DosTest, TheHandleTableHoldsTwentyFilesWithTheFiveDevices)
{
    std::vector<uint16_t> handles;
    for (int i = 0; i < 15; ++i) {
        Result r = open("C:\\AUTOEXEC.BAT");
        ASSERT_FALSE(r.carry) << i;
        EXPECT_EQ(r.ax, 5 + i) << "the lowest free handle";
        handles.push_back(r.ax);
    }
    EXPECT_EQ(open("C:\\AUTOEXEC.BAT").ax, DOS_ERROR_TOO_MANY_OPEN_FILES);
    close(handles[3]);
    // A closed handle is reused, since the lowest free number is handed out.
    EXPECT_EQ(open("C:\\AUTOEXEC.BAT").ax, handles[3]);
}

TEST_F(DosTest, AFullDiskIsAShortWrite)
{
    // The file size limit is set in a child process so the test process keeps its own limit. The
    // exit status carries the result back.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Ignoring SIGXFSZ turns a write past the limit into a short write instead of ending the
        // process.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{1000, 1000};
        setrlimit(RLIMIT_FSIZE, &limit);
        Result h = create("C:\\BIG.TXT");
        Result w = write(h.ax, std::string(1500, 'b'));
        // 1500 bytes against a 1000-byte limit must give carry clear and AX 1000.
        _exit(!h.carry && !w.carry && w.ax == 1000 ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "carry clear, AX the bytes that fitted";

    // The same with the machine's own setting: a drive with 3 bytes left.
    machine.dos.disk_free = 3;
    Result h = create("C:\\SMALL.TXT");
    Result w = write(h.ax, "abcdef");
    EXPECT_FALSE(w.carry);
    EXPECT_EQ(w.ax, 3);
    // With no space left, a write stores nothing yet still reports no error, only AX 0.
    EXPECT_EQ(write(h.ax, "gh").ax, 0);
    close(h.ax);
    EXPECT_EQ(read_text_file(root + "/SMALL.TXT"), "abc");
}

// The commit call (68h) came with DOS 3.3: an earlier DOS answers "invalid function".
TEST_F(DosTest, TheCommitCallComesWithDos33)
{
    Result h = create("C:\\C.TXT");
    struct Version {
        uint8_t major, minor;
        bool commits;
    };
    for (Version v : {Version{2, 11, false}, Version{3, 0, false}, Version{3, 20, false}, Version{3, 30, true},
                      Version{4, 0, true}, Version{5, 0, true}}) {
        // The version is changed between calls on the same open handle, and each commit is judged
        // by the version set at that moment.
        machine.dos.version_major = v.major;
        machine.dos.version_minor = v.minor;
        Result r = call(DOS_COMMIT << 8, h.ax);
        EXPECT_EQ(r.carry, !v.commits) << int(v.major) << "." << int(v.minor);
        if (!v.commits) {
            EXPECT_EQ(r.ax, DOS_ERROR_INVALID_FUNCTION) << int(v.major) << "." << int(v.minor);
        }
    }
}

TEST_F(DosTest, ConsoleKeyboardClockAndVersion)
{
    std::string shown;
    machine.dos.console = [&](uint16_t handle, const char* text, size_t length) {
        shown += std::to_string(handle) + ":" + std::string(text, length);
    };
    // Handles 1 and 2 reach the console callback with their numbers. The printer handle's output
    // is dropped, as the combined text shows.
    EXPECT_EQ(write(DOS_STDOUT, "hello\r\n").ax, 7);
    write(DOS_STDERR, "e");
    write(DOS_STDPRN, "lost");
    EXPECT_EQ(shown, "1:hello\r\n2:e");

    // AL is 0x00 with no key waiting and 0xFF with one. Direct input takes the key out of the
    // buffer, so the status goes back to 0x00.
    EXPECT_EQ(call(DOS_INPUT_STATUS << 8).ax & 0xFF, 0x00);
    machine.keyboard.press(KEY_ESCAPE);
    EXPECT_EQ(call(DOS_INPUT_STATUS << 8).ax & 0xFF, 0xFF);
    EXPECT_EQ(call(DOS_DIRECT_INPUT << 8).ax & 0xFF, KEY_ESCAPE);
    EXPECT_EQ(call(DOS_INPUT_STATUS << 8).ax & 0xFF, 0x00);

    // The year is in CX and the month in DH; the hour is in CH and the minute in DH. The values
    // change from run to run, so only ranges are checked.
    Result date = call(DOS_GET_DATE << 8), time = call(DOS_GET_TIME << 8);
    EXPECT_GE(date.regs.cx, 2025);
    EXPECT_GE(date.regs.dx >> 8, 1);
    EXPECT_LE(date.regs.dx >> 8, 12);
    EXPECT_LE(time.regs.cx >> 8, 23);
    EXPECT_LE(time.regs.dx >> 8, 59);
    // The default DOS reports major version 5 in AL.
    EXPECT_EQ(call(DOS_GET_VERSION << 8).ax & 0xFF, 5);
    // 0x5700 is not served, so AX carries invalid function.
    EXPECT_EQ(call(0x5700).ax, DOS_ERROR_INVALID_FUNCTION) << "a function this DOS does not serve";
}

TEST_F(DosTest, ExitEndsTheProgramWithItsCodeAndClosesItsFiles)
{
    Result h = create("C:\\OUT.TXT");
    write(h.ax, "data");
    int code = -1;
    machine.dos.program_exit = [&](uint8_t c) { code = c; };
    // AL holds the exit code, which program_exit receives. Every open handle is closed, and the
    // data written stays in the file.
    call(DOS_EXIT << 8 | 7);
    EXPECT_EQ(code, 7);
    EXPECT_EQ(close(h.ax).ax, DOS_ERROR_INVALID_HANDLE) << "closed by the exit";
    EXPECT_EQ(read_text_file(root + "/OUT.TXT"), "data");
}

// A Ctrl-C at the keyboard: the console status call takes it, echoes ^C and ends the program
// (the default INT 23h); the direct input call hands it over as a character.
TEST_F(DosTest, CtrlCEndsTheProgramAtAConsoleCallButNotAtDirectInput)
{
    int code = -1;
    std::string shown;
    machine.dos.program_exit = [&](uint8_t c) { code = c; };
    machine.dos.console = [&](uint16_t, const char* text, size_t length) { shown.append(text, length); };
    machine.keyboard.press(0x03);
    // Direct input hands Ctrl-C over as character 0x03 without ending the program.
    EXPECT_EQ(call(DOS_DIRECT_INPUT << 8).ax & 0xFF, 0x03);
    EXPECT_EQ(code, -1);
    machine.keyboard.press('a');
    machine.keyboard.press(0x03);
    EXPECT_EQ(call(DOS_INPUT_STATUS << 8).ax & 0xFF, 0xFF) << "an 'a' first: no break yet";
    EXPECT_EQ(call(DOS_DIRECT_INPUT << 8).ax & 0xFF, 'a');
    EXPECT_EQ(code, -1);
    // With the 'a' read, the status call now meets the Ctrl-C. It echoes "^C\r\n", ends the
    // program with code 0 and removes the key.
    call(DOS_INPUT_STATUS << 8);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(shown, "^C\r\n");
    EXPECT_FALSE(machine.keyboard.hit()) << "the Ctrl-C was taken";
}

TEST_F(DosTest, APowerCutStopsTheMachineRightAfterTheGivenCall)
{
    // The power cut kills the process, so it runs in a child and the test checks the files
    // afterwards.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        machine.dos.power_cut_after = 2;
        Result h = create("C:\\ONE.TXT");   // call 1
        write(h.ax, "x");                   // call 2: the power goes
        create("C:\\TWO.TXT");
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // The child must die by SIGKILL right after its second call. The data of that call is on disk,
    // and the third call never ran.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_EQ(read_text_file(root + "/ONE.TXT"), "x");
    EXPECT_FALSE(exists("TWO.TXT"));
}

TEST_F(DosTest, AFolderIsRenamedWithinItsOwnFolderOnly)
{
    // MS-DOS 3 and later rename folders with the same call, but never move one elsewhere.
    mkdir((root + "/T.$$$").c_str(), 0755);
    // A folder can be neither opened nor deleted, and a rename that would move it into another
    // folder is refused.
    EXPECT_EQ(open("C:\\T.$$$").ax, DOS_ERROR_ACCESS_DENIED) << "a folder is no file to open";
    EXPECT_EQ(remove("C:\\T.$$$").ax, DOS_ERROR_ACCESS_DENIED) << "nor to delete";
    EXPECT_EQ(rename("C:\\T.$$$", "C:\\UTIL\\OLD").ax, DOS_ERROR_ACCESS_DENIED);
    remove("C:\\AUTOEXEC.BAT");
    // Once AUTOEXEC.BAT is deleted, the folder can take that name inside its own folder, and it
    // stays a folder.
    EXPECT_FALSE(rename("C:\\T.$$$", "C:\\AUTOEXEC.BAT").carry);
    struct stat st;
    EXPECT_TRUE(lstat((root + "/AUTOEXEC.BAT").c_str(), &st) == 0 && S_ISDIR(st.st_mode));
}

TEST_F(DosTest, TheChosenCallFailsWithTheChosenErrorAndDoesNothing)
{
    // The call counter restarts here, so fail_call counts from this test's first call.
    machine.dos.calls = 0;
    machine.dos.fail_call = 2;
    machine.dos.fail_error = DOS_ERROR_ACCESS_DENIED;
    Result h = create("C:\\ONE.TXT");   // call 1
    ASSERT_FALSE(h.carry);
    Result w = write(h.ax, "lost");     // call 2 fails
    EXPECT_TRUE(w.carry);
    EXPECT_EQ(w.ax, DOS_ERROR_ACCESS_DENIED);
    // Only call 2 failed: it wrote nothing, and later calls are served again.
    EXPECT_EQ(write(h.ax, "kept").ax, 4) << "only that one call";
    close(h.ax);
    EXPECT_EQ(read_text_file(root + "/ONE.TXT"), "kept");
    // Four calls in all: create, the failed write, the second write and close.
    EXPECT_EQ(machine.dos.calls, 4u) << "the failed call counts as a call";

    // A call with no error to give is served: the keyboard status says no key, as it would.
    machine.dos.fail_call = 5;
    // This status call is call 5, so it is the chosen one. Having no error to give, it is served
    // normally.
    Result status = call(DOS_INPUT_STATUS << 8);
    EXPECT_FALSE(status.carry);
    EXPECT_EQ(status.ax & 0xFF, 0x00);
}
