// The platform's primitives on a real PC that are more than an instruction (the rest are inline,
// in include/platform_target.h): the program's memory.
#include "platform/binding.h"
#include "platform/dos/cpu.h"

// Set by the start-up: the end of the program's memory block (10000h for a whole segment).
extern "C" uint32_t dos_memory_end;
uint32_t dos_memory_end;
extern "C" char __bss_end[];
extern "C" char __stack_size[];   // an address that is the stack's size

namespace {
// The heap between the BSS and the stack: the one dynamic buffer, and what came before it.
uint16_t heap_used;
}

void* mem_alloc(uint16_t bytes)
{
    uint32_t start = uint32_t(uintptr_t(__bss_end)) + heap_used;
    uint32_t limit = dos_memory_end - uint32_t(uintptr_t(__stack_size));
    if (start + bytes > limit)
        return 0;
    heap_used = uint16_t(heap_used + bytes);
    return reinterpret_cast<void*>(uintptr_t(start));
}

void mem_free(void* block)
{
    // Only the last block goes back; the program has no other.
    uint32_t offset = uint32_t(uintptr_t(block)) - uint32_t(uintptr_t(__bss_end));
    if (offset < heap_used)
        heap_used = uint16_t(offset);
}

