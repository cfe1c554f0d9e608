// VGA as the 640x480 16-colour mode uses it: four planes of 64 KiB, the graphics
// controller's set/reset, bit mask, logical function and latches, the sequencer's map mask,
// the attribute palette and the DAC.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "pc_facts/screen.h"

namespace pc {

struct Rgb {
    uint8_t r, g, b;   // 0..255
};

class Vga {
public:
    // Video memory holds whatever it holds until a mode set clears it (so a machine in static
    // storage costs no page until the screen is used).
    std::array<std::array<uint8_t, 0x10000>, 4> planes;
    std::array<uint8_t, 9> gc{};               // graphics controller registers 0..8
    std::array<uint8_t, 5> sequencer{};
    uint32_t latches = 0;                      // plane n in bits 8n..8n+7
    std::array<uint8_t, 16> attribute_palette{};
    std::array<std::array<uint8_t, 3>, 256> dac{};   // 6-bit red, green, blue
    bool graphics = false;                     // 640x480 16 colours (else text mode 3)
    uint64_t changes = 0;                      // counts every change of what is shown

    Vga();
    void set_graphics_mode(bool clear);        // mode 0x12 as the BIOS leaves it
    void set_text_mode();                      // mode 3
    void set_dac(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);

    // Frame buffer at segment 0xA000.
    uint8_t read_memory(uint16_t offset);
    void write_memory(uint16_t offset, uint8_t value);

    bool handles_port(uint16_t port) const;
    uint8_t port_in(uint16_t port);
    void port_out(uint16_t port, uint8_t value);

    uint8_t pixel(int x, int y) const;         // colour index 0..15
    Rgb colour(uint8_t index) const;           // through the attribute palette and the DAC

private:
    uint8_t gc_index_ = 0, sequencer_index_ = 0;
    uint8_t dac_write_index_ = 0, dac_component_ = 0;
    std::array<uint8_t, 3> dac_pending_{};
    void load_standard_palette();
};

}  // namespace pc
