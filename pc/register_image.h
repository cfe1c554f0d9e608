// The 256 registers of the chip's CRT controller as one value.
#pragma once

#include <array>
#include <cstdint>

namespace pc {

using RegisterImage = std::array<uint8_t, 256>;

}  // namespace pc
