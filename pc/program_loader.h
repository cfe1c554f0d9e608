// The loading half of DOS's EXEC: what DOS does with a program before its first instruction.
// It builds the environment (its strings, and after them the program's path), then the program
// segment prefix with the command tail, gives the program the largest block of memory there is,
// and for a .COM copies the file to PSP:0100 with a zero word at the top of its stack.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "pc_facts/memory.h"

namespace pc {

class Machine;

// Where this DOS puts a program it loads: the environment, then the PSP.
const uint16_t ENVIRONMENT_SEGMENT = 0x0FF0;
const uint16_t PROGRAM_SEGMENT = 0x1000;   // the PSP; a .COM's every segment register

struct LoadedProgram {
    uint16_t psp = 0;          // segment of the program segment prefix
    uint16_t memory_end = 0;   // first segment past the program's block
    uint16_t sp = 0;           // a .COM's stack pointer (a zero word stands there)
    uint32_t block_bytes() const { return uint32_t(memory_end - psp) * PARAGRAPH; }
};

// Loads a program from `program_path` with the command `tail` (at most COMMAND_TAIL_MAX
// characters; more are cut): a .COM of `size` bytes at `image`, or with `image` 0 a program
// whose code runs on the host (its block is all its memory). Its block reaches as far as the
// machine's free_memory goes. Returns false with `error` set when the .COM does not fit.
bool load_program(Machine& machine, const std::string& program_path, const std::string& tail, const uint8_t* image,
                  size_t size, LoadedProgram& loaded, std::string& error);

}  // namespace pc
