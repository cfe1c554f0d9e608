/*
 * Holds the built-in monitor presets and turns one into an EDID block. The block gets a header, a
 * packed maker code, the size, the established timings its frequency ranges allow, a detailed
 * timing looked up by its preferred mode, a range-limits descriptor, name and serial text, and
 * finally a checksum. Monitor serves either that block or an override, and judges a signal against
 * its preset's ranges. PRESETS is a plain array, so find_monitor_preset returns pointers into it
 * that stay valid for the whole run.
 */
#include "pc/monitor.h"

#include <cstring>
#include <iterator>

namespace pc {

namespace {

// Invented monitors, one maker's, from a VGA monitor of 1991 to a 21-inch one of 1999. A plain
// array, there before any machine is made (a machine's monitor starts as one of them).
const MonitorPreset PRESETS[] = {
    {"vga", "a VGA monitor: 31-32 kHz, 50-70 Hz; no DDC", 31, 32, 50, 70, false, false, "QXV VGA 14", "QXV", 0x0014,
     1991, 26, 20, 30, 640, 480, 60},
    {"svga15", "a 15-inch SVGA monitor: 30-38 kHz, 50-90 Hz", 30, 38, 50, 90, true, true, "QXV SVGA 15", "QXV",
     0x0015, 1994, 28, 21, 50, 800, 600, 60},
    {"crt17", "a 17-inch monitor: 30-70 kHz, 50-120 Hz", 30, 70, 50, 120, true, true, "QXV CRT 17", "QXV", 0x0017,
     1997, 32, 24, 110, 1024, 768, 75},
    {"crt21", "a 21-inch monitor: 30-96 kHz, 50-160 Hz", 30, 96, 50, 160, true, true, "QXV CRT 21", "QXV", 0x0021,
     1999, 40, 30, 230, 1280, 1024, 75},
    {"none", "a 17-inch monitor that answers nothing over DDC: 30-70 kHz, 50-120 Hz", 30, 70, 50, 120, true, false,
     "QXV CRT 17", "QXV", 0x0017, 1996, 32, 24, 110, 1024, 768, 75},
};

// The VESA timings the presets' detailed timings give.
struct DetailedTiming {
    uint16_t width, height, hz;
    uint16_t clock_10khz;
    uint16_t h_blank, h_front, h_sync;
    uint16_t v_blank, v_front, v_sync;
    uint8_t flags;   // separate sync, its polarities
};
const DetailedTiming TIMINGS[] = {
    {640, 480, 60, 2517, 160, 16, 96, 45, 10, 2, 0x18},
    {800, 600, 60, 4000, 256, 40, 128, 28, 1, 4, 0x1E},
    {1024, 768, 75, 7875, 288, 16, 96, 32, 1, 3, 0x1E},
    {1280, 1024, 75, 13500, 408, 16, 144, 42, 1, 3, 0x1E},
};

void put_detailed_timing(const MonitorPreset& preset, uint8_t* d)
{
    // When no entry matches the preferred mode, it falls back to the first timing, 640x480 at 60
    // Hz. With several matches, the last one wins.
    const DetailedTiming* t = &TIMINGS[0];
    for (const DetailedTiming& timing : TIMINGS)
        if (timing.width == preset.preferred_width && timing.height == preset.preferred_height &&
            timing.hz == preset.preferred_hz)
            t = &timing;
    // The size in millimetres: 32 cm by 24 cm gives 320 by 240, and their high bits make byte 14
    // equal 10h.
    uint16_t width_mm = uint16_t(preset.width_cm * 10), height_mm = uint16_t(preset.height_cm * 10);
    d[0] = uint8_t(t->clock_10khz);
    d[1] = uint8_t(t->clock_10khz >> 8);
    d[2] = uint8_t(t->width);
    d[3] = uint8_t(t->h_blank);
    // Each 12-bit field splits into a low byte and a high nibble. A width of 1024 with a blank of
    // 288 gives 00h, 20h and 41h.
    d[4] = uint8_t((t->width >> 8) << 4 | (t->h_blank >> 8));
    d[5] = uint8_t(t->height);
    d[6] = uint8_t(t->v_blank);
    d[7] = uint8_t((t->height >> 8) << 4 | (t->v_blank >> 8));
    d[8] = uint8_t(t->h_front);
    d[9] = uint8_t(t->h_sync);
    // Here the vertical front porch and sync keep their low four bits. Their upper bits, and the
    // horizontal porch and sync's upper two bits, are packed into byte 11.
    d[10] = uint8_t((t->v_front & 0x0F) << 4 | (t->v_sync & 0x0F));
    d[11] = uint8_t((t->h_front >> 8) << 6 | (t->h_sync >> 8) << 4 | (t->v_front >> 4) << 2 | (t->v_sync >> 4));
    d[12] = uint8_t(width_mm);
    d[13] = uint8_t(height_mm);
    d[14] = uint8_t((width_mm >> 8) << 4 | (height_mm >> 8));
    // Bytes 15 and 16 keep the zeros of the cleared block.
    d[17] = t->flags;
}

void put_text(EdidDescriptor& d, uint8_t tag, const char* text)
{
    d.tag = tag;
    size_t length = std::strlen(text);
    for (size_t i = 0; i < sizeof d.data; ++i)
        d.data[i] = i < length ? uint8_t(text[i]) : (i == length ? EDID_TEXT_END : EDID_TEXT_PAD);
}

}  // namespace

const std::vector<MonitorPreset>& monitor_presets()
{
    // Built once, on first call, from the array.
    static const std::vector<MonitorPreset> presets(std::begin(PRESETS), std::end(PRESETS));
    return presets;
}

const MonitorPreset* find_monitor_preset(const std::string& name)
{
    for (const MonitorPreset& preset : PRESETS)
        if (name == preset.name)
            return &preset;
    return nullptr;
}

const char* default_monitor_preset()
{
    return "crt17";
}

std::array<uint8_t, EDID_BLOCK_BYTES> build_edid(const MonitorPreset& preset)
{
    EdidBlock edid = {};
    std::memcpy(edid.header, EDID_HEADER, sizeof EDID_HEADER);
    uint16_t maker = 0;
    for (int i = 0; i < 3; ++i)
        maker = uint16_t(maker << 5 | ((preset.maker[i] - 'A' + 1) & 0x1F));
    edid.maker[0] = uint8_t(maker >> 8);
    edid.maker[1] = uint8_t(maker);
    edid.product = preset.product;
    edid.serial = 1;
    edid.week = 20;
    edid.year = uint8_t(preset.year - EDID_YEAR_BASE);
    edid.version = 1;
    edid.revision = 3;
    edid.video_input = 0x0E;                 // analogue; separate and composite sync, sync on green
    edid.width_cm = preset.width_cm;
    edid.height_cm = preset.height_cm;
    edid.gamma = 120;                        // 2.2
    edid.features = 0xEB;                    // power saving; RGB colour; the first timing preferred; GTF
    const uint8_t colour[10] = {0xEE, 0x91, 0xA3, 0x54, 0x4C, 0x99, 0x26, 0x0F, 0x50, 0x54};
    std::memcpy(edid.colour, colour, sizeof colour);
    // The established timings its ranges take.
    for (uint16_t i = 0; i < EDID_ESTABLISHED_TIMINGS; ++i) {
        const EstablishedTiming& t = EDID_ESTABLISHED[i];
        // For example, a timing of 315 tenths is 31.5 kHz. That is within a 31-32 kHz range, but a
        // vertical rate outside the preset's range still leaves it out.
        double khz = t.tenths_khz / 10.0;
        if (khz >= preset.min_khz && khz <= preset.max_khz && t.hz >= preset.min_hz && t.hz <= preset.max_hz)
            edid.established[i / 8] = uint8_t(edid.established[i / 8] | 0x80 >> (i % 8));
    }
    for (size_t i = 0; i < sizeof edid.standard / sizeof edid.standard[0]; ++i)
        edid.standard[i] = 0x0101;   // unused
    // Descriptor 0 is written as raw bytes, because a detailed timing uses the whole descriptor,
    // including the bytes that hold other descriptors' tag.
    put_detailed_timing(preset, reinterpret_cast<uint8_t*>(&edid.descriptors[0]));
    EdidDescriptor& range = edid.descriptors[1];
    range.tag = EDID_RANGE_LIMITS;
    range.data[EDID_MIN_V_HZ] = uint8_t(preset.min_hz);
    range.data[EDID_MAX_V_HZ] = uint8_t(preset.max_hz);
    range.data[EDID_MIN_H_KHZ] = uint8_t(preset.min_khz);
    range.data[EDID_MAX_H_KHZ] = uint8_t(preset.max_khz);
    // Stored in 10 MHz units, so 110 MHz becomes 11.
    range.data[EDID_MAX_PIXEL_CLOCK] = uint8_t(preset.max_pixel_clock_mhz / 10);
    range.data[6] = EDID_TEXT_END;           // no secondary timing formula
    for (int i = 7; i < 13; ++i)
        range.data[i] = EDID_TEXT_PAD;
    put_text(edid.descriptors[2], EDID_MONITOR_NAME, preset.model);
    put_text(edid.descriptors[3], EDID_SERIAL_TEXT, "0000001");
    uint8_t sum = 0;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&edid);
    // Every byte before the last is summed. Setting the checksum to the sum's negation makes those
    // bytes plus the checksum total 0 modulo 256.
    for (size_t i = 0; i + 1 < EDID_BLOCK_BYTES; ++i)
        sum = uint8_t(sum + bytes[i]);
    edid.checksum = uint8_t(-sum);
    std::array<uint8_t, EDID_BLOCK_BYTES> block;
    std::memcpy(block.data(), &edid, EDID_BLOCK_BYTES);
    return block;
}

std::vector<uint8_t> Monitor::edid() const
{
    // A non-empty override is returned as it is, whatever its length or checksum.
    if (!edid_override.empty())
        return edid_override;
    std::array<uint8_t, EDID_BLOCK_BYTES> block = build_edid(*preset);
    return std::vector<uint8_t>(block.begin(), block.end());
}

bool Monitor::takes(double khz, double hz) const
{
    // The bounds are inclusive: 31.5 kHz at 70 Hz falls within 31-32 kHz and 50-70 Hz.
    return khz >= preset->min_khz && khz <= preset->max_khz && hz >= preset->min_hz && hz <= preset->max_hz;
}

}  // namespace pc
