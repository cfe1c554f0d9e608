// Reads back a PNG the program wrote (a shot), as colours a test can look at.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ShotPicture {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;   // 0xRRGGBB per pixel, row by row

    uint32_t at(int x, int y) const { return rgb[size_t(y) * size_t(width) + size_t(x)]; }
};

// False with `error` set when the file is no PNG libpng can read.
bool read_png(const std::string& path, ShotPicture& picture, std::string& error);
