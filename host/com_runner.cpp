// The module vrateset-com.so: VRATESET.COM on an emulated 386 (the Unicorn CPU emulator, in
// real mode) over the emulated PC. Loaded only for --com runs.
#include "host/com_runner.h"

#include <unicorn/unicorn.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/command_line.h"
#include "platform/pc_services.h"

namespace {

const uint32_t VIDEO_WINDOW = 0xA0000, VIDEO_WINDOW_SIZE = 0x10000;
const uint32_t TEXT_WINDOW = 0xB0000, ROM = 0xC0000, MEMORY_TOP = 0x100000;
const uint64_t CHUNK = 50000000;   // instructions the CPU runs between looks at its progress
const uint64_t MOST_UNANSWERED = 100000;
const uint16_t COM_START = 0x100;
const uint16_t PSP_MEMORY_TOP = 0x02, PSP_ENVIRONMENT = 0x2C, PSP_FCB1 = 0x5C, PSP_FCB2 = 0x6C,
               PSP_TAIL_LENGTH = 0x80, PSP_TAIL = 0x81;
const uint8_t DIVIDE_ERROR = 0x00;
// The arithmetic flags a service returns (CF PF AF ZF SF OF); the rest stay the program's.
const uint32_t STATUS_FLAGS = 0x08D5;

struct Run {
    pc::Machine* machine = nullptr;
    uc_engine* uc = nullptr;
    host::ComCounts* counts = nullptr;
    uint64_t progress = 0;   // calls a service answered so far: a program that makes none runs away
    uint64_t unanswered = 0;  // interrupts nothing answered since the last that a service did
    std::string ran_away;    // why the run was stopped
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
        ++run.progress;   // work done by a service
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
    flags = (flags & ~uint64_t(STATUS_FLAGS)) | (regs.flags & STATUS_FLAGS);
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
        value |= uint64_t(run.machine->vga.read_memory(uint16_t(offset + i))) << (8 * i);
    if (run.counts != nullptr)
        run.counts->video_accesses += size;
    return value;
}

void on_video_write(uc_engine*, uint64_t offset, unsigned size, uint64_t value, void* user)
{
    Run& run = *static_cast<Run*>(user);
    for (unsigned i = 0; i < size; ++i)
        run.machine->vga.write_memory(uint16_t(offset + i), uint8_t(value >> (8 * i)));
    if (run.counts != nullptr)
        run.counts->video_accesses += size;
}

void on_instruction(uc_engine*, uint64_t address, uint32_t, void* user)
{
    host::ComCounts& counts = *static_cast<Run*>(user)->counts;
    ++counts.instructions;
    uint64_t offset = address - uint64_t(host::COM_PSP_SEGMENT) * 16;
    if (counts.per_offset != nullptr && offset < 0x10000)
        ++counts.per_offset[offset];
}

void put(pc::Machine& machine, uint16_t segment, uint16_t offset, const void* bytes, size_t size)
{
    const uint8_t* from = static_cast<const uint8_t*>(bytes);
    for (size_t i = 0; i < size; ++i)
        machine.write_memory(segment, uint16_t(offset + i), from[i]);
}

void put16(pc::Machine& machine, uint16_t segment, uint16_t offset, uint16_t value)
{
    uint8_t bytes[2] = {uint8_t(value), uint8_t(value >> 8)};
    put(machine, segment, offset, bytes, 2);
}

// The environment block and the PSP, as DOS builds them for the program it loads.
void build_program_segment_prefix(pc::Machine& machine, uint16_t memory_end, const char* program_path,
                                  const std::string& tail)
{
    const uint16_t env = host::COM_ENVIRONMENT_SEGMENT, psp = host::COM_PSP_SEGMENT;
    static const char strings[] = "COMSPEC=C:\\COMMAND.COM\0PATH=C:\\DOS;C:\\\0";   // and the empty string
    put(machine, env, 0, strings, sizeof strings);
    uint16_t at = sizeof strings;
    put16(machine, env, at, 1);   // one string follows: the program's path
    put(machine, env, uint16_t(at + 2), program_path, std::strlen(program_path) + 1);

    for (uint16_t i = 0; i < 0x100; ++i)
        machine.write_memory(psp, i, 0);
    const uint8_t terminate[] = {0xCD, INT_TERMINATE};   // INT 20h at PSP:0000, where a RET lands
    put(machine, psp, 0, terminate, sizeof terminate);
    put16(machine, psp, PSP_MEMORY_TOP, memory_end);
    put16(machine, psp, PSP_ENVIRONMENT, env);
    for (uint16_t fcb : {PSP_FCB1, PSP_FCB2})
        put(machine, psp, uint16_t(fcb + 1), "           ", 11);   // unopened FCBs: blank names
    machine.write_memory(psp, PSP_TAIL_LENGTH, uint8_t(tail.size()));
    put(machine, psp, PSP_TAIL, tail.data(), tail.size());
    machine.write_memory(psp, uint16_t(PSP_TAIL + tail.size()), '\r');
}

int refuse(char* message, size_t size, int code, const std::string& text)
{
    std::snprintf(message, size, "%s", text.c_str());
    return code;
}

}  // namespace

extern "C" int vrateset_run_com(pc::Machine* machine, const uint8_t* image, size_t size, const char* program_path,
                                const char* tail_text, host::ComCounts* counts, char* message, size_t message_size)
{
    using namespace host;
    const size_t MOST = 0x10000 - COM_START - 2;   // the image, and a word of stack at the top (COM_MOST_BYTES)
    std::string tail = std::string(tail_text).substr(0, COMMAND_TAIL_MAX);
    if (size == 0 || size > MOST)
        return refuse(message, message_size, EXIT_HOST_ERROR,
                      "the .COM file holds " + std::to_string(size) + " bytes; DOS loads 1 to " + std::to_string(MOST));

    // DOS gives the program the largest block of memory there is. A machine with little free
    // memory (for the program's buffer) is modelled by ending conventional memory sooner, when
    // the image says what it needs for itself: "VR", the end of its data, its stack.
    uint32_t end = COM_MEMORY_END;
    if (size >= 8 && image[2] == 'V' && image[3] == 'R') {
        uint32_t needs = uint32_t(image[4] | image[5] << 8) + uint32_t(image[6] | image[7] << 8);
        uint32_t wanted = COM_PSP_SEGMENT + (needs + machine->free_memory + 15) / 16;
        end = wanted < end ? wanted : end;
    }
    uint16_t memory_end = uint16_t(end);
    machine->dos.set_memory(COM_ENVIRONMENT_SEGMENT, memory_end);
    machine->dos.give_block(COM_ENVIRONMENT_SEGMENT, uint16_t(COM_PSP_SEGMENT - COM_ENVIRONMENT_SEGMENT));
    machine->dos.give_block(COM_PSP_SEGMENT, uint16_t(memory_end - COM_PSP_SEGMENT));
    build_program_segment_prefix(*machine, memory_end, program_path, tail);
    put(*machine, COM_PSP_SEGMENT, COM_START, image, size);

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
                 uc_mem_map_ptr(uc, TEXT_WINDOW, ROM - TEXT_WINDOW, UC_PROT_ALL, memory + TEXT_WINDOW) == UC_ERR_OK &&
                 uc_mem_map_ptr(uc, ROM, MEMORY_TOP - ROM, UC_PROT_READ | UC_PROT_EXEC, memory + ROM) == UC_ERR_OK &&
                 uc_hook_add(uc, &hook, UC_HOOK_INTR, reinterpret_cast<void*>(on_interrupt), &run, 1, 0) == UC_ERR_OK &&
                 uc_hook_add(uc, &hook, UC_HOOK_INSN, reinterpret_cast<void*>(on_in), &run, 1, 0, UC_X86_INS_IN) ==
                     UC_ERR_OK &&
                 uc_hook_add(uc, &hook, UC_HOOK_INSN, reinterpret_cast<void*>(on_out), &run, 1, 0, UC_X86_INS_OUT) ==
                     UC_ERR_OK;
    if (ready && counts != nullptr && counts->count_instructions)
        ready = uc_hook_add(uc, &hook, UC_HOOK_CODE, reinterpret_cast<void*>(on_instruction), &run, 1, 0) == UC_ERR_OK;
    if (!ready) {
        uc_close(uc);
        return refuse(message, message_size, EXIT_HOST_ERROR, "the CPU emulator could not take the machine's memory");
    }

    // As DOS starts a .COM: every segment register at the PSP, SP at the block's top with a
    // zero word on it (a RET goes to PSP:0000), interrupts enabled.
    uint32_t block_bytes = uint32_t(memory_end - COM_PSP_SEGMENT) * 16;
    uint16_t sp = block_bytes >= 0x10000 ? 0xFFFE : uint16_t(block_bytes - 2);
    put16(*machine, COM_PSP_SEGMENT, sp, 0);
    for (int reg : {UC_X86_REG_CS, UC_X86_REG_DS, UC_X86_REG_ES, UC_X86_REG_SS})
        write16(uc, reg, COM_PSP_SEGMENT);
    write16(uc, UC_X86_REG_SP, sp);
    write16(uc, UC_X86_REG_IP, COM_START);
    uint64_t flags = 0x0202;
    uc_reg_write(uc, UC_X86_REG_EFLAGS, &flags);

    while (true) {
        uint64_t before = run.progress;
        uint64_t begin = uint64_t(read16(uc, UC_X86_REG_CS)) * 16 + read16(uc, UC_X86_REG_IP);
        uc_err error = uc_emu_start(uc, begin, 0xFFFFFFFF, 0, CHUNK);
        if (!run.ran_away.empty())
            break;
        if (error != UC_ERR_OK) {
            run.ran_away = std::string(uc_strerror(error)) + " at " + where(uc);
            break;
        }
        if (run.progress == before) {
            run.ran_away = "50 million instructions without a call to DOS, the BIOS or the mouse, now at " + where(uc);
            break;
        }
    }
    uc_close(uc);
    return refuse(message, message_size, EXIT_PROGRAM_RAN_AWAY,
                  "the DOS program ran away (" + run.ran_away + "); the chip's registers were not kept");
}
