// The DOS command tail: what follows the program's name on the command line, as DOS keeps it
// in the program's PSP (at most 126 characters), and the arguments a C start-up makes of it.
#ifndef PLATFORM_COMMAND_LINE_H
#define PLATFORM_COMMAND_LINE_H

#include <stdint.h>

#include "pc_facts/memory.h"

// Splits `tail` in place into argv[1], argv[2], ... (at most max_args - 1 of them; argv[0] is
// the caller's): blanks and tabs separate arguments, double quotes group blanks into one, and
// "" is an empty argument. Returns argc, counting argv[0]; argv[argc] is 0.
int split_command_tail(char* tail, char** argv, int max_args);

#endif
