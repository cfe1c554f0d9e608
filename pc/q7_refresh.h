// The Q7 card's own video BIOS, the part that turns the chip's refresh fields into timing: at
// a mode set it reads the refresh register word from the chip, takes the field of the mode's
// resolution and times the mode at the vertical frequency that the chip family's rate index
// for that field code stands for (pc_facts/q7_chip.h: family 0: 56, 60, 70, 72, 75 Hz;
// families 1 to 4: 60, 70, 72, 75, 85 Hz; "Int.": interlaced, 87 fields a second). A field
// code the family does not list gives the family's lowest rate. The card knows its chip: it
// tells the family from the identification registers as the chip's makers documented them.
#pragma once

#include <cstdint>

#include "pc/register_image.h"

namespace pc {

struct RefreshTiming {
    double hz;              // retraces a second (fields, interlaced)
    bool interlaced;
    bool listed;            // the family lists the field code (else its lowest rate was taken)
    uint16_t frame_lines;   // the VESA timing's lines a frame (pc_facts/vesa_timing.h)
};

// `column`: 0 640x480 (and 640x400), 1 800x600, 2 1024x768, 3 1280x1024.
RefreshTiming q7_refresh_timing(const RegisterImage& registers, int column);


}  // namespace pc
