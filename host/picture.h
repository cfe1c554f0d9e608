// What the monitor shows: 640x480 colour indexes and the 16 colours they stand for.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "pc/machine.h"
#include "pc_facts/screen.h"

namespace host {

struct Picture {
    static constexpr int WIDTH = SCREEN_WIDTH, HEIGHT = SCREEN_HEIGHT;
    std::vector<uint8_t> pixels = std::vector<uint8_t>(WIDTH * HEIGHT);   // colour index per pixel
    std::array<pc::Rgb, 16> palette{};

    uint8_t at(int x, int y) const { return pixels[size_t(y) * WIDTH + size_t(x)]; }
};

// The picture of the graphics page; all black while the display is off or in text mode.
Picture take_picture(const pc::Machine& machine);

// Writes a picture as an 8-bit palette PNG; false with `error` set on failure.
bool write_png(const std::string& path, const Picture& picture, std::string& error);

}  // namespace host
