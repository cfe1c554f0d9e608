// The test mode: chosen by what the card's VBE says it has, set, and drawn on a pixel at a
// time through the 64 KiB window at A000h, moved with VBE function 4F05h. In a 256-colour mode
// a pixel is a byte; in a 16-colour (planar) mode it is a bit in every plane, written through
// set/reset and the bit mask.
#include "pc_facts/memory.h"
#include "pc_facts/ports.h"
#include "pc_facts/services.h"
#include "platform/binding.h"
#include "platform/graphics.h"
#include "platform/interrupts.h"
#include "vrateset/globals.h"
#include "vratetst/vratetst.h"

PROGRAM_STATE int16_t ModeWidth, ModeHeight;

namespace {

const int16_t HEIGHTS[4] = {480, 600, 768, 1024};
// The VBE modes of the four resolutions: 101h, 103h, 105h, 107h in 256 colours, each with its
// 16-colour mode before it (100h is 640x400: 640x480 in 16 colours is the VGA's mode 12h).
const uint16_t FIRST_MODE_256 = 0x101;
const uint8_t PLANAR = 4, PACKED = 8;
const uint32_t VBE_SIGNATURE = 'V' | 'E' << 8 | 'S' << 16 | uint32_t('A') << 24;

PROGRAM_STATE uint16_t Mode;            // BIOS (12h) or VBE mode number
PROGRAM_STATE uint8_t Bits;             // bits a pixel: PLANAR or PACKED
PROGRAM_STATE uint16_t BytesPerLine;    // in a plane, or in memory
PROGRAM_STATE uint8_t WindowShift;      // the window moves in steps of 2^WindowShift bytes
PROGRAM_STATE uint16_t Bank;            // the window's position, in steps; 0xFFFF: not known
PROGRAM_STATE uint8_t Colour, Mask;     // the colour being drawn; the bit mask as it stands

uint16_t Word(const uint8_t* block, uint16_t at)
{
    return uint16_t(block[at] | block[at + 1] << 8);
}

// A VBE function with ES:DI at `block` (256 bytes, read back); true when it was done.
bool Vbe(uint8_t function, CpuRegisters& r, uint8_t* block)
{
    r.ax = uint16_t(VIDEO_VBE << 8 | function);
    FarPtr at = far_pointer(block, 256);
    r.es = at.segment;
    r.di = at.offset;
    Interrupt(INT_VIDEO, r);
    far_copy_back(block, 256, at);
    return r.ax == VBE_DONE;
}

void SetBank(uint16_t bank)
{
    CpuRegisters r = {};
    r.ax = uint16_t(VIDEO_VBE << 8 | VBE_WINDOW);
    r.dx = bank;   // BX 0: set window A
    Interrupt(INT_VIDEO, r);
    Bank = bank;
    if (Bits == PLANAR) {   // a BIOS may bank through the graphics controller: its index again
        port_out(GC_INDEX, GC_BIT_MASK);
        Mask = 0;
    }
}

}  // namespace

void Interrupt(uint8_t number, CpuRegisters& r)
{
    r.flags = cpu_flags();
    cpu_interrupt(number, &r);
}

const char* ChooseMode(uint16_t column)
{
    ModeWidth = int16_t(RefreshFields[column].resolution);
    ModeHeight = HEIGHTS[column];
    uint8_t block[256] = {};
    CpuRegisters r = {};
    bool vbe = Vbe(VBE_CONTROLLER_INFO, r, block) &&
               uint32_t(Word(block, 0) | uint32_t(Word(block, 2)) << 16) == VBE_SIGNATURE;
    if (!vbe)
        return "No VESA BIOS (VBE) answers: no resolution can be set.\n";
    for (uint16_t pass = 0; pass < 2; ++pass) {
        uint16_t mode = uint16_t(FIRST_MODE_256 + 2 * column - pass);
        r = CpuRegisters{};
        r.cx = mode;
        if (mode == 0x100 || !Vbe(VBE_MODE_INFO, r, block) || !(Word(block, 0) & VBE_MODE_SUPPORTED))
            continue;
        Mode = mode;
        Bits = block[25];
        BytesPerLine = Word(block, 16);
        // The granularity in KiB (a power of two; 0 from a careless BIOS taken as 64).
        uint16_t granularity = Word(block, 4);
        WindowShift = 16;
        while (granularity != 0 && (1u << (WindowShift - 10)) > granularity)
            --WindowShift;
        return 0;
    }
    if (column == 0) {   // the VGA's own 640x480 in 16 colours: VBE has none
        Mode = VIDEO_MODE_VGA16;
        Bits = PLANAR;
        BytesPerLine = BYTES_PER_LINE;
        WindowShift = 16;
        return 0;
    }
    return "The card has no mode for that resolution.\n";
}

void SetTestMode()
{
    CpuRegisters r = {};
    if (Mode < 0x100) {
        r.ax = uint16_t(VIDEO_SET_MODE << 8 | Mode);
        Interrupt(INT_VIDEO, r);
    } else {
        uint8_t block[256] = {};
        r.bx = Mode;
        Vbe(VBE_SET_MODE, r, block);
    }
    Bank = 0xFFFF;
}

void BeginColour(uint8_t colour)
{
    Colour = colour;
    if (Bits == PLANAR) {
        set_reset_on(colour);
        port_out(GC_INDEX, GC_BIT_MASK);
        Mask = 0;
    }
}

void EndColour()
{
    if (Bits == PLANAR)
        set_reset_off();
}

void Pixel(int16_t x, int16_t y)
{
    uint32_t at = uint32_t(uint16_t(y)) * BytesPerLine + (uint16_t(x) >> (Bits == PACKED ? 0 : 3));
    uint16_t bank = uint16_t(at >> WindowShift);
    if (bank != Bank)
        SetBank(bank);
    uint16_t offset = uint16_t(at - (uint32_t(bank) << WindowShift));
    if (Bits == PACKED) {
        far_write(VGA_SEGMENT, offset, Colour);
        return;
    }
    uint8_t mask = uint8_t(0x80 >> (x & 7));
    if (mask != Mask) {
        port_out(GC_DATA, mask);
        Mask = mask;
    }
    far_write(VGA_SEGMENT, offset, far_read(VGA_SEGMENT, offset));   // the read loads the latches
}
