/*
 * Chooses, sets and draws in VRATETST's test mode, with all drawing state kept in a TestMode.
 * vbe_call wraps the VBE functions of INT 10h with a buffer at ES:DI. choose_test_mode probes the
 * card through 4F00h and 4F01h, and set_test_mode sets the mode and forgets the window position.
 * Drawing is begin_colour, then put_pixel, then end_colour; put_pixel moves the window through
 * set_bank only when a pixel lies in another bank. The calls must come in the order choose, set,
 * draw.
 */
#include "vratetst/test_mode.h"

#include "pc_facts/memory.h"
#include "pc_facts/ports.h"
#include "pc_facts/q7_chip.h"
#include "pc_facts/screen.h"
#include "pc_facts/services.h"
#include "pc_facts/vbe.h"
#include "platform/binding.h"
#include "platform/graphics.h"
#include "platform/interrupts.h"

namespace {

// The VBE modes of the four resolutions: 101h, 103h, 105h, 107h in 256 colours, each with its
// 16-colour mode before it (100h is 640x400: 640x480 in 16 colours is the VGA's mode 12h).
const uint16_t FIRST_MODE_256 = 0x101, MODE_640X400 = 0x100;
const uint8_t PLANAR = 4, PACKED = 8;
// This marks the window position as unknown, so the next put_pixel finds a different bank and sets
// it.
const uint16_t NO_BANK = 0xFFFF;


void set_bank(TestMode* mode, uint16_t bank)
{
    CpuRegisters r = {};
    r.ax = uint16_t(VIDEO_VBE << 8 | VBE_WINDOW);
    r.dx = bank;   // BX 0: set window A
    call_interrupt(INT_VIDEO, &r);
    mode->bank = bank;
    if (mode->bits == PLANAR) {   // a BIOS may bank through the graphics controller: its index again
        port_out(GC_INDEX, GC_BIT_MASK);
        // Zeroing the cached mask makes the next planar put_pixel write the bit mask again.
        mode->mask = 0;
    }
}

}  // namespace

bool vbe_call(uint8_t function, CpuRegisters* r, void* block, uint16_t bytes)
{
    r->ax = uint16_t(VIDEO_VBE << 8 | function);
    // ES:DI gets a far address made for `block`. After the interrupt, far_copy_back with that same
    // address runs before AX is judged.
    FarPtr at = far_pointer(block, bytes);
    r->es = at.segment;
    r->di = at.offset;
    call_interrupt(INT_VIDEO, r);
    far_copy_back(block, bytes, at);
    // Success needs AX exactly 004Fh: AL 4Fh for a supported function and AH 0 for done.
    return r->ax == VBE_DONE;
}

bool read_vbe_info(VbeInfoBlock* info)
{
    CpuRegisters r = {};
    // The signature must match as well, so an answer without a proper block counts as no VBE.
    return vbe_call(VBE_CONTROLLER_INFO, &r, info, sizeof *info) && info->signature == VBE_SIGNATURE;
}

const char* choose_test_mode(TestMode* mode, uint16_t field)
{
    // The size is set before any check, so it holds the field's resolution even when a message is
    // returned.
    mode->width = int16_t(Q7_FIELD_WIDTH[field]);
    mode->height = int16_t(Q7_FIELD_HEIGHT[field]);
    VbeInfoBlock info = {};
    CpuRegisters r = {};
    if (!read_vbe_info(&info))
        return "No VESA BIOS (VBE) answers: no resolution can be set.\n";
    for (uint16_t pass = 0; pass < 2; ++pass) {
        // Pass 0 tries the 256-colour mode 101h + 2*field, and pass 1 the 16-colour one just below
        // it. Field 2 tries 105h then 104h; for field 0, 100h is skipped.
        uint16_t number = uint16_t(FIRST_MODE_256 + 2 * field - pass);
        VbeModeInfoBlock mode_info = {};
        r = CpuRegisters{};
        r.cx = number;
        if (number == MODE_640X400 || !vbe_call(VBE_MODE_INFO, &r, &mode_info, sizeof mode_info) ||
            !(mode_info.attributes & VBE_MODE_SUPPORTED))
            continue;
        mode->number = number;
        mode->bits = mode_info.bits_per_pixel;
        mode->bytes_per_line = mode_info.bytes_per_line;
        // The granularity in KiB (a power of two; 0 from a careless BIOS taken as 64).
        uint16_t granularity = mode_info.window_granularity_kb;
        mode->window_shift = 16;
        // The loop lowers the shift until 2^(shift-10) KiB is no more than the granularity. 64
        // stays at 16; 4 gives 16, 15, 14, 13, then 12 (4096-byte steps).
        while (granularity != 0 && (1u << (mode->window_shift - 10)) > granularity)
            --mode->window_shift;
        return 0;
    }
    // This fallback is planar with the VGA's bytes per line and a whole-window step.
    if (field == 0) {   // the VGA's own 640x480 in 16 colours: VBE has none
        mode->number = VIDEO_MODE_VGA16;
        mode->bits = PLANAR;
        mode->bytes_per_line = BYTES_PER_LINE;
        mode->window_shift = 16;
        return 0;
    }
    return "The card has no mode for that resolution.\n";
}

void set_test_mode(TestMode* mode)
{
    CpuRegisters r = {};
    // Numbers below 100h are BIOS modes, set with INT 10h function 00h. The others go through VBE
    // 4F02h with no buffer.
    if (mode->number < 0x100) {
        r.ax = uint16_t(VIDEO_SET_MODE << 8 | mode->number);
        call_interrupt(INT_VIDEO, &r);
    } else {
        r.bx = mode->number;
        vbe_call(VBE_SET_MODE, &r, 0, 0);
    }
    // Changing mode leaves the window's position unknown.
    mode->bank = NO_BANK;
}

void begin_colour(TestMode* mode, uint8_t colour)
{
    mode->colour = colour;
    // In a planar mode, set/reset makes each write carry the colour to every plane. The bit mask
    // index is selected here so that put_pixel writes only the data port.
    if (mode->bits == PLANAR) {
        set_reset_on(colour);
        port_out(GC_INDEX, GC_BIT_MASK);
        mode->mask = 0;
    }
}

void end_colour(const TestMode* mode)
{
    if (mode->bits == PLANAR)
        set_reset_off();
}

void put_pixel(TestMode* mode, int16_t x, int16_t y)
{
    // A packed pixel is the byte at y*bytes_per_line + x, a planar one the byte at x/8. At 800
    // bytes a line, (10,100) gives 80010; with shift 16 that is bank 1, offset 14474.
    uint32_t at = uint32_t(uint16_t(y)) * mode->bytes_per_line + (uint16_t(x) >> (mode->bits == PACKED ? 0 : 3));
    uint16_t bank = uint16_t(at >> mode->window_shift);
    if (bank != mode->bank)
        set_bank(mode, bank);
    uint16_t offset = uint16_t(at - (uint32_t(bank) << mode->window_shift));
    if (mode->bits == PACKED) {
        far_write(VGA_SEGMENT, offset, mode->colour);
        return;
    }
    // Bit 7 is the leftmost pixel of a byte: x = 10 gives 0x80 >> 2 = 0x20.
    uint8_t mask = uint8_t(0x80 >> (x & 7));
    // The bit mask is written only when the pixel's bit differs from the last one. set_bank and
    // begin_colour zero the cached mask to force this write.
    if (mask != mode->mask) {
        port_out(GC_DATA, mask);
        mode->mask = mask;
    }
    // Only the masked bit takes the set/reset colour; the other bits are rewritten from the
    // latches unchanged.
    far_write(VGA_SEGMENT, offset, far_read(VGA_SEGMENT, offset));   // the read loads the latches
}
