/*
 * Reads the monitor's EDID block through the VBE DDC service, checks its header and checksum, and
 * keeps the maker, year, name and range limits. monitor_takes and put_monitor_ranges use those
 * limits, so read_monitor_limits must run first. When no valid range descriptor is found, known
 * stays false and monitor_takes accepts every rate.
 */
#include "vratetst/monitor_limits.h"

#include "pc_facts/edid.h"
#include "pc_facts/services.h"
#include "platform/binding.h"
#include "platform/interrupts.h"
#include "vratetst/decimal.h"
#include "vratetst/test_mode.h"

bool decode_edid(const uint8_t* block, MonitorLimits* limits)
{
    limits->known = false;
    // A valid block's bytes sum to 0 modulo 256; the header is compared before the sum is judged.
    uint8_t sum = 0;
    for (uint16_t i = 0; i < EDID_BLOCK_BYTES; ++i)
        sum = uint8_t(sum + block[i]);
    for (uint16_t i = 0; i < sizeof EDID_HEADER; ++i)
        if (block[i] != EDID_HEADER[i])
            return false;
    if (sum != 0)
        return false;
    uint16_t maker = uint16_t(block[EDID_MAKER] << 8 | block[EDID_MAKER + 1]);
    // Three 5-bit letter codes, the last letter in the low bits, code 1 being 'A': 0x04 0x21
    // splits into 1, 1, 1 and gives "AAA".
    for (int16_t i = 2; i >= 0; --i, maker = uint16_t(maker >> 5))
        limits->maker[i] = char('A' - 1 + (maker & 0x1F));
    limits->maker[3] = '\0';
    limits->year = uint16_t(EDID_YEAR_BASE + block[EDID_YEAR]);
    limits->name[0] = '\0';
    for (uint16_t at = EDID_DESCRIPTORS; at < EDID_DESCRIPTORS + 4 * EDID_DESCRIPTOR_BYTES; at += EDID_DESCRIPTOR_BYTES) {
        const uint8_t* d = block + at;
        const uint8_t* data = d + EDID_DESCRIPTOR_DATA;
        if (d[0] != 0 || d[1] != 0)
            continue;   // a detailed timing
        if (d[EDID_DESCRIPTOR_TAG] == EDID_RANGE_LIMITS) {
            limits->min_hz = data[EDID_MIN_V_HZ];
            limits->max_hz = data[EDID_MAX_V_HZ];
            limits->min_khz = data[EDID_MIN_H_KHZ];
            limits->max_khz = data[EDID_MAX_H_KHZ];
            // Known needs nonzero minimums no larger than their maximums; a later range descriptor
            // replaces an earlier one's values.
            limits->known = limits->min_hz != 0 && limits->min_hz <= limits->max_hz && limits->min_khz != 0 &&
                            limits->min_khz <= limits->max_khz;
        } else if (d[EDID_DESCRIPTOR_TAG] == EDID_MONITOR_NAME) {
            uint16_t n = 0;
            // Copies printable bytes only, stopping at the first other byte or at the end of the
            // descriptor's data.
            for (; n < EDID_DESCRIPTOR_BYTES - EDID_DESCRIPTOR_DATA && data[n] >= ' ' && data[n] < 0x7F; ++n)
                limits->name[n] = char(data[n]);   // up to its line end (0Ah)
            limits->name[n] = '\0';
        }
    }
    return limits->known;
}

void read_monitor_limits(MonitorLimits* limits)
{
    limits->known = false;
    uint8_t block[EDID_BLOCK_BYTES] = {};
    CpuRegisters r = {};
    r.bx = VBE_DDC_CAPABILITIES;
    if (!vbe_call(VBE_DDC, &r, 0, 0) || (r.bx & VBE_DDC2) == 0)
        return;   // no VBE, no DDC, or a monitor that speaks none
    r = CpuRegisters{};
    r.bx = VBE_DDC_READ_EDID;   // CX 0: the first controller; DX 0: block 0
    if (vbe_call(VBE_DDC, &r, block, sizeof block))
        decode_edid(block, limits);   // else nothing answered
}

bool monitor_takes(const MonitorLimits* limits, uint32_t horizontal_hz, uint8_t hz)
{
    // Unknown limits accept any rate; the kHz limits are scaled to Hz for the horizontal
    // comparison, so 31 becomes 31000.
    return !limits->known || (horizontal_hz >= limits->min_khz * 1000ul && horizontal_hz <= limits->max_khz * 1000ul &&
                              hz >= limits->min_hz && hz <= limits->max_hz);
}

char* put_monitor_ranges(char* out, const MonitorLimits* limits)
{
    out = append(put_range(out, limits->min_khz, limits->max_khz, " kHz"), ", ");
    return put_range(out, limits->min_hz, limits->max_hz, " Hz");
}
