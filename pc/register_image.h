// The 256 registers of the chip's CRT controller as one value, and its text form.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace pc {

using RegisterImage = std::array<uint8_t, 256>;

// One "XX=YY" line (lower-case hex) for each register that is not 0, in register order.
std::string format_register_file(const RegisterImage& image, const std::string& heading);

// Parses the text form: "XX=YY" lines in hex, blank lines and '#' comment lines.
// On failure returns false and sets `error` to "line N: what is wrong".
bool parse_register_file(const std::string& text, RegisterImage& image, std::string& error);

// Parses a comma list of XX=YY assignments; registers not named are 0.
bool parse_register_list(const std::string& list, RegisterImage& image, std::string& error);

}  // namespace pc
