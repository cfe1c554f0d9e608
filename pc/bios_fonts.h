// The video BIOS's character generator fonts, code page 437 order (generated at build time).
#pragma once

#include <cstdint>

namespace pc {

extern const uint8_t BIOS_FONT_8X16[256 * 16];
extern const uint8_t BIOS_FONT_8X14[256 * 14];
extern const uint8_t BIOS_FONT_8X8[128 * 8];   // characters 0..127

}  // namespace pc
