// CRT controller with the Q7 chip's extended register file and its lock model.
#pragma once

#include "pc/register_image.h"

namespace pc {

class Crtc {
public:
    // Registers as the chip holds them now, and the values a power cycle restores.
    RegisterImage registers{};
    RegisterImage power_on{};

    void install(const RegisterImage& power_on_values);   // a new chip, just switched on
    void power_cycle();                                     // back to the power-on values

    void write_index(uint8_t value) { index_ = value; }
    uint8_t read_index() const { return index_; }
    uint8_t read_data() const;           // 0xFF from a closed register
    void write_data(uint8_t value);      // ignored on a closed or read-only register

    // The lines the vertical total counts (a frame, or a field): registers 06h, 07h and 5Eh
    // plus 2, as the VGA keeps them; and set so (by the video BIOS at a mode set).
    uint16_t vertical_total_lines() const;
    void set_vertical_total_lines(uint16_t lines);

    bool is_open(uint8_t reg) const;
    static bool is_read_only(uint8_t reg);

private:
    uint8_t index_ = 0;
};

}  // namespace pc
