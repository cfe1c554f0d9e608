// The emulated PC that the platform calls of the Linux program reach.
#pragma once

#include "pc/machine.h"

namespace host {

pc::Machine& machine();

// Makes the platform calls reach `m` (tests attach a machine of their own).
void attach(pc::Machine* m);

// Gives back all the program's dynamic memory (before the program starts again in-process).
void reset_program_memory();

}  // namespace host
