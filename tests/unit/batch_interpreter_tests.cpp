// COMMAND.COM carrying out batch lines: variables, IF, GOTO, the environment, ECHO and what it
// says of commands it does not run, on a real folder as drive C:.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "pc/batch_interpreter.h"
#include "tests/support/files.h"

// The folder holds C:\DOS\MOUSE.COM, C:\UTIL\SETUP.BAT, C:\UTIL\TOOL.EXE and C:\README.TXT, so
// PATH search, IF EXIST and the not-run reasons have real files to find; all output goes into
// printed.
class BatchInterpreterTest : public ::testing::Test {
protected:
    std::string root;
    std::string printed;   // what DOS printed
    pc::DosDrive drive;
    std::unique_ptr<pc::BatchInterpreter> batch;

    void SetUp() override
    {
        char name[] = "/tmp/vrateset-batch-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        root = name;
        mkdir((root + "/DOS").c_str(), 0755);
        mkdir((root + "/UTIL").c_str(), 0755);
        write_text_file(root + "/DOS/MOUSE.COM", "m");
        write_text_file(root + "/UTIL/SETUP.BAT", "s");
        write_text_file(root + "/UTIL/TOOL.EXE", "t");
        write_text_file(root + "/README.TXT", "r");
        drive = pc::DosDrive(root);
        // The program name and the extension make the path a bare "vrateset" resolves to,
        // C:\VRATESET.EXE, even where no such file exists.
        batch = std::make_unique<pc::BatchInterpreter>(drive, "C:\\AUTOEXEC.BAT", "VRATESET", "EXE",
                                                       [this](const std::string& text) { printed += text; });
        // Echo starts off so printed holds only what the commands print; the ECHO test turns it on
        // itself.
        batch->echo = false;
    }
    void TearDown() override { remove_tree(root); }

    // The offset run_line sets is dropped here; only go_to looks at it.
    pc::BatchInterpreter::Step run(const std::string& line)
    {
        uint64_t next = 0;
        return batch->run_line(line, next);
    }
    // The batch file, and where a GOTO in it leads: the offset it reads on from, or -1.
    int64_t go_to(const std::string& file, const std::string& line)
    {
        write_text_file(root + "/AUTOEXEC.BAT", file);
        uint64_t next = 0;
        pc::BatchInterpreter::Step step = batch->run_line(line, next);
        // Only a DONE step gives an offset; a label that is not found returns -1.
        return step.kind == pc::BatchInterpreter::Step::DONE ? int64_t(next) : -1;
    }
};

TEST_F(BatchInterpreterTest, VariablesAreExpandedAsDosExpandsThem)
{
    ASSERT_TRUE(batch->set_variable("CONFIG", "Work"));
    struct Case {
        const char *text, *expanded;
    };
    // Names match in any case, %% gives one %, a lone % is dropped, unknown variables and %1
    // expand to nothing, %0 is the batch file's path, and COMSPEC is set from the start.
    for (Case c : {Case{"GOTO %CONFIG%", "GOTO Work"}, Case{"%config%%CONFIG%", "WorkWork"},
                   Case{"50%% and 50%", "50% and 50"}, Case{"%NONE%x", "x"}, Case{"%0 %1.", "C:\\AUTOEXEC.BAT ."},
                   Case{"a%b", "ab"}, Case{"%COMSPEC%", "C:\\COMMAND.COM"}})
        EXPECT_EQ(batch->expand(c.text), c.expanded) << c.text;
}

TEST_F(BatchInterpreterTest, ConditionsDecideWhatRuns)
{
    using Step = pc::BatchInterpreter::Step;
    // With errorlevel 2, "ERRORLEVEL n" holds for n up to 2: ERRORLEVEL 2 is true, ERRORLEVEL 3
    // false.
    batch->errorlevel = 2;
    struct Case {
        const char* line;
        Step::Kind kind;
        const char* printed;
    };
    // EXIST takes paths without a drive as on C:, ignores case and matches wildcards; NUL in a
    // folder that exists counts, the folder itself does not; == compares case and all.
    const Case cases[] = {
        {"IF ERRORLEVEL 2 ECHO yes", Step::DONE, "yes\r\n"},
        {"IF ERRORLEVEL 3 ECHO yes", Step::DONE, ""},
        {"IF NOT ERRORLEVEL 3 ECHO yes", Step::DONE, "yes\r\n"},
        {"IF EXIST C:\\DOS\\MOUSE.COM ECHO yes", Step::DONE, "yes\r\n"},
        {"IF EXIST \\dos\\mouse.com ECHO yes", Step::DONE, "yes\r\n"},
        {"IF EXIST C:\\DOS\\*.C?M ECHO yes", Step::DONE, "yes\r\n"},
        {"IF EXIST C:\\DOS\\NUL ECHO yes", Step::DONE, "yes\r\n"},
        {"IF EXIST C:\\GAMES\\NUL ECHO yes", Step::DONE, ""},
        {"IF EXIST C:\\DOS ECHO yes", Step::DONE, ""},   // a folder is no file
        {"IF EXIST D:\\DOS\\MOUSE.COM ECHO yes", Step::DONE, ""},
        {"IF a==a ECHO yes", Step::DONE, "yes\r\n"},
        {"IF a==A ECHO yes", Step::DONE, ""},
        {"IF NOT \"\"==\"\" ECHO yes", Step::DONE, ""},
        {"IF ==a ECHO yes", Step::FAILED, "Syntax error\r\n"},
        {"IF ERRORLEVEL 1 IF NOT EXIST C:\\X VRATESET 800 3", Step::PROGRAM, ""},
    };
    for (const Case& c : cases) {
        // Cleared per case, so each case sees only its own output.
        printed.clear();
        EXPECT_EQ(run(c.line).kind, c.kind) << c.line;
        EXPECT_EQ(printed, c.printed) << c.line;
    }
}

TEST_F(BatchInterpreterTest, GotoFindsTheLabelFromTheTopOnItsFirstEightCharacters)
{
    // Offsets: "ECHO a\r\n" is 8 bytes and ":Section1\r\n" 11, so the line after Section1 starts
    // at 19; the indented LONGLABEL2 line is 20 bytes from 27, so 47; ":end" and the Ctrl-Z take
    // 47 to 51, so 52.
    const std::string file = "ECHO a\r\n:Section1\r\nECHO b\r\n  :LONGLABEL2 text\r\n:end\x1A\r\n:after\r\n";
    EXPECT_EQ(go_to(file, "GOTO section1"), 19);
    EXPECT_EQ(go_to(file, "GOTO :SECTION1"), 19);
    EXPECT_EQ(go_to(file, "GOTO LONGLAB"), -1);
    EXPECT_EQ(go_to(file, "GOTO longlabel"), 47) << "eight characters: LONGLABEL2 is LONGLABE";
    EXPECT_EQ(go_to(file, "GOTO LONGLABE"), 47);
    EXPECT_EQ(go_to(file, "GOTO END"), 52) << "the label's line, ended by the Ctrl-Z";
    EXPECT_EQ(go_to(file, "GOTO after"), -1) << "nothing after a Ctrl-Z";
    // A GOTO to a label that is not there prints its message and ends the batch.
    printed.clear();
    uint64_t next = 0;
    pc::BatchInterpreter::Step step = batch->run_line("GOTO nowhere", next);
    EXPECT_TRUE(step.ends_batch);
    EXPECT_EQ(printed, "Label not found\r\n");
}

TEST_F(BatchInterpreterTest, SetPathAndPromptKeepTheEnvironmentWithinItsSpace)
{
    // SET uppercases the name but keeps the value's case and trailing blank.
    EXPECT_EQ(run("SET name=Value with blanks ").kind, pc::BatchInterpreter::Step::DONE);
    EXPECT_EQ(batch->variable("NAME"), "Value with blanks ");
    // PATH uppercases its value; PROMPT keeps its own.
    run("PATH c:\\dos;C:\\UTIL");
    EXPECT_EQ(batch->variable("PATH"), "C:\\DOS;C:\\UTIL");
    run("PROMPT $p$g");
    EXPECT_EQ(batch->variable("PROMPT"), "$p$g");
    // An empty value removes the variable, so the listing below holds only COMSPEC, PATH and
    // PROMPT, in the order they were set.
    run("SET NAME=");
    EXPECT_EQ(batch->variable("NAME"), "");
    printed.clear();
    run("SET");
    EXPECT_EQ(printed, "COMSPEC=C:\\COMMAND.COM\r\nPATH=C:\\DOS;C:\\UTIL\r\nPROMPT=$p$g\r\n");
    printed.clear();
    // "PATH ;" clears the path; PATH alone then reports that none is set.
    run("PATH ;");
    run("PATH");
    EXPECT_EQ(printed, "No Path\r\n");
    printed.clear();
    // SET with a name but no = is a syntax error, not a lookup.
    EXPECT_EQ(run("SET X").kind, pc::BatchInterpreter::Step::FAILED);
    EXPECT_EQ(printed, "Syntax error\r\n");

    // 256 bytes: COMSPEC=C:\COMMAND.COM takes 23, the final NUL 1; 232 remain.
    run("PROMPT");
    EXPECT_EQ(batch->variable("PROMPT"), "");
    printed.clear();
    // "A=" and 229 x's are 231 characters plus a NUL: 232, exactly the room left. "B=1" needs 4
    // more bytes, so it fails and B stays unset.
    EXPECT_EQ(run("SET A=" + std::string(229, 'x')).kind, pc::BatchInterpreter::Step::DONE);
    EXPECT_EQ(run("SET B=1").kind, pc::BatchInterpreter::Step::FAILED);
    EXPECT_EQ(printed, "Out of environment space\r\n");
    EXPECT_EQ(batch->variable("B"), "");
}

TEST_F(BatchInterpreterTest, EchoPrintsAsDosDoes)
{
    struct Case {
        const char *line, *printed;
    };
    // The cases share the echo state in order: "echo on" is not echoed because echo was still off;
    // with echo on, the ECHO and ECHO OFF lines are echoed after the default prompt "C:\>".
    for (Case c : {Case{"ECHO hello  world ", "hello  world \r\n"}, Case{"ECHO.", "\r\n"}, Case{"ECHO", "ECHO is off\r\n"},
                   Case{"echo on", ""}, Case{"ECHO", "\r\nC:\\>ECHO\r\nECHO is on\r\n"},
                   Case{"ECHO OFF", "\r\nC:\\>ECHO OFF\r\n"}, Case{"ECHO", "ECHO is off\r\n"}}) {
        printed.clear();
        run(c.line);
        EXPECT_EQ(printed, c.printed) << c.line;
    }
    // With ECHO on, each line after the prompt, an empty line before it; '@' lines and labels
    // are not echoed.
    batch->echo = true;
    printed.clear();
    // This line is echoed with the old prompt; after it, $N$G shows as "C>", and the REM's
    // %PROMPT% is expanded before it is echoed.
    run("PROMPT $N$G");
    run("@ECHO a");
    run(":label");
    run("REM %PROMPT%");
    EXPECT_EQ(printed, "\r\nC:\\>PROMPT $N$G\r\na\r\n\r\nC>REM $N$G\r\n");
}

TEST_F(BatchInterpreterTest, WhatIsNotRunSaysWhy)
{
    using Step = pc::BatchInterpreter::Step;
    // The path mixes a full entry and one without a drive; a not-run reason names the file as the
    // entry found it, so TOOL shows as \UTIL\TOOL.EXE.
    run("PATH C:\\DOS;\\UTIL");
    struct Case {
        const char* line;
        Step::Kind kind;
        const char* why;
    };
    // The PATH is searched only for a bare name: C:\MOUSE fails though MOUSE.COM is in C:\DOS, and
    // README.TXT fails for its extension.
    const Case cases[] = {
        {"MOUSE", Step::NOT_RUN, "a program on drive C:, C:\\DOS\\MOUSE.COM"},
        {"LH /L:1 mouse.com", Step::NOT_RUN, "a program on drive C:, C:\\DOS\\MOUSE.COM"},
        {"tool /x", Step::NOT_RUN, "a program on drive C:, \\UTIL\\TOOL.EXE"},
        {"SETUP", Step::NOT_RUN, "a batch file on drive C:, \\UTIL\\SETUP.BAT"},
        {"C:\\UTIL\\TOOL", Step::NOT_RUN, "a program on drive C:, C:\\UTIL\\TOOL.EXE"},
        {"README.TXT", Step::FAILED, "Bad command or file name"},
        {"C:\\MOUSE", Step::FAILED, "Bad command or file name"},
        {"a7 ", Step::FAILED, "Bad command or file name"},
        {"CLS", Step::NOT_RUN, "one of DOS's own commands, which this model does not carry out"},
        {"ECHO x > NUL", Step::NOT_RUN, "a redirection or pipe of DOS's own command"},
        {"REM > NUL", Step::NOTHING, ""},
        {"", Step::NOTHING, ""},
    };
    for (const Case& c : cases) {
        Step step = run(c.line);
        EXPECT_EQ(step.kind, c.kind) << c.line;
        EXPECT_EQ(step.why, c.why) << c.line;
    }
    // LH and its switches are skipped, the path is uppercased, the doubled blank gives no empty
    // argument, and the redirection is left out of args.
    Step program = run("@LH C:\\Util\\VRATESET.COM 800  3 >NUL");
    EXPECT_EQ(program.kind, Step::PROGRAM);
    EXPECT_EQ(program.program_path, "C:\\UTIL\\VRATESET.COM");
    EXPECT_EQ(program.args, (std::vector<std::string>{"800", "3"}));
    // A pipe is dropped from the arguments as a redirection is.
    program = run("vrateset 5a3c|MORE");
    EXPECT_EQ(program.program_path, "C:\\VRATESET.EXE");
    EXPECT_EQ(program.args, (std::vector<std::string>{"5a3c"}));
}
