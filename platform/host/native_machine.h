// The emulated PC that the platform calls of the native program reach, and the program's state
// as the host starts it afresh.
#pragma once

#include "pc/machine.h"

namespace native {

pc::Machine& machine();

// Makes the platform calls reach `m` (tests attach a machine of their own).
void attach(pc::Machine* m);

// Puts the program's state back as it is before its first run: every variable its definition
// marks PROGRAM_STATE, with its initial value, and its dynamic memory all free.
void reset_program_state();

}  // namespace native
