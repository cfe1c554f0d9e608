// The platform's primitives bound to the emulated PC: the native program reaches the machine's
// ports, memory and interrupts through these calls, as the DOS program does through its
// instructions.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pc_facts/memory.h"
#include "platform/binding.h"
#include "platform/host/native_machine.h"

#include <vector>

namespace native {

namespace {
pc::Machine* attached = nullptr;

// The transfer area: conventional memory where the program's data is copied for the services
// that read or fill it, as a DOS extender does for a protected-mode program.
// The native program's own segment, where a .COM's image would be: its code and data are the host's.
const uint16_t TRANSFER_SEGMENT = pc::PROGRAM_SEGMENT;
const uint16_t TRANSFER_START = COM_START;
const uint32_t TRANSFER_END = 0x10000;
uint32_t transfer_used = 0;   // bytes handed out since the last interrupt call
}  // namespace

pc::Machine& machine()
{
    if (attached == nullptr) {
        static pc::Machine fallback;   // a machine with no directory: nothing is kept
        attached = &fallback;
    }
    return *attached;
}

void attach(pc::Machine* m)
{
    attached = m;
}

}  // namespace native

uint8_t port_in(uint16_t port)
{
    return native::machine().port_in(port);
}

void port_out(uint16_t port, uint8_t value)
{
    native::machine().port_out(port, value);
}

void interrupts_off()
{
    native::machine().interrupts_enabled = false;
}

void interrupts_on()
{
    native::machine().interrupts_enabled = true;
}

uint8_t far_read(uint16_t segment, uint16_t offset)
{
    return native::machine().read_memory(segment, offset);
}

void far_write(uint16_t segment, uint16_t offset, uint8_t value)
{
    native::machine().write_memory(segment, offset, value);
}

void far_rewrite(uint16_t segment, uint16_t offset, uint16_t count, uint16_t stride)
{
    pc::Machine& m = native::machine();
    for (; count != 0; --count, offset = uint16_t(offset + stride))
        m.write_memory(segment, offset, m.read_memory(segment, offset));
}

void far_fill(uint16_t segment, uint16_t offset, uint8_t value, uint16_t count)
{
    pc::Machine& m = native::machine();
    for (uint16_t i = 0; i < count; ++i)
        m.write_memory(segment, uint16_t(offset + i), value);
}

FarPtr far_pointer(const void* data, uint16_t bytes)
{
    using namespace native;
    uint32_t offset = TRANSFER_START + transfer_used;
    if (offset + bytes > TRANSFER_END) {
        std::fprintf(stderr, "vrateset: internal error: %u bytes do not fit the transfer area\n", bytes);
        std::abort();
    }
    transfer_used += bytes;
    pc::Machine& m = machine();
    const uint8_t* from = static_cast<const uint8_t*>(data);
    for (uint16_t i = 0; i < bytes; ++i)
        m.write_memory(TRANSFER_SEGMENT, uint16_t(offset + i), from[i]);
    return FarPtr{TRANSFER_SEGMENT, uint16_t(offset)};
}

void far_copy_back(void* data, uint16_t bytes, FarPtr at)
{
    pc::Machine& m = native::machine();
    uint8_t* to = static_cast<uint8_t*>(data);
    for (uint16_t i = 0; i < bytes; ++i)
        to[i] = m.read_memory(at.segment, uint16_t(at.offset + i));
}

void cpu_interrupt(uint8_t number, CpuRegisters* regs)
{
    native::machine().interrupt(number, *regs);
    native::transfer_used = 0;
}

uint16_t cpu_flags()
{
    return native::machine().interrupts_enabled ? CPU_FLAGS_ALWAYS_SET | CPU_INTERRUPT_FLAG : CPU_FLAGS_ALWAYS_SET;
}

// The program's dynamic memory, as on DOS a stretch of its own that it takes from the bottom up
// and gives back from the top: its block less the PSP (its code and data are the host's), at
// most 64 KiB as the DOS program keeps.
namespace {
alignas(16) uint8_t heap[0x10000];
uint32_t heap_used = 0;
}  // namespace

void* mem_alloc(uint16_t bytes)
{
    const pc::LoadedProgram& program = native::machine().program;
    uint32_t block = program.memory_end > program.psp ? program.block_bytes() - PSP_SIZE : 0;
    if (heap_used + bytes > block || heap_used + bytes > sizeof heap)
        return nullptr;
    void* start = heap + heap_used;
    heap_used += bytes;
    return start;
}

void mem_free(void* block)
{
    uint32_t offset = uint32_t(static_cast<uint8_t*>(block) - heap);
    if (offset < heap_used)
        heap_used = offset;   // only the last block goes back; the program has no other
}

// The program's state: the section the linker gathers from every PROGRAM_STATE definition.
extern "C" char __start_program_state[] __attribute__((weak));
extern "C" char __stop_program_state[] __attribute__((weak));

namespace {

// Its first contents, taken before the program can run (no code of it runs before main).
struct InitialState {
    std::vector<char> bytes;
    InitialState()
    {
        if (__start_program_state != nullptr)
            bytes.assign(__start_program_state, __stop_program_state);
    }
};
const InitialState initial_state;

}  // namespace

namespace native {

void reset_program_state()
{
    if (!initial_state.bytes.empty())
        std::memcpy(__start_program_state, initial_state.bytes.data(), initial_state.bytes.size());
    heap_used = 0;
}

}  // namespace native
