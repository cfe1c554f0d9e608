// The Q7 chip's refresh settings as its makers documented them: the identification registers
// that tell its family, the refresh word in registers 52h and 41h (5Bh on the oldest chips),
// each resolution's 3-bit field in that word, and the rate each family's codes stand for.
// Register indexes and the unlock values are in ports.h.
#ifndef PC_FACTS_Q7_CHIP_H
#define PC_FACTS_Q7_CHIP_H

#include <stdint.h>

// --- identification: register 30h, then 2Eh (device) on E chips, 2Fh (revision) on 11h ---
const int16_t Q7_NO_FAMILY = -1;            // not a Q7 chip this program supports
const uint8_t Q7_CHIP_MASK = 0xF0;          // register 30h: only the upper nibble tells

inline uint8_t q7_chip_kind(uint8_t chip_id)   // C0h, D0h or E0h on a Q7 chip
{
    return uint8_t(chip_id & Q7_CHIP_MASK);
}
inline bool q7_supported(uint8_t kind)
{
    return kind == 0xC0 || kind == 0xD0 || kind == 0xE0;
}
inline bool q7_has_device_id(uint8_t kind)      // only E chips have register 2Eh
{
    return kind == 0xE0;
}
inline bool q7_has_revision(uint8_t device)     // device 11h: the revision tells family 1
{
    return device == 0x11;
}
// The register that holds the refresh word's high byte: 5Bh below device 10h, else 41h.
inline uint8_t q7_high_register(uint8_t device)
{
    return device < 0x10 ? 0x5B : 0x41;
}
// The family 0 to 4, from the device byte (0 on chips without one) and the revision byte.
inline int16_t q7_family(uint8_t device, uint8_t revision)
{
    if (device == 0x11)
        return (revision & 0x40) != 0 || revision == 0x80 ? 1 : 0;
    if (device == 0x12)
        return 2;
    if (device == 0x14)
        return 3;
    return device >= 0x31 && device <= 0x40 ? 4 : 0;
}
// Chips that drive 1600x1200 at 60 Hz rather than interlaced: D chips, devices B0h and F0h.
inline bool q7_1600_at_60_hz(uint8_t kind, uint8_t device)
{
    return kind == 0xD0 || device == 0xB0 || device == 0xF0;
}

// --- the refresh word: register 52h is its low byte, the high register its high byte ---
const uint16_t Q7_REFRESH_CARRIED = 0x000F;     // register 52h's low nibble: no field, kept as it is
const uint16_t Q7_FIELDS = 4;                    // 640x480, 800x600, 1024x768, 1280x1024
const uint16_t Q7_FIELD_CODES = 8;               // a field holds a code 0 to 7
inline constexpr uint8_t Q7_FIELD_SHIFT[Q7_FIELDS] = {4, 7, 10, 13};   // bits 4-6, 7-9, 10-12, 13-15
inline constexpr uint16_t Q7_FIELD_WIDTH[Q7_FIELDS] = {640, 800, 1024, 1280};
inline constexpr uint16_t Q7_FIELD_HEIGHT[Q7_FIELDS] = {480, 600, 768, 1024};

inline uint16_t q7_field_code(uint16_t word, uint16_t field)
{
    return uint16_t((word >> Q7_FIELD_SHIFT[field]) & (Q7_FIELD_CODES - 1));
}

// --- what a code stands for: a rate index of the family's label set ---
const uint16_t Q7_RATES = 6;                     // rate indexes 0 to 5
const uint16_t Q7_INTERLACED = 5;                // "Int.": interlaced, in every family
const int8_t Q7_NO_RATE = -1;                    // a code the family does not list
// The families' three tables: family 0; family 1; families 2, 3 and 4.
inline uint16_t q7_family_group(int16_t family)
{
    return family <= 0 ? 0 : (family == 1 ? 1 : 2);
}
// [family group][code][field] -> rate index
inline constexpr int8_t Q7_RATE_OF_CODE[3][Q7_FIELD_CODES][Q7_FIELDS] = {
    {{1, 0, 5, 5}, {3, 1, 5, 5}, {4, 3, 1, 5}, {4, 4, 2, 5}, {4, 4, 4, 1}, {4, 4, 4, 3}, {4, 4, 4, 4}, {4, 4, 4, 4}},
    {{0, -1, 5, 5}, {2, 0, 5, 5}, {3, 2, 0, 5}, {4, 3, 1, 5}, {4, 4, 3, 0}, {4, -1, 4, 2}, {4, -1, -1, 3}, {4, -1, -1, -1}},
    {{-1, 5, 5, 5}, {0, 0, 0, 0}, {2, 2, 1, 2}, {3, 3, 3, 3}, {4, 4, 4, 4}, {-1, -1, -1, -1}, {-1, -1, -1, -1},
     {-1, -1, -1, -1}},
};
// The vertical rate each rate index stands for, in Hz: family 0's labels, then those of
// families 1 to 4; the interlaced one counts fields.
inline constexpr uint8_t Q7_RATE_HZ[2][Q7_RATES] = {{56, 60, 70, 72, 75, 87}, {60, 70, 72, 75, 85, 87}};
inline uint8_t q7_rate_hz(int16_t family, uint16_t rate)
{
    return Q7_RATE_HZ[family <= 0 ? 0 : 1][rate];
}

#endif
