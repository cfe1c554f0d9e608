// VRATESET.COM on an emulated 386: the module vrateset-com.so runs the DOS program on the same
// emulated PC the native program uses. Its CPU reaches the machine's own memory (the video
// window as the VGA), its IN and OUT reach the machine's ports and its INT the machine's
// interrupts.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pc/machine.h"

namespace host {

// What the CPU did, counted when asked for (for the benchmarks).
struct ComCounts {
    bool count_instructions = false;   // slows the CPU down: only when wanted
    uint64_t instructions = 0;
    uint64_t port_accesses = 0;        // bytes moved by IN and OUT
    uint64_t video_accesses = 0;       // bytes read or written in the video window
    uint64_t interrupts = 0;
    uint64_t* per_offset = nullptr;    // when given: instructions run at each offset of the program's segment (64 Ki counters)
};

// The module's entry point: runs the .COM that DOS has loaded on `machine` (`program`: where).
// The program's end (DOS function 4Ch) goes to the machine's exit handler, which does not come
// back; this returns only when the CPU could not start or the program ran away: an exit code
// with `message` set.
extern "C" typedef int (*RunComFunction)(pc::Machine* machine, const pc::LoadedProgram* program, ComCounts* counts,
                                        char* message, size_t message_size);
const char COM_MODULE[] = "vrateset-com.so";
const char COM_MODULE_ENTRY[] = "vrateset_run_com";

}  // namespace host
