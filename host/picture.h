// What the monitor shows: the mode's pixels as colour indexes, and the colours they stand for
// (16 in a planar mode, 256 in a packed one).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "pc/machine.h"
#include "pc_facts/screen.h"

namespace host {

struct Picture {
    int width = SCREEN_WIDTH, height = SCREEN_HEIGHT;
    std::vector<uint8_t> pixels = std::vector<uint8_t>(size_t(SCREEN_WIDTH) * SCREEN_HEIGHT);   // colour index per pixel
    int colours = 16;                          // palette entries in use
    std::array<pc::Rgb, 256> palette{};

    uint8_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// The picture of the current graphics mode; all black (at 640x480) while the display is off
// or in text mode. When the monitor does not take the signal, what it shows instead: a black
// picture of the mode's size with a small box in the middle, "Out of range" and the two
// frequencies ("H 80.0 kHz  V 75.0 Hz").
Picture take_picture(const pc::Machine& machine);

// Writes a picture as an 8-bit palette PNG; false with `error` set on failure.
bool write_png(const std::string& path, const Picture& picture, std::string& error);

}  // namespace host
