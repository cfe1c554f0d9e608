#include "pc/program_loader.h"

#include "pc/machine.h"
#include "pc_facts/memory.h"
#include "pc_facts/services.h"

namespace pc {

namespace {

void put(Machine& machine, uint16_t segment, uint16_t offset, const void* bytes, size_t size)
{
    const uint8_t* from = static_cast<const uint8_t*>(bytes);
    for (size_t i = 0; i < size; ++i)
        machine.write_memory(segment, uint16_t(offset + i), from[i]);
}

void put16(Machine& machine, uint16_t segment, uint16_t offset, uint16_t value)
{
    uint8_t bytes[2] = {uint8_t(value), uint8_t(value >> 8)};
    put(machine, segment, offset, bytes, 2);
}

// The environment block, and after it (DOS 3.0 and later) a count word and the program's path.
void build_environment(Machine& machine, const std::string& program_path)
{
    static const char strings[] = "COMSPEC=C:\\COMMAND.COM\0PATH=C:\\DOS;C:\\\0";   // and the empty string
    put(machine, ENVIRONMENT_SEGMENT, 0, strings, sizeof strings);
    uint16_t at = sizeof strings;
    if (!machine.dos.gives_program_path())
        return;
    put16(machine, ENVIRONMENT_SEGMENT, at, 1);   // one string follows
    std::string path = program_path.substr(0, DOS_PATH_SIZE - 1);
    put(machine, ENVIRONMENT_SEGMENT, uint16_t(at + 2), path.c_str(), path.size() + 1);
}

void build_program_segment_prefix(Machine& machine, uint16_t memory_end, const std::string& tail)
{
    const uint16_t psp = PROGRAM_SEGMENT;
    for (uint16_t i = 0; i < PSP_SIZE; ++i)
        machine.write_memory(psp, i, 0);
    const uint8_t terminate[] = {0xCD, INT_TERMINATE};   // INT 20h at PSP:0000, where a RET lands
    put(machine, psp, 0, terminate, sizeof terminate);
    put16(machine, psp, PSP_MEMORY_TOP, memory_end);
    put16(machine, psp, PSP_ENVIRONMENT, ENVIRONMENT_SEGMENT);
    for (uint16_t fcb : {PSP_FCB1, PSP_FCB2})
        put(machine, psp, uint16_t(fcb + 1), "           ", 11);   // unopened FCBs: blank names
    machine.write_memory(psp, PSP_TAIL_LENGTH, uint8_t(tail.size()));
    put(machine, psp, PSP_TAIL, tail.data(), tail.size());
    machine.write_memory(psp, uint16_t(PSP_TAIL + tail.size()), '\r');
}

}  // namespace

bool load_program(Machine& machine, const std::string& program_path, const std::string& full_tail, const uint8_t* image,
                  size_t size, LoadedProgram& loaded, std::string& error)
{
    const std::string tail = full_tail.substr(0, COMMAND_TAIL_MAX);
    uint32_t end = PROGRAM_SEGMENT + machine.free_memory / PARAGRAPH;
    loaded = LoadedProgram{};
    loaded.psp = PROGRAM_SEGMENT;
    loaded.memory_end = uint16_t(end < CONVENTIONAL_END_SEGMENT ? end : CONVENTIONAL_END_SEGMENT);
    if (image != nullptr && (size == 0 || size > COM_MOST_BYTES || PSP_SIZE + size + 2 > loaded.block_bytes())) {
        error = size == 0 || size > COM_MOST_BYTES
                    ? "the .COM file holds " + std::to_string(size) + " bytes; DOS loads 1 to " +
                          std::to_string(COM_MOST_BYTES)
                    : "Program too big to fit in memory";   // COMMAND.COM's words
        return false;
    }
    machine.dos.memory.set(ENVIRONMENT_SEGMENT, loaded.memory_end);
    machine.dos.memory.give(ENVIRONMENT_SEGMENT, uint16_t(PROGRAM_SEGMENT - ENVIRONMENT_SEGMENT));
    machine.dos.memory.give(PROGRAM_SEGMENT, uint16_t(loaded.memory_end - PROGRAM_SEGMENT));
    build_environment(machine, program_path);
    build_program_segment_prefix(machine, loaded.memory_end, tail);
    machine.program = loaded;
    if (image == nullptr)
        return true;

    put(machine, PROGRAM_SEGMENT, COM_START, image, size);
    // As DOS starts a .COM: SP at the top of its segment (or of its block, when that is
    // smaller), a zero word on the stack so that a RET goes to PSP:0000.
    uint32_t bytes = loaded.block_bytes();
    loaded.sp = bytes >= 0x10000 ? 0xFFFE : uint16_t(bytes - 2);
    put16(machine, PROGRAM_SEGMENT, loaded.sp, 0);
    machine.program = loaded;
    return true;
}

}  // namespace pc
