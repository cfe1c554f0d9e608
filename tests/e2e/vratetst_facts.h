// What VRATETST's tests know of the chip families, the card's timings and the monitors,
// written out here rather than taken from the program's headers, so that a mistake there shows.
#pragma once

#include <string>
#include <vector>

namespace {

const char* const RESOLUTIONS[4] = {"640", "800", "1024", "1280"};
const char* const SIZES[4] = {"640x480", "800x600", "1024x768", "1280x1024"};
const int WIDTHS[4] = {640, 800, 1024, 1280}, HEIGHTS[4] = {480, 600, 768, 1024};

// What the rate indexes 0-5 stand for, in Hz (5: interlaced, 87 fields a second).
const double FAMILY0_HZ[6] = {56, 60, 70, 72, 75, 87};
const double LATER_HZ[6] = {60, 70, 72, 75, 85, 87};

struct Family {
    const char* preset;
    const double* hz;
    std::vector<int> offered[4];   // the rate indexes the family has a field code for, per resolution
};

const Family FAMILIES[] = {
    {"family0-c0", FAMILY0_HZ, {{1, 3, 4}, {0, 1, 3, 4}, {1, 2, 4, 5}, {1, 3, 4, 5}}},
    {"family1", LATER_HZ, {{0, 2, 3, 4}, {0, 2, 3, 4}, {0, 1, 3, 4, 5}, {0, 2, 3, 5}}},
    {"family2", LATER_HZ, {{0, 2, 3, 4}, {0, 2, 3, 4, 5}, {0, 1, 3, 4, 5}, {0, 2, 3, 4, 5}}},
    {"family3", LATER_HZ, {{0, 2, 3, 4}, {0, 2, 3, 4, 5}, {0, 1, 3, 4, 5}, {0, 2, 3, 4, 5}}},
    {"family4", LATER_HZ, {{0, 2, 3, 4}, {0, 2, 3, 4, 5}, {0, 1, 3, 4, 5}, {0, 2, 3, 4, 5}}},
};

// The lines the card's timing for each rate index gives, by label set (family 0's, then the
// other families') and resolution: the VESA timings' lines a frame, the nearest rate's where
// the rate has none; interlaced (index 5, 87 fields a second) the lines of a field.
const int LINES[2][4][6] = {
    {{525, 525, 520, 520, 500, 254}, {625, 628, 666, 666, 625, 315}, {806, 806, 806, 806, 800, 408},
     {1066, 1066, 1066, 1066, 1066, 536}},
    {{525, 520, 520, 500, 509, 254}, {628, 666, 666, 625, 631, 315}, {806, 806, 806, 800, 808, 408},
     {1066, 1066, 1066, 1066, 1072, 536}},
};

// The horizontal frequency of a rate, in kHz.
inline double khz_of(const Family& family, int column, int rate)
{
    return family.hz[rate] * LINES[family.hz == FAMILY0_HZ ? 0 : 1][column][rate] / 1000.0;
}

// The monitor presets' ranges; `known`: its EDID reaches the program (vga has no DDC, none
// does not answer).
struct MonitorFacts {
    const char* name;
    double min_khz, max_khz, min_hz, max_hz;
    bool known;
};
const MonitorFacts MONITORS[] = {
    {"vga", 31, 32, 50, 70, false},
    {"svga15", 30, 38, 50, 90, true},
    {"crt17", 30, 70, 50, 120, true},
    {"crt21", 30, 96, 50, 160, true},
    {"none", 30, 70, 50, 120, false},
};

inline bool takes(const MonitorFacts& monitor, double khz, double hz)
{
    return khz >= monitor.min_khz && khz <= monitor.max_khz && hz >= monitor.min_hz && hz <= monitor.max_hz;
}

}  // namespace
