#include "pc/q7_refresh.h"

#include "pc_facts/ports.h"

namespace pc {

namespace {

const int NONE = -1;
const int INTERLACED = 5;   // the rate index "Int."

// [family group][field code][column] -> rate index: family 0; family 1; families 2, 3, 4.
const int RATE_OF_CODE[3][8][4] = {
    {{1, 0, 5, 5}, {3, 1, 5, 5}, {4, 3, 1, 5}, {4, 4, 2, 5}, {4, 4, 4, 1}, {4, 4, 4, 3}, {4, 4, 4, 4}, {4, 4, 4, 4}},
    {{0, NONE, 5, 5}, {2, 0, 5, 5}, {3, 2, 0, 5}, {4, 3, 1, 5}, {4, 4, 3, 0}, {4, NONE, 4, 2}, {4, NONE, NONE, 3},
     {4, NONE, NONE, NONE}},
    {{NONE, 5, 5, 5}, {0, 0, 0, 0}, {2, 2, 1, 2}, {3, 3, 3, 3}, {4, 4, 4, 4}, {NONE, NONE, NONE, NONE},
     {NONE, NONE, NONE, NONE}, {NONE, NONE, NONE, NONE}},
};
const double HZ_FAMILY0[5] = {56, 60, 70, 72, 75};
const double HZ_LATER[5] = {60, 70, 72, 75, 85};
const int FIELD_SHIFT[4] = {4, 7, 10, 13};

}  // namespace

RefreshTiming q7_refresh_timing(const RegisterImage& registers, int column)
{
    // The chip (register 30h, upper nibble C, D or E), its device (2Eh, on E chips) and
    // revision (2Fh): family 0 unless the device says otherwise.
    uint8_t chipset = registers[Q7_CHIP_ID] & 0xF0;
    uint8_t device = chipset == 0xE0 ? registers[Q7_DEVICE_ID] : 0;
    int family = 0;
    if (device == 0x11 && ((registers[Q7_REVISION] & 0x40) != 0 || registers[Q7_REVISION] == 0x80))
        family = 1;
    else if (device == 0x12)
        family = 2;
    else if (device == 0x14)
        family = 3;
    else if (device >= 0x31 && device <= 0x40)
        family = 4;
    uint8_t high = device < 0x10 ? registers[Q7_REFRESH_HIGH_OLD] : registers[Q7_REFRESH_HIGH];
    uint16_t word = uint16_t(registers[Q7_REFRESH_LOW] | high << 8);
    int code = (word >> FIELD_SHIFT[column & 3]) & 7;
    int group = family == 0 ? 0 : (family == 1 ? 1 : 2);
    int rate = RATE_OF_CODE[group][code][column & 3];
    RefreshTiming timing{0, false, rate != NONE};
    if (rate == NONE)
        rate = 0;   // the family's lowest rate
    if (rate == INTERLACED) {
        timing.hz = INTERLACED_FIELD_HZ;
        timing.interlaced = true;
    } else {
        timing.hz = family == 0 ? HZ_FAMILY0[rate] : HZ_LATER[rate];
    }
    return timing;
}

}  // namespace pc
