// The command line: any one or two arguments on any chip. The exit code is one of 0, 1, 2, 3;
// the chip's registers change only with exit code 2, and then only bits 4-7 of register 0x52
// and the second refresh register (the lock registers 0x38 and 0x39 are written on every run).
//   input: registers 30, 2e, 2f, 52 and the second register's byte (5 bytes), then the first
//   argument, and after a NUL the second
#include <string>
#include <vector>

#include "fuzz/harness.h"
#include "host/launcher.h"
#include "pc_facts/memory.h"
#include "pc_facts/ports.h"
#include "pc_facts/q7_chip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 5)
        return 0;
    pc::RegisterImage chip{};
    chip[Q7_CHIP_ID] = data[0];
    chip[Q7_DEVICE_ID] = data[1];
    chip[Q7_REVISION] = data[2];
    chip[Q7_REFRESH_LOW] = data[3];
    chip[Q7_REFRESH_HIGH] = chip[Q7_REFRESH_HIGH_OLD] = data[4];
    std::string rest(reinterpret_cast<const char*>(data + 5), size - 5);
    std::vector<std::string> args;
    size_t nul = rest.find('\0');
    args.push_back(rest.substr(0, nul));
    if (nul != std::string::npos) {
        std::string second = rest.substr(nul + 1);
        if (second.find('\0') != std::string::npos)
            return 0;   // one or two arguments
        args.push_back(second);
    }

    // What DOS can pass: a command tail of at most 126 characters, ended by a CR, in which a
    // double quote only groups.
    for (const std::string& arg : args)
        if (arg.find_first_of("\"\r") != std::string::npos)
            return 0;
    if (host::command_tail(args).size() > COMMAND_TAIL_MAX)
        return 0;

    auto machine = fuzz::fresh_machine(chip, fuzz::fresh_drive());
    pc::RegisterImage before = machine->crtc.registers;
    fuzz::Outcome outcome = fuzz::run_program(*machine, args);
    fuzz::check(outcome.exit_code >= 0 && outcome.exit_code <= 3, "an exit code other than 0, 1, 2, 3");

    const pc::RegisterImage& after = machine->crtc.registers;
    uint8_t kind = q7_chip_kind(chip[Q7_CHIP_ID]);
    uint8_t high_register = q7_high_register(q7_has_device_id(kind) ? chip[Q7_DEVICE_ID] : 0);
    for (unsigned reg = 0; reg < 256; ++reg) {
        uint8_t changed = uint8_t(before[reg] ^ after[reg]);
        if (changed == 0 || reg == Q7_LOCK1 || reg == Q7_LOCK2)
            continue;
        fuzz::check(outcome.exit_code == 2, "a register changed without a new rate set");
        if (reg == Q7_REFRESH_LOW)
            fuzz::check((changed & 0x0F) == 0, "the low nibble of register 0x52 changed");
        else
            fuzz::check(reg == high_register, "a register other than the refresh registers changed");
    }
    return 0;
}
