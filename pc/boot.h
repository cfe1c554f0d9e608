// What DOS does with C:\AUTOEXEC.BAT at boot, as far as this program is concerned: which
// lines start it, with which program path and arguments.
#pragma once

#include <string>
#include <vector>

namespace pc {

struct BatchLine {
    std::string text;                 // the line without its line end
    bool runs_program = false;
    std::string program_path;         // the DOS path it starts, e.g. C:\UTIL\VRATESET.EXE
    std::vector<std::string> args;    // its arguments, redirections left out
};

// Splits a batch file as DOS reads it: CR LF or LF end a line, Ctrl-Z ends the file.
std::vector<std::string> batch_file_lines(const std::string& contents);

// `program` is the program's file name without extension, in upper case.
BatchLine classify_batch_line(const std::string& line, const std::string& program);

}  // namespace pc
