// Named chips to install on the emulated PC, one for each way the program can identify one.
#pragma once

#include <string>
#include <vector>

#include "pc/register_image.h"

namespace host {

struct ChipPreset {
    const char* name;
    const char* description;
    const char* registers;   // power-on values as a comma list of XX=YY
};

const std::vector<ChipPreset>& chip_presets();
const char* default_chip_preset();

// A preset name or a comma list of XX=YY values; false with `error` set when it is neither.
bool parse_chip_spec(const std::string& spec, pc::RegisterImage& image, std::string& error);

}  // namespace host
