// What a target provides. Everything else in platform/ is written once over these
// primitives: the DOS calls, the console, the text streams and the graphics library.
//   platform/dos/   the primitives as IN/OUT, segment registers and INT instructions (.COM)
//   platform/host/  the primitives as calls into the emulated PC (pc::Machine)
#ifndef PLATFORM_BINDING_H
#define PLATFORM_BINDING_H

#include <stdint.h>

#include "pc_facts/cpu.h"

// --- ports ---
uint8_t port_in(uint16_t port);                          // one byte from an I/O port
void port_out(uint16_t port, uint8_t value);             // one byte to an I/O port

// --- memory ---
uint8_t far_read(uint16_t segment, uint16_t offset);     // one byte of the machine's memory
void far_write(uint16_t segment, uint16_t offset, uint8_t value);   // likewise, written
void far_fill(uint16_t segment, uint16_t offset, uint8_t value, uint16_t count);   // `count` bytes written from there up
// Each of `count` bytes, `stride` apart from segment:offset on, read and written back as read
// (on planar video memory: the read loads the latches, the write goes through the bit mask).
void far_rewrite(uint16_t segment, uint16_t offset, uint16_t count, uint16_t stride);
// Where the machine's services see `bytes` of the program's data at `data`: the program's own
// segment on DOS; on Linux a copy in a transfer area, valid until the next interrupt call.
FarPtr far_pointer(const void* data, uint16_t bytes);
// Brings `bytes` that a service left at `at` back into the program's data (DOS: the same memory).
void far_copy_back(void* data, uint16_t bytes, FarPtr at);
void* mem_alloc(uint16_t bytes);                          // the one dynamic buffer; 0 when it does not fit
void mem_free(void* block);                               // gives it back

// --- processor ---
void cpu_interrupt(uint8_t number, CpuRegisters* regs);   // INT number with regs loaded; results back in regs
uint16_t cpu_flags();                                     // the flags register as it stands
void interrupts_off();                                    // CLI
void interrupts_on();                                     // STI

// --- the program's state ---
// PROGRAM_STATE marks the definition of every variable of the program that changes while it
// runs (the target defines it).

// --- start and exit ---
// Start: the target calls the program's main(argc, argv) with the DOS command line (DOS: the
// start-up code, from the PSP; Linux: host/ once the emulated machine is open).
// Exit: DOS function 4Ch through cpu_interrupt (platform_exit in system.h); it does not return.

// A target may give some of these as inline functions: its folder's include/ directory holds
// this header, found by the include path (DOS: the instructions themselves, in the caller).
#include <platform_target.h>

#endif
