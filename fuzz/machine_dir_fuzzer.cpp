// The machine directory's state files with any content: a clean error (one printable line) or
// a valid machine whose state can be kept and read back.
//   input: a flag byte (bit 0: there is a power-on file), the length of DIR/chip's contents
//   (2 bytes), those contents, then DIR/power-on's
#include <sys/stat.h>

#include <string>

#include "fuzz/harness.h"
#include "host/machine_dir.h"
#include "tests/support/files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    bool power_on = data[0] & 1;
    size_t chip_length = data[1] | data[2] << 8;
    if (size < 3 + chip_length)
        return 0;
    std::string chip(reinterpret_cast<const char*>(data + 3), chip_length);
    std::string power(reinterpret_cast<const char*>(data + 3 + chip_length), size - 3 - chip_length);

    std::string dir = fuzz::fresh_drive();
    mkdir((dir + "/C").c_str(), 0755);
    write_text_file(dir + "/chip", chip);
    if (power_on)
        write_text_file(dir + "/power-on", power);

    auto machine = fuzz::fresh_machine(pc::RegisterImage{}, dir + "/C");
    std::string error;
    {
        host::MachineDir machine_dir;
        if (!machine_dir.open(dir, std::nullopt, *machine, error)) {
            fuzz::check(!error.empty(), "a failure without a message");
            for (unsigned char c : error)
                fuzz::check(c >= 0x20 && c < 0x7F, "a message with a byte that is not printable (or a second line)");
            return 0;
        }
        // A valid machine: a change is kept and comes back as it was.
        machine->crtc.registers[0x52] ^= 0x10;
        pc::RegisterImage changed = machine->crtc.registers;
        fuzz::check(machine_dir.save(*machine, error), "the state of a valid machine could not be kept");
        machine->crtc.registers = pc::RegisterImage{};
        fuzz::check(machine_dir.reload(*machine, error), "a kept state could not be read back");
        fuzz::check(machine->crtc.registers == changed, "the state read back is not the state kept");
    }
    return 0;
}
