// The program's state between two runs in one process (tests and fuzzers).
#pragma once

// Restores every global of the program to its load-time value and gives back its memory.
void reset_program_globals();
