// What DOS does with C:\AUTOEXEC.BAT at boot, as far as this program is concerned: which
// lines start it, with which program path and arguments.
#pragma once

#include <string>
#include <vector>

namespace host {

// COMMAND.COM reads at most this many characters of a batch line; the rest is lost.
const size_t BATCH_LINE_MAX = 127;

struct BatchLine {
    std::string text;                 // the line without its line end
    bool runs_program = false;
    std::string program_path;         // the DOS path it starts, e.g. C:\UTIL\VRATESET.EXE
    std::vector<std::string> args;    // its arguments, redirections left out
};

// Splits a batch file as DOS reads it: CR LF or LF end a line, Ctrl-Z ends the file, and a
// line is cut to BATCH_LINE_MAX characters.
std::vector<std::string> batch_file_lines(const std::string& contents);

// `program` is the program's file name without extension, in upper case; a line that names it
// without an extension starts it with `extension` (the program file DOS finds).
BatchLine classify_batch_line(const std::string& line, const std::string& program,
                              const std::string& extension = "EXE");

}  // namespace host
