/*
 * Turns a CRT register image into refresh timing for one resolution column: the identification
 * registers pick the family, the refresh word's field code picks a rate index, and a code the
 * family does not list falls back to index 0.
 */
#include "pc/q7_refresh.h"

#include "pc_facts/ports.h"
#include "pc_facts/q7_chip.h"
#include "pc_facts/vesa_timing.h"

namespace pc {

RefreshTiming q7_refresh_timing(const RegisterImage& registers, int column)
{
    // The chip (register 30h), its device (2Eh, on E chips) and revision (2Fh).
    uint8_t kind = q7_chip_kind(registers[Q7_CHIP_ID]);
    uint8_t device = q7_has_device_id(kind) ? registers[Q7_DEVICE_ID] : 0;
    int16_t family = q7_family(device, registers[Q7_REVISION]);
    uint16_t word = uint16_t(registers[Q7_REFRESH_LOW] | registers[q7_high_register(device)] << 8);
    // Only the low two bits count, so a column of 4 would read field 0.
    uint16_t field = uint16_t(column & 3);
    int rate = Q7_RATE_OF_CODE[q7_family_group(family)][q7_field_code(word, field)][field];
    RefreshTiming timing{0, false, rate != Q7_NO_RATE, 0};
    if (rate == Q7_NO_RATE)
        rate = 0;   // the family's lowest rate
    timing.interlaced = rate == Q7_INTERLACED;
    timing.hz = q7_rate_hz(family, uint16_t(rate));
    timing.frame_lines = vesa_frame_lines(field, uint8_t(timing.hz), timing.interlaced);
    return timing;
}

}  // namespace pc
