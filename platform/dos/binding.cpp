// The platform's primitives on a real PC: IN/OUT, segment registers and INT instructions.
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

uint8_t port_in(uint16_t port)
{
    return cpu_in8(port);
}

void port_out(uint16_t port, uint8_t value)
{
    cpu_out8(port, value);
}

uint8_t far_read(uint16_t segment, uint16_t offset)
{
    return cpu_far_read8(segment, offset);
}

void far_write(uint16_t segment, uint16_t offset, uint8_t value)
{
    cpu_far_write8(segment, offset, value);
}

FarPtr far_pointer(const void* data, uint16_t)
{
    FarPtr at = {cpu_data_segment(), uint16_t(uintptr_t(data))};
    return at;
}

void far_copy_back(void*, uint16_t, FarPtr)
{
    // The service wrote into the program's own memory.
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

void cpu_interrupt(uint8_t number, CpuRegisters* regs)
{
    cpu_int(number, regs);
}

uint16_t cpu_flags()
{
    return cpu_read_flags();
}

void interrupts_off()
{
    cpu_cli();
}

void interrupts_on()
{
    cpu_sti();
}
