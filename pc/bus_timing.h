// What the emulated PC's own time stands for: the old machine the program was written for, a
// 386DX at 33 MHz with its video on the ISA bus. Headless, the machine's time is what the
// program has done on it at these costs (the benchmarks estimate with the same figures).
#pragma once

#include <cstdint>

namespace pc {

const uint64_t PORT_BYTE_PS = 1000000;     // 1 us: a byte through IN or OUT, an 8 MHz ISA cycle with wait states
const uint64_t VIDEO_BYTE_PS = 500000;     // 0.5 us: a byte of video memory on an ISA VGA card
const uint64_t INSTRUCTION_PS = 151515;    // 5 clocks at 33 MHz: compiled 16-bit code, no cache
const double OLD_CPU_HZ = 33e6;
const double OLD_CPU_CLOCKS_PER_INSTRUCTION = 5;

}  // namespace pc
