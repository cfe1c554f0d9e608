// The emulated monitor's EDID, read back byte by byte as EDID 1.3 lays it out, and by the
// decoder VRATETST uses; the frequencies each preset takes.
#include <gtest/gtest.h>

#include <string>

#include "pc/monitor.h"
#include "vratetst/monitor_limits.h"

namespace {

struct PresetFacts {
    const char* name;
    const char* model;
    uint16_t product, year;
    uint8_t min_hz, max_hz, min_khz, max_khz;
    uint8_t established[3];   // bytes 35-37: the established timings its ranges take
};

// 720x400@70 and 640x480@60 are 31.5 kHz; svga15 adds up to 800x600@60 and 1024x768
// interlaced; crt17 all but 1280x1024@75 (80.0 kHz).
const PresetFacts PRESETS[] = {
    {"vga", "QXV VGA 14", 0x0014, 1991, 50, 70, 31, 32, {0xA0, 0x00, 0x00}},
    {"svga15", "QXV SVGA 15", 0x0015, 1994, 50, 90, 30, 38, {0xBF, 0x10, 0x00}},
    {"crt17", "QXV CRT 17", 0x0017, 1997, 50, 120, 30, 70, {0xFF, 0xFE, 0x80}},
    {"crt21", "QXV CRT 21", 0x0021, 1999, 50, 160, 30, 96, {0xFF, 0xFF, 0x80}},
    {"none", "QXV CRT 17", 0x0017, 1996, 50, 120, 30, 70, {0xFF, 0xFE, 0x80}},
};

// The 13 bytes of a text descriptor up to its line end.
std::string descriptor_text(const uint8_t* data)
{
    std::string text;
    for (int i = 0; i < 13 && data[i] != 0x0A; ++i)
        text += char(data[i]);
    return text;
}

}  // namespace

TEST(Edid, EachPresetsBlockDecodesToItsFacts)
{
    ASSERT_EQ(pc::monitor_presets().size(), std::size(PRESETS));
    for (const PresetFacts& facts : PRESETS) {
        SCOPED_TRACE(facts.name);
        const pc::MonitorPreset* preset = pc::find_monitor_preset(facts.name);
        ASSERT_NE(preset, nullptr);
        std::array<uint8_t, 128> b = pc::build_edid(*preset);

        const uint8_t header[8] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
        EXPECT_TRUE(std::equal(header, header + 8, b.begin()));
        uint8_t sum = 0;
        for (uint8_t byte : b)
            sum = uint8_t(sum + byte);
        EXPECT_EQ(sum, 0) << "the checksum";
        // "QXV": 17, 24, 22 in three 5-bit fields, the first in bits 14-10.
        EXPECT_EQ(b[8] << 8 | b[9], 17 << 10 | 24 << 5 | 22);
        EXPECT_EQ(b[10] | b[11] << 8, facts.product);
        EXPECT_GE(b[16], 1);
        EXPECT_LE(b[16], 53) << "the week";
        EXPECT_EQ(1990 + b[17], facts.year);
        EXPECT_EQ(b[18], 1);
        EXPECT_EQ(b[19], 3) << "EDID 1.3";
        EXPECT_EQ(b[20] & 0x80, 0) << "an analogue input";
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(b[35 + i], facts.established[i]) << "established timings byte " << 35 + i;

        // The descriptors: the first a detailed timing (its pixel clock not 0), then the
        // range limits and the name, each found by its tag.
        EXPECT_NE(b[54] | b[55] << 8, 0);
        bool range = false, name = false;
        for (int at = 54; at < 126; at += 18) {
            const uint8_t* d = &b[at];
            if (d[0] != 0 || d[1] != 0)
                continue;
            if (d[3] == 0xFD) {
                range = true;
                EXPECT_EQ(d[5], facts.min_hz);
                EXPECT_EQ(d[6], facts.max_hz);
                EXPECT_EQ(d[7], facts.min_khz);
                EXPECT_EQ(d[8], facts.max_khz);
                EXPECT_EQ(d[9], preset->max_pixel_clock_mhz / 10);
            } else if (d[3] == 0xFC) {
                name = true;
                EXPECT_EQ(descriptor_text(d + 5), facts.model);
            }
        }
        EXPECT_TRUE(range);
        EXPECT_TRUE(name);
        EXPECT_EQ(b[126], 0) << "no extension blocks";

        // VRATETST's decoder reads the same.
        MonitorLimits limits;
        ASSERT_TRUE(decode_edid(b.data(), &limits));
        EXPECT_EQ(std::string(limits.maker), "QXV");
        EXPECT_EQ(std::string(limits.name), facts.model);
        EXPECT_EQ(limits.year, facts.year);
        EXPECT_EQ(limits.min_hz, facts.min_hz);
        EXPECT_EQ(limits.max_hz, facts.max_hz);
        EXPECT_EQ(limits.min_khz, facts.min_khz);
        EXPECT_EQ(limits.max_khz, facts.max_khz);
    }
}

// A block the decoder must not take limits from: each fault on an otherwise sound block.
TEST(Edid, TheDecoderRefusesADamagedBlock)
{
    const std::array<uint8_t, 128> sound = pc::build_edid(*pc::find_monitor_preset("crt17"));
    auto mend_sum = [](std::array<uint8_t, 128>& b) {
        uint8_t sum = 0;
        for (int i = 0; i < 127; ++i)
            sum = uint8_t(sum + b[i]);
        b[127] = uint8_t(-sum);
    };
    struct Case {
        const char* fault;
        void (*damage)(std::array<uint8_t, 128>&);
        bool mend;   // the checksum made right again after the damage
    };
    const Case cases[] = {
        {"a wrong checksum", [](std::array<uint8_t, 128>& b) { b[127] ^= 1; }, false},
        {"a byte changed", [](std::array<uint8_t, 128>& b) { b[40] ^= 0x10; }, false},
        {"a wrong header", [](std::array<uint8_t, 128>& b) { b[7] = 0xFF; }, true},
        {"no range limits", [](std::array<uint8_t, 128>& b) { b[54 + 18 + 3] = 0x10; }, true},
        {"a minimum above the maximum", [](std::array<uint8_t, 128>& b) { b[54 + 18 + 7] = 90; }, true},
        {"a vertical minimum of 0", [](std::array<uint8_t, 128>& b) { b[54 + 18 + 5] = 0; }, true},
        {"the range in a detailed timing", [](std::array<uint8_t, 128>& b) { b[54 + 18] = 1; }, true},
    };
    for (const Case& c : cases) {
        std::array<uint8_t, 128> b = sound;
        c.damage(b);
        if (c.mend)
            mend_sum(b);
        MonitorLimits limits;
        EXPECT_FALSE(decode_edid(b.data(), &limits)) << c.fault;
        EXPECT_FALSE(limits.known) << c.fault;
        EXPECT_TRUE(monitor_takes(&limits, 120000, 200)) << c.fault << ": unknown limits rule nothing out";
    }
}

// The edges of a range are inside it, in both directions.
TEST(Monitor, TakesWhatItsRangesHold)
{
    pc::Monitor monitor;
    monitor.preset = pc::find_monitor_preset("crt17");
    const struct {
        double khz, hz;
        bool taken;
    } cases[] = {{30.0, 50, true}, {70.0, 120, true}, {68.7, 85, true},  {80.0, 75, false},
                 {29.9, 60, false}, {70.1, 60, false}, {31.5, 49, false}, {31.5, 121, false}};
    for (const auto& c : cases)
        EXPECT_EQ(monitor.takes(c.khz, c.hz), c.taken) << c.khz << " kHz, " << c.hz << " Hz";
    monitor.preset = pc::find_monitor_preset("vga");
    EXPECT_TRUE(monitor.takes(31.5, 70)) << "the text mode";
    EXPECT_FALSE(monitor.takes(37.9, 72));
}
