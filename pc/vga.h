// The VGA with its SVGA extension as the Q7 card has it: video memory of a size the machine
// sets (1 MiB by default) seen in four planes; the 16-colour modes planar (the graphics
// controller's set/reset, bit mask, logical function and latches, the sequencer's map mask),
// the 256-colour modes packed, one byte a pixel (plane = address % 4, chain-4); a 64 KiB
// window at A000h onto it, moved in 64 KiB steps; the attribute palette and the DAC; and the
// vertical retrace at the refresh rate the BIOS set the mode with.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "pc_facts/screen.h"

namespace pc {

struct Rgb {
    uint8_t r, g, b;   // 0..255
};

struct VideoMode {
    uint16_t number = 0x03;        // the BIOS's (3, 12h) or VBE's (100h..107h)
    int width = 0, height = 0;     // pixels; 0 in text mode
    int bits = 0;                  // 4: planar, 16 colours; 8: packed, 256 colours; 0: text
    uint32_t bytes_per_line = 0;   // in a plane (planar) or in memory (packed)
    uint32_t memory_bytes() const { return bits == 8 ? bytes_per_line * uint32_t(height) : 4 * bytes_per_line * uint32_t(height); }
};

// The modes of this adapter: text mode 3, VGA mode 12h and the VBE modes 100h to 107h; 0 for
// a number it does not know.
const VideoMode* find_mode(uint16_t number);

// Video memory: four planes of PLANE_BYTES each, a plane's bytes in a row; copies and
// comparisons take all of it. Pages come from the system as they are first touched.
class VideoMemory {
public:
    static constexpr size_t PLANE_BYTES = 0x80000;   // 2 MiB in all, the most a card has
    VideoMemory();
    VideoMemory(const VideoMemory& other);
    VideoMemory& operator=(const VideoMemory& other);
    bool operator==(const VideoMemory& other) const;
    bool operator!=(const VideoMemory& other) const { return !(*this == other); }
    uint8_t* operator[](size_t plane) { return bytes_.get() + plane * PLANE_BYTES; }
    const uint8_t* operator[](size_t plane) const { return bytes_.get() + plane * PLANE_BYTES; }
    void clear(size_t plane_bytes);   // the first `plane_bytes` of each plane

private:
    struct Free {
        void operator()(uint8_t* p) const;
    };
    std::unique_ptr<uint8_t, Free> bytes_;
};

class Vga {
public:
    VideoMemory planes;
    uint32_t memory_kb = 1024;                 // the card's video memory (a machine setting)
    std::array<uint8_t, 9> gc{};               // graphics controller registers 0..8
    std::array<uint8_t, 5> sequencer{};
    uint32_t latches = 0;                      // plane n in bits 8n..8n+7
    std::array<uint8_t, 16> attribute_palette{};
    std::array<std::array<uint8_t, 3>, 256> dac{};   // 6-bit red, green, blue
    VideoMode mode;                            // as the last mode set left it
    bool graphics = false;                     // a graphics mode (else text mode 3)
    uint32_t window = 0;                       // the window's start in video memory, in 64 KiB steps
    double refresh_hz = 70.0;                  // vertical frequency: retraces a second
    bool interlaced = false;                   // each retrace ends a field of half the lines
    bool shows_retrace = true;                 // the input status shows the vertical retrace (a setting:
                                               // false for a card or display that gives none)
    uint64_t changes = 0;                      // counts every change of what is shown

    Vga();
    void set_mode(const VideoMode& mode, bool clear);
    void set_graphics_mode(bool clear);        // mode 12h as the BIOS leaves it
    void set_text_mode();                      // mode 3
    void set_dac(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);

    // The window at segment A000h.
    uint8_t read_memory(uint16_t offset);
    void write_memory(uint16_t offset, uint8_t value);

    bool handles_port(uint16_t port) const;
    uint8_t port_in(uint16_t port);
    void port_out(uint16_t port, uint8_t value);
    // Input status (3DAh) at the machine's time: bit 3 while the vertical retrace lasts, bit 0
    // while the display is blanked for it.
    uint8_t status(uint64_t now_ns) const;

    uint8_t pixel(int x, int y) const;         // colour index: 0..15, or 0..255 in a packed mode
    Rgb colour(uint8_t index) const;           // through the attribute palette (planar) and the DAC

private:
    uint8_t gc_index_ = 0, sequencer_index_ = 0;
    uint8_t dac_write_index_ = 0, dac_component_ = 0;
    std::array<uint8_t, 3> dac_pending_{};
    void load_standard_palette();
    uint32_t address(uint16_t offset) const { return (window << 16) + offset; }
};

}  // namespace pc
