// VRATETST's test mode: chosen by what the card's VBE says it has, set, and drawn on a pixel
// at a time through the 64 KiB window at A000h, moved with VBE function 4F05h. In a 256-colour
// mode a pixel is a byte; in a 16-colour (planar) mode it is a bit in every plane, written
// through set/reset and the bit mask.
#ifndef VRATETST_TEST_MODE_H
#define VRATETST_TEST_MODE_H

#include <stdint.h>

struct TestMode {
    uint16_t number;          // the BIOS's (12h) or the VBE's mode number
    int16_t width, height;    // pixels
    uint8_t bits;             // bits a pixel: 4 (planar) or 8 (packed)
    uint16_t bytes_per_line;  // in a plane, or in memory
    uint8_t window_shift;     // the window moves in steps of 2^window_shift bytes
    uint16_t bank;            // the window's position, in steps; 0xFFFF: not known
    uint8_t colour, mask;     // the colour being drawn; the bit mask as it stands
};

struct CpuRegisters;
struct VbeInfoBlock;
// VBE function `function` (AX 4Fxxh) with the other registers in `r` and ES:DI at `block`, whose
// `bytes` the BIOS may fill; true when it was done (AX 004Fh).
bool vbe_call(uint8_t function, CpuRegisters* r, void* block, uint16_t bytes);
// The VBE's controller information (4F00h); false when no VBE answers.
bool read_vbe_info(VbeInfoBlock* info);

// Chooses the mode of resolution field `field` (0 to 3): its VBE 256-colour mode where the card
// has it (4F01h says so), else its 16-colour one (for 640x480 the VGA's mode 12h, VBE having
// none). Returns 0, or what to tell the user when there is no VBE or no such mode.
const char* choose_test_mode(TestMode* mode, uint16_t field);
void set_test_mode(TestMode* mode);

// Pixels in one colour: begin_colour, then put_pixel for each, then end_colour.
void begin_colour(TestMode* mode, uint8_t colour);
void put_pixel(TestMode* mode, int16_t x, int16_t y);
void end_colour(const TestMode* mode);

#endif
