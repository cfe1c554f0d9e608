// The emulated PC that the platform calls of the Linux program reach.
#pragma once

#include "pc/machine.h"

namespace host {

pc::Machine& machine();

// Makes the platform calls reach `m` (tests attach a machine of their own).
void attach(pc::Machine* m);

}  // namespace host
