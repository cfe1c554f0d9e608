// The emulated PC's console on the host's terminal.
#pragma once

#include <cstddef>
#include <cstdint>

namespace host {

// Shows what the program wrote on console handle `handle` (0 and 1: standard output, 2:
// standard error), with DOS line ends (CR LF) shown as the host's (LF).
void show_on_terminal(uint16_t handle, const char* text, size_t length);

}  // namespace host
