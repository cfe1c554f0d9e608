// The C start-up of the program, written once for both targets: the arguments from the DOS
// command tail, then the program's main, then its end with main's result.
#ifndef PLATFORM_START_H
#define PLATFORM_START_H

typedef int (*ProgramEntry)(int argc, char** argv);

// `program_path` is argv[0]; `tail` (ended by a NUL or a CR) is split in place.
[[noreturn]] void start_program(ProgramEntry entry, char* program_path, char* tail);

#endif
