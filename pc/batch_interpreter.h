// COMMAND.COM (MS-DOS 6) carrying out the lines of a batch file, for what decides which lines
// run and what they say: %-variables; labels, GOTO (labels compared without regard to case, on
// their first 8 characters, searched from the top of the file); IF [NOT] ERRORLEVEL / EXIST /
// a==b; SET, PATH and PROMPT in the batch's environment (256 bytes, as COMMAND.COM keeps it by
// default); ECHO (text, ON and OFF, the echo of each line with the prompt, and '@'); REM.
// A line that starts the program yields it to the caller, who runs it. Of the rest, DOS's other
// commands and the programs and batch files that lie on drive C: are not run, and anything
// else gets DOS's "Bad command or file name".
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "pc/batch_command.h"
#include "pc/dos_drive.h"

namespace pc {

class BatchInterpreter {
public:
    // `batch_path` is the DOS path of the batch file (%0); `program` the program whose lines
    // the caller runs (its name in upper case, without extension), started from a line that
    // names no extension as `extension`; `console` gets what DOS prints (CR LF line ends).
    BatchInterpreter(const DosDrive& drive, std::string batch_path, std::string program, std::string extension,
                     std::function<void(const std::string&)> console);

    bool echo = true;      // a batch starts with ECHO ON
    int errorlevel = 0;    // the exit code of the last program run

    // The environment, in its order; COMMAND.COM starts with COMSPEC. False when the variable
    // does not fit: DOS then says "Out of environment space" and keeps the environment as it was.
    bool set_variable(const std::string& name, const std::string& value);
    std::string variable(const std::string& name) const;   // "" when it is not set
    const std::vector<std::pair<std::string, std::string>>& environment() const { return environment_; }

    struct Step {
        enum Kind {
            NOTHING,    // an empty line, a label or REM
            DONE,       // carried out here: ECHO, SET, PATH, PROMPT, GOTO, or an IF found false
            PROGRAM,    // the program's line: run `program_path` with `args`
            NOT_RUN,    // DOS would run it, this model does not: `why`
            FAILED,     // DOS refused it, with the message it printed (Bad command or file name ...)
        };
        Kind kind = NOTHING;
        std::string program_path;        // e.g. C:\UTIL\VRATESET.EXE
        std::vector<std::string> args;   // its arguments, redirections left out
        std::string why;
        bool ends_batch = false;         // the batch ends after this line (a GOTO without its label)
    };

    // Carries out `text`, the line read from the batch file; `next` is the offset after it,
    // which a GOTO moves.
    Step run_line(const std::string& text, uint64_t& next);

    // The line with its %-variables replaced as COMMAND.COM replaces them.
    std::string expand(const std::string& text) const;

private:
    const DosDrive& drive_;
    std::string batch_path_, program_, extension_;
    std::function<void(const std::string&)> console_;
    std::vector<std::pair<std::string, std::string>> environment_;

    std::string prompt() const;
    bool holds(const IfCondition& condition) const;
    bool exists(const std::string& name) const;
    Step internal(const BatchCommand& command, uint64_t& next);
    Step external(const BatchCommand& command, const std::string& line);
    std::string find_program_file(const std::string& word) const;
    bool go_to(const std::string& label, uint64_t& next) const;
    Step failed(const std::string& message);
};

}  // namespace pc
