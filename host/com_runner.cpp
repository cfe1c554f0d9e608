// The module vrateset-com.so: VRATESET.COM on an emulated 386 (the Unicorn CPU emulator, in
// real mode) over the emulated PC. Loaded only for --com runs.
#include "host/com_runner.h"

#include <unicorn/unicorn.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "pc/bus_timing.h"
#include "pc_facts/memory.h"
#include "host/exit_codes.h"
#include "pc_facts/services.h"

namespace {

const uint64_t MOST_WITHOUT_PROGRESS = 50000000;   // instructions with no call a service answers
const uint64_t MOST_UNANSWERED = 100000;
const uint8_t DIVIDE_ERROR = 0x00;

struct Run {
    pc::Machine* machine = nullptr;
    uc_engine* uc = nullptr;
    host::ComCounts* counts = nullptr;
    uint64_t since_progress = 0;   // instructions since a service last answered a call
    uint64_t unanswered = 0;  // interrupts nothing answered since the last that a service did
    std::string ran_away;    // why the run was stopped
    bool pushed_flags = false;   // the instruction before was PUSHF
};

uint16_t read16(uc_engine* uc, int reg)
{
    uint64_t value = 0;   // a zeroed 64-bit value: the engine writes only the register's width
    uc_reg_read(uc, reg, &value);
    return uint16_t(value);
}

void write16(uc_engine* uc, int reg, uint16_t value)
{
    uint64_t wide = value;
    uc_reg_write(uc, reg, &wide);
}

std::string where(uc_engine* uc)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04X:%04X", read16(uc, UC_X86_REG_CS), read16(uc, UC_X86_REG_IP));
    return text;
}

void on_interrupt(uc_engine* uc, uint32_t number, void* user)
{
    Run& run = *static_cast<Run*>(user);
    if (run.counts != nullptr)
        ++run.counts->interrupts;
    if (run.machine->serves(uint8_t(number))) {
        run.since_progress = 0;   // work done by a service
        run.unanswered = 0;
    } else if (++run.unanswered > MOST_UNANSWERED) {   // single steps, breakpoints, stray vectors
        run.ran_away = "interrupts that nothing answers, now at " + where(uc);
        uc_emu_stop(uc);
        return;
    }
    if (number == DIVIDE_ERROR) {   // raised by DIV itself: CS:IP is the instruction
        run.ran_away = "a division by zero at " + where(uc);
        uc_emu_stop(uc);
        return;
    }
    CpuRegisters regs;
    regs.ax = read16(uc, UC_X86_REG_AX);
    regs.bx = read16(uc, UC_X86_REG_BX);
    regs.cx = read16(uc, UC_X86_REG_CX);
    regs.dx = read16(uc, UC_X86_REG_DX);
    regs.bp = read16(uc, UC_X86_REG_BP);
    regs.si = read16(uc, UC_X86_REG_SI);
    regs.di = read16(uc, UC_X86_REG_DI);
    regs.ds = read16(uc, UC_X86_REG_DS);
    regs.es = read16(uc, UC_X86_REG_ES);
    uint64_t flags = 0;
    uc_reg_read(uc, UC_X86_REG_EFLAGS, &flags);
    regs.flags = uint16_t(flags);

    run.machine->interrupt(uint8_t(number), regs);   // the program's end does not come back

    write16(uc, UC_X86_REG_AX, regs.ax);
    write16(uc, UC_X86_REG_BX, regs.bx);
    write16(uc, UC_X86_REG_CX, regs.cx);
    write16(uc, UC_X86_REG_DX, regs.dx);
    write16(uc, UC_X86_REG_BP, regs.bp);
    write16(uc, UC_X86_REG_SI, regs.si);
    write16(uc, UC_X86_REG_DI, regs.di);
    write16(uc, UC_X86_REG_DS, regs.ds);
    write16(uc, UC_X86_REG_ES, regs.es);
    flags = (flags & ~uint64_t(CPU_STATUS_FLAGS)) | (regs.flags & CPU_STATUS_FLAGS);
    uc_reg_write(uc, UC_X86_REG_EFLAGS, &flags);
}

// IN and OUT of 1, 2 or 4 bytes: byte by byte from the port up, low byte first.
uint32_t on_in(uc_engine*, uint32_t port, int size, void* user)
{
    Run& run = *static_cast<Run*>(user);
    uint32_t value = 0;
    for (int i = 0; i < size; ++i)
        value |= uint32_t(run.machine->port_in(uint16_t(port + i))) << (8 * i);
    if (run.counts != nullptr)
        run.counts->port_accesses += uint64_t(size);
    return value;
}

void on_out(uc_engine*, uint32_t port, int size, uint32_t value, void* user)
{
    Run& run = *static_cast<Run*>(user);
    for (int i = 0; i < size; ++i)
        run.machine->port_out(uint16_t(port + i), uint8_t(value >> (8 * i)));
    if (run.counts != nullptr)
        run.counts->port_accesses += uint64_t(size);
}

uint64_t on_video_read(uc_engine*, uint64_t offset, unsigned size, void* user)
{
    Run& run = *static_cast<Run*>(user);
    uint64_t value = 0;
    for (unsigned i = 0; i < size; ++i)
        value |= uint64_t(run.machine->video_read(uint16_t(offset + i))) << (8 * i);
    if (run.counts != nullptr)
        run.counts->video_accesses += size;
    return value;
}

void on_video_write(uc_engine*, uint64_t offset, unsigned size, uint64_t value, void* user)
{
    Run& run = *static_cast<Run*>(user);
    for (unsigned i = 0; i < size; ++i)
        run.machine->video_write(uint16_t(offset + i), uint8_t(value >> (8 * i)));
    if (run.counts != nullptr)
        run.counts->video_accesses += size;
}

// The instruction at `at` when the processor lacks it: its bytes ("66", "0F B6"), else "".
// An 8086 (or 80186) has no 0Fh escape (0Fh is POP CS there), none of 60h-6Fh (the 80186's
// PUSHA, BOUND, PUSH and IMUL with immediates, INS, OUTS; the 386's FS, GS and size
// prefixes), and no shift by an immediate count, ENTER or LEAVE. A 286 lacks the 386's four
// prefixes, ARPL in real mode, and every 0Fh instruction but its system ones (0F 00-03, 05, 06).
std::string lacking(pc::Machine& machine, uint32_t at, pc::Processor processor)
{
    uint8_t code = machine.read_linear(at);
    for (int prefixes = 0; prefixes < 4 && (code == 0xF0 || code == 0xF2 || code == 0xF3 || code == 0x26 ||
                                             code == 0x2E || code == 0x36 || code == 0x3E);
         ++prefixes)
        code = machine.read_linear(++at);
    uint8_t next = machine.read_linear(at + 1);
    bool lacks;
    if (processor == pc::Processor::I8086)
        lacks = code == 0x0F || (code >= 0x60 && code <= 0x6F) || code == 0xC0 || code == 0xC1 || code == 0xC8 ||
                code == 0xC9;
    else
        lacks = (code >= 0x63 && code <= 0x67) || (code == 0x0F && !(next <= 0x03 || next == 0x05 || next == 0x06));
    if (!lacks)
        return "";
    char text[16];
    if (code == 0x0F)
        std::snprintf(text, sizeof text, "0F %02X", next);
    else
        std::snprintf(text, sizeof text, "%02X", code);
    return text;
}

// Every instruction: its time on the old machine, the watch for a program that runs away, the
// counts when asked for, and on an 8086 or 286 what that processor would do differently.
void on_instruction(uc_engine* uc, uint64_t address, uint32_t, void* user)
{
    Run& run = *static_cast<Run*>(user);
    run.machine->bus_ps += pc::INSTRUCTION_PS;
    if (++run.since_progress > MOST_WITHOUT_PROGRESS) {
        run.ran_away = "50 million instructions without a call to DOS, the BIOS or the mouse, now at " + where(uc);
        uc_emu_stop(uc);
        return;
    }
    if (run.counts != nullptr && run.counts->count_instructions) {
        ++run.counts->instructions;
        uint64_t offset = address - uint64_t(pc::PROGRAM_SEGMENT) * PARAGRAPH;
        if (run.counts->per_offset != nullptr && offset < 0x10000)
            ++run.counts->per_offset[offset];
    }
    pc::Processor processor = run.machine->processor;
    if (processor == pc::Processor::I386)
        return;
    // The FLAGS word the last instruction pushed, as this processor pushes it: an 8086 keeps
    // bits 12-15 set, a 286 in real mode keeps them clear.
    if (run.pushed_flags) {
        uint32_t top = linear(read16(uc, UC_X86_REG_SS), read16(uc, UC_X86_REG_SP));
        uint8_t high = run.machine->read_linear(top + 1);
        run.machine->write_linear(top + 1, processor == pc::Processor::I8086 ? uint8_t(high | 0xF0) : uint8_t(high & 0x0F));
        run.pushed_flags = false;
    }
    std::string missing = lacking(*run.machine, uint32_t(address), processor);
    if (!missing.empty()) {
        run.ran_away = "an instruction the " + std::string(processor == pc::Processor::I8086 ? "8086" : "80286") +
                       " lacks, " + missing + ", at " + where(uc);
        uc_emu_stop(uc);
        return;
    }
    run.pushed_flags = run.machine->read_linear(uint32_t(address)) == 0x9C;   // PUSHF
}

int refuse(char* message, size_t size, int code, const std::string& text)
{
    std::snprintf(message, size, "%s", text.c_str());
    return code;
}

}  // namespace

extern "C" int vrateset_run_com(pc::Machine* machine, const pc::LoadedProgram* program, host::ComCounts* counts,
                                char* message, size_t message_size)
{
    using namespace host;
    Run run;
    run.machine = machine;
    run.counts = counts;
    uc_engine* uc = nullptr;
    if (uc_open(UC_ARCH_X86, UC_MODE_16, &uc) != UC_ERR_OK)
        return refuse(message, message_size, EXIT_HOST_ERROR, "the CPU emulator could not start");
    run.uc = uc;
    uint8_t* memory = machine->memory.get();
    uc_hook hook;
    bool ready = uc_mem_map_ptr(uc, 0, VIDEO_WINDOW, UC_PROT_ALL, memory) == UC_ERR_OK &&
                 uc_mmio_map(uc, VIDEO_WINDOW, VIDEO_WINDOW_SIZE, on_video_read, &run, on_video_write, &run) == UC_ERR_OK &&
                 uc_mem_map_ptr(uc, TEXT_WINDOW, ROM_START - TEXT_WINDOW, UC_PROT_ALL, memory + TEXT_WINDOW) == UC_ERR_OK &&
                 uc_mem_map_ptr(uc, ROM_START, MEMORY_SIZE - ROM_START, UC_PROT_READ | UC_PROT_EXEC, memory + ROM_START) == UC_ERR_OK &&
                 uc_hook_add(uc, &hook, UC_HOOK_INTR, reinterpret_cast<void*>(on_interrupt), &run, 1, 0) == UC_ERR_OK &&
                 uc_hook_add(uc, &hook, UC_HOOK_INSN, reinterpret_cast<void*>(on_in), &run, 1, 0, UC_X86_INS_IN) ==
                     UC_ERR_OK &&
                 uc_hook_add(uc, &hook, UC_HOOK_INSN, reinterpret_cast<void*>(on_out), &run, 1, 0, UC_X86_INS_OUT) ==
                     UC_ERR_OK;
    if (ready)
        ready = uc_hook_add(uc, &hook, UC_HOOK_CODE, reinterpret_cast<void*>(on_instruction), &run, 1, 0) == UC_ERR_OK;
    if (!ready) {
        uc_close(uc);
        return refuse(message, message_size, EXIT_HOST_ERROR, "the CPU emulator could not take the machine's memory");
    }

    // As DOS starts a .COM: every segment register at the PSP, SP where the loader put it,
    // interrupts enabled.
    for (int reg : {UC_X86_REG_CS, UC_X86_REG_DS, UC_X86_REG_ES, UC_X86_REG_SS})
        write16(uc, reg, program->psp);
    write16(uc, UC_X86_REG_SP, program->sp);
    write16(uc, UC_X86_REG_IP, COM_START);
    uint64_t flags = CPU_FLAGS_ALWAYS_SET | CPU_INTERRUPT_FLAG;
    uc_reg_write(uc, UC_X86_REG_EFLAGS, &flags);

    uint64_t begin = linear(read16(uc, UC_X86_REG_CS), read16(uc, UC_X86_REG_IP));
    uc_err error = uc_emu_start(uc, begin, 0xFFFFFFFF, 0, 0);   // until the program ends or a hook stops it
    if (run.ran_away.empty())
        run.ran_away = error != UC_ERR_OK ? std::string(uc_strerror(error)) + " at " + where(uc) : "its end at " + where(uc);
    uc_close(uc);
    return refuse(message, message_size, EXIT_PROGRAM_RAN_AWAY,
                  "the DOS program ran away (" + run.ran_away + "); the chip's registers were not kept");
}
