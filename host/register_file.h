// The text form of the chip's registers in the machine directory and in --chip values.
#pragma once

#include <string>

#include "pc/register_image.h"

namespace host {

// One "XX=YY" line (lower-case hex) for each register that is not 0, in register order.
std::string format_register_file(const pc::RegisterImage& image, const std::string& heading);

// Parses the text form: "XX=YY" lines in hex, blank lines and '#' comment lines.
// On failure returns false and sets `error` to "line N: what is wrong".
bool parse_register_file(const std::string& text, pc::RegisterImage& image, std::string& error);

// Parses a comma list of XX=YY assignments; registers not named are 0.
bool parse_register_list(const std::string& list, pc::RegisterImage& image, std::string& error);

}  // namespace host
