// The program's own line in C:\AUTOEXEC.BAT: "<name> <refresh word in hex>", which restores the
// refresh word at every boot (see autoexec.cpp for how it is kept).
#ifndef REFRESH_AUTOEXEC_H
#define REFRESH_AUTOEXEC_H

#include <stdint.h>

// Writes `word` into every line of C:\AUTOEXEC.BAT from which DOS runs the program `name` (in
// upper case), or appends such a line; `path` is the program's path as DOS started it, which a
// name DOS takes for one of its own commands needs in its line. True when the file holds the
// word afterwards; false when it could not be updated, and then it is as it was.
bool update_autoexec(const char* name, const char* path, uint16_t word);

// Puts back what an update that was cut short left: the old file, if it is all there is.
void recover_autoexec();

// The position just past the program's name (and its .COM or .EXE) when COMMAND.COM runs the
// program `name` from the batch line `line` (its first 127 characters), else 0: the command
// word, past '@', IF conditions and LH, names the program as its last path element.
uint16_t program_name_end(const char* line, const char* name);

#endif
