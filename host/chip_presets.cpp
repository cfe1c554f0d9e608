/*
 * Named power-on register sets for the emulated chip, and the parser that turns a --chip value
 * into a register image. `parse_chip_spec` first compares the whole value with each preset name
 * and only then reads it as a hex register list. A value with no '=' that names no preset is
 * refused. Presets and user lists go through the same `parse_register_list`.
 */
#include "host/chip_presets.h"

#include "host/messages.h"
#include "host/register_file.h"

namespace host {

// Identification registers: 0x30 upper nibble (chip), 0x2E (device), 0x2F (revision).
// Each preset also carries power-on refresh registers 0x52 and 0x5B or 0x41.
const std::vector<ChipPreset>& chip_presets()
{
    // A function-local static is built once, on the first call, so the returned reference stays
    // valid for the life of the process. `default_chip_preset` returns "family1", which must stay
    // one of these names.
    static const std::vector<ChipPreset> presets = {
        {"family1", "family 1: 30=e1, device 11, revision with bit 6; high byte in 41",
         "30=e1,2e=11,2f=40,52=27,41=85"},
        {"family1-rev80", "family 1: device 11, revision exactly 80",
         "30=e1,2e=11,2f=80,52=27,41=85"},
        {"family2", "family 2: device 12; 800x600 offers interlaced", "30=e1,2e=12,52=23,41=6d"},
        {"family3", "family 3: device 14; family 1's offers, newer codes", "30=e1,2e=14,52=23,41=6d"},
        {"family4", "family 4: device 31..40 (here 35)", "30=e1,2e=35,2f=02,52=23,41=6d"},
        {"family0-c0", "family 0: chip c0, no device byte; high byte in 5b", "30=c7,52=15,5b=0b"},
        {"family0-d0", "family 0: chip d0, no device byte; 1600x1200 at rate 1 instead of 5",
         "30=d2,52=15,5b=0b"},
        {"family0-e0-old", "family 0: chip e0, device below 10; high byte in 5b",
         "30=e1,2e=0f,52=15,5b=0b"},
        {"family0-e0-rev", "family 0: device 11 with an unrecognised revision; high byte in 41",
         "30=e1,2e=11,2f=01,52=15,41=0b"},
        {"family0-e0-b0", "family 0: device b0; 1600x1200 at rate 1 instead of 5",
         "30=e1,2e=b0,52=15,41=0b"},
        {"family0-e0-f0", "family 0: device f0; 1600x1200 at rate 1 instead of 5",
         "30=e1,2e=f0,52=15,41=0b"},
        {"family0-e0-other", "family 0: an unrecognised device from 10 up (here 13)",
         "30=e1,2e=13,52=15,41=0b"},
        {"no-q7", "no supported chip: 30 upper nibble other than c, d, e", "30=b0"},
    };
    return presets;
}

const char* default_chip_preset()
{
    return "family1";
}

bool parse_chip_spec(const std::string& spec, pc::RegisterImage& image, std::string& error)
{
    for (const ChipPreset& preset : chip_presets()) {
        if (spec == preset.name) {
            // A preset's own register string decides the result. Its parse error text is dropped,
            // and `error` is left untouched.
            std::string ignored;
            return host::parse_register_list(preset.registers, image, ignored);
        }
    }
    // Without an '=' the value can be no register list, so the message names both forms that are
    // accepted.
    if (spec.find('=') == std::string::npos) {
        error = "unknown chip " + quote(spec) + " (a preset name or XX=YY,... in hex; see --help)";
        return false;
    }
    if (!host::parse_register_list(spec, image, error)) {
        // The register parser's own message is kept behind a prefix naming the option.
        error = "bad --chip value: " + error;
        return false;
    }
    return true;
}

}  // namespace host
