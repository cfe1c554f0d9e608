// The monitor at the card's output: the horizontal and vertical frequencies it takes, and, on
// one that speaks DDC, the EDID block it sends, built from its preset. Out of its range it
// shows what a real one shows: a black picture and a small box saying so (host/picture.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "pc_facts/edid.h"

namespace pc {

struct MonitorPreset {
    const char* name;                   // --monitor=NAME
    const char* description;            // for --help
    double min_khz, max_khz;            // horizontal range
    double min_hz, max_hz;              // vertical range
    bool ddc;                           // it sends its EDID over DDC
    bool answers;                       // a card that offers DDC gets an answer from it
    const char* model;                  // its name in the EDID (13 characters at most)
    const char* maker;                  // the maker's three letters
    uint16_t product;
    uint16_t year;                      // of manufacture
    uint8_t width_cm, height_cm;
    uint16_t max_pixel_clock_mhz;
    uint16_t preferred_width, preferred_height, preferred_hz;   // its detailed timing (VESA's)
};

const std::vector<MonitorPreset>& monitor_presets();
const MonitorPreset* find_monitor_preset(const std::string& name);   // nullptr: no such preset
const char* default_monitor_preset();

// The EDID 1.3 block of a preset.
std::array<uint8_t, EDID_BLOCK_BYTES> build_edid(const MonitorPreset& preset);

class Monitor {
public:
    const MonitorPreset* preset = find_monitor_preset(default_monitor_preset());
    // Bytes it sends over DDC instead of its own EDID (a machine setting, --edid); empty: its own.
    std::vector<uint8_t> edid_override;

    // Whether a DDC read gets an answer, and the block it gets.
    bool answers_ddc() const { return preset->ddc && preset->answers; }
    std::vector<uint8_t> edid() const;
    // Whether it shows a picture at these frequencies.
    bool takes(double khz, double hz) const;
};

}  // namespace pc
