/*
 * Answers INT 10h calls for the adapter: handle() dispatches on AH to mode sets, the VBE
 * functions, one DAC register, font information and display on/off, and the VBE and DDC functions
 * fill the caller's buffer at ES:DI through machine memory writes. install_rom must fill the
 * memory first, because the VBE info blocks point programs at the OEM string, the mode list and
 * the window function it copies into the video ROM segment. Mode sets go through set_mode, which
 * resets the VGA and then calls program_timing, which takes the refresh rate from the chip's
 * registers and sets the vertical total to match.
 */
#include "pc/video_bios.h"

#include <cstring>

#include "pc/bios_fonts.h"
#include "pc/machine.h"
#include "pc/q7_refresh.h"
#include "pc_facts/memory.h"
#include "pc_facts/services.h"
#include "pc_facts/vbe.h"
#include "pc_facts/vesa_timing.h"

namespace pc {

namespace {

// The VBE's data in the ROM, from VBE_DATA_OFFSET on.
const char OEM_STRING[] = "Q7 VGA, VBE 1.2";
// The OEM string takes 16 bytes with its terminator, and the nine-word mode list runs from 20h to
// 31h, so the three pieces do not overlap.
const uint16_t MODE_LIST_OFFSET = 0x20, WINDOW_FUNCTION_OFFSET = 0x40;
const uint16_t VBE_MODES[] = {0x100, 0x101, 0x102, 0x103, 0x104, 0x105, 0x106, 0x107, VBE_LIST_END};
// The window function a program may call far: MOV AX,4F05h; INT 10h; RETF.
const uint8_t WINDOW_FUNCTION[] = {0xB8, 0x05, 0x4F, 0xCD, 0x10, 0xCB};
const uint16_t WINDOW_KB = 64;   // granularity and size of window A at A000h; there is no window B
// A DDC2 read of a block: 128 bytes and their acknowledgements at 100 kHz, and the start.
const uint64_t DDC_READ_US = 12000;
const uint8_t DDC_SECONDS_A_BLOCK = 1;

// The resolution column of the chip's refresh fields for a mode: 640, 800, 1024, 1280 wide.
int refresh_column(const VideoMode& mode)
{
    // 1024x768 gives column 2 and anything wider than 1024 gives 3; text mode's width of 0 would
    // give 0, but only graphics modes come here.
    return mode.width <= 640 ? 0 : mode.width <= 800 ? 1 : mode.width <= 1024 ? 2 : 3;
}

}  // namespace

void VideoBios::install_rom(uint8_t* memory)
{
    // The fonts and VBE data go into the host memory array at their linear addresses, with no
    // machine write call, so the ROM can be filled before anything runs.
    std::memcpy(memory + linear(VIDEO_ROM_SEGMENT, FONT_8X16_OFFSET), BIOS_FONT_8X16, sizeof BIOS_FONT_8X16);
    std::memcpy(memory + linear(VIDEO_ROM_SEGMENT, FONT_8X14_OFFSET), BIOS_FONT_8X14, sizeof BIOS_FONT_8X14);
    std::memcpy(memory + linear(VIDEO_ROM_SEGMENT, FONT_8X8_OFFSET), BIOS_FONT_8X8, sizeof BIOS_FONT_8X8);
    uint8_t* vbe = memory + linear(VIDEO_ROM_SEGMENT, VBE_DATA_OFFSET);
    std::memcpy(vbe, OEM_STRING, sizeof OEM_STRING);
    // Each mode number is stored low byte first; the VBE_LIST_END terminator in VBE_MODES is
    // copied too.
    for (size_t i = 0; i < sizeof VBE_MODES / sizeof VBE_MODES[0]; ++i) {
        vbe[MODE_LIST_OFFSET + 2 * i] = uint8_t(VBE_MODES[i]);
        vbe[MODE_LIST_OFFSET + 2 * i + 1] = uint8_t(VBE_MODES[i] >> 8);
    }
    std::memcpy(vbe + WINDOW_FUNCTION_OFFSET, WINDOW_FUNCTION, sizeof WINDOW_FUNCTION);
}

void VideoBios::put(uint16_t segment, uint16_t offset, const void* bytes, size_t size)
{
    // Offsets wrap within the segment as uint16_t.
    for (size_t i = 0; i < size; ++i)
        machine_.write_memory(segment, uint16_t(offset + i), static_cast<const uint8_t*>(bytes)[i]);
}

void VideoBios::put16(uint16_t segment, uint16_t offset, uint16_t value)
{
    uint8_t bytes[2] = {uint8_t(value), uint8_t(value >> 8)};
    put(segment, offset, bytes, 2);
}

bool VideoBios::supported(const VideoMode& wanted) const
{
    // With 512 KiB, mode 103h's 480,000 bytes fit and 105h's 786,432 do not.
    return wanted.memory_bytes() <= machine_.vga.memory_kb * 1024u;
}

void VideoBios::set_mode(const VideoMode& wanted, bool keep_memory)
{
    Vga& vga = machine_.vga;
    // The number is kept as asked, for the current-mode function; keep_memory becomes the VGA's
    // clear flag, inverted.
    mode = wanted.number;
    display_on = true;
    ++mode_sets;
    vga.set_mode(wanted, !keep_memory);
    // Must follow vga.set_mode, because it reads vga.graphics and vga.mode, which that call sets.
    program_timing();
}

void VideoBios::program_timing()
{
    Vga& vga = machine_.vga;
    uint16_t lines = TEXT_MODE_LINES;
    // Text mode keeps a fixed rate and TEXT_MODE_LINES. Graphics modes take rate and interlace
    // from the chip's refresh fields for the mode's column, and their lines from the VESA frame.
    if (!vga.graphics) {
        vga.refresh_hz = TEXT_MODE_HZ;
        vga.interlaced = false;
    } else {
        RefreshTiming timing = q7_refresh_timing(machine_.crtc.registers, refresh_column(vga.mode));
        vga.refresh_hz = timing.hz;
        vga.interlaced = timing.interlaced;
        lines = vesa_lines_a_retrace(timing.frame_lines, timing.interlaced);
    }
    // The vertical total: CR06, bits 8 and 9 in CR07, bit 10 in the Q7's CR5E.
    machine_.crtc.set_vertical_total_lines(lines);
}

void VideoBios::ddc_function(CpuRegisters& regs)
{
    const Monitor& monitor = machine_.monitor;
    uint8_t request = uint8_t(regs.bx);
    if (request == VBE_DDC_CAPABILITIES) {
        // DDC2, a second a block at most: when the monitor speaks DDC at all.
        regs.bx = monitor.preset->ddc ? uint16_t(DDC_SECONDS_A_BLOCK << 8 | VBE_DDC2) : 0;
        regs.ax = VBE_DONE;
    } else if (request == VBE_DDC_READ_EDID && regs.cx == 0 && regs.dx == 0 && monitor.answers_ddc()) {
        std::vector<uint8_t> edid = monitor.edid();
        edid.resize(EDID_BLOCK_BYTES);
        put(regs.es, regs.di, edid.data(), edid.size());
        machine_.spend_us(DDC_READ_US);
        regs.ax = VBE_DONE;
    } else {
        if (request == VBE_DDC_READ_EDID)
            machine_.spend_us(DDC_READ_US);   // the lines were tried, and nothing answered
        regs.ax = VBE_FAILED;
    }
}

void VideoBios::vbe_function(CpuRegisters& regs)
{
    Vga& vga = machine_.vga;
    uint8_t function = uint8_t(regs.ax);
    switch (function) {
    case VBE_CONTROLLER_INFO: {
        VbeInfoBlock info = {};
        info.signature = VBE_SIGNATURE;
        info.version = 0x0102;   // VBE 1.2
        info.oem_string = {VBE_DATA_OFFSET, VIDEO_ROM_SEGMENT};
        info.mode_list = {uint16_t(VBE_DATA_OFFSET + MODE_LIST_OFFSET), VIDEO_ROM_SEGMENT};
        // Counted in 64 KiB blocks: 1024 KiB gives 16. The two pointers above are far pointers,
        // offset first, into the data install_rom wrote.
        info.memory_blocks = uint16_t(vga.memory_kb / 64);
        put(regs.es, regs.di, &info, sizeof info);
        regs.ax = VBE_DONE;
        break;
    }
    case VBE_MODE_INFO: {
        // Only the low nine bits name the mode. Numbers below 100h are refused here, although
        // find_mode knows 3 and 12h.
        const VideoMode* wanted = find_mode(regs.cx & 0x1FF);
        if (wanted == nullptr || wanted->number < 0x100) {
            regs.ax = VBE_FAILED;
            break;
        }
        VbeModeInfoBlock info = {};
        // Supported (when the memory holds it), with the extended information, colour, graphics.
        info.attributes = uint16_t((supported(*wanted) ? VBE_MODE_SUPPORTED : 0) | VBE_MODE_EXTENDED_INFO |
                                   VBE_MODE_COLOUR | VBE_MODE_GRAPHICS);
        info.window_a_attributes = VBE_WINDOW_THERE | VBE_WINDOW_READABLE | VBE_WINDOW_WRITABLE;
        info.window_granularity_kb = WINDOW_KB;
        info.window_size_kb = WINDOW_KB;
        info.window_a_segment = VGA_SEGMENT;
        info.window_function = {uint16_t(VBE_DATA_OFFSET + WINDOW_FUNCTION_OFFSET), VIDEO_ROM_SEGMENT};
        info.bytes_per_line = uint16_t(wanted->bytes_per_line);
        info.width = uint16_t(wanted->width);
        info.height = uint16_t(wanted->height);
        info.char_width = 8;
        info.char_height = 16;
        info.planes = wanted->bits == 8 ? 1 : 4;
        info.bits_per_pixel = uint8_t(wanted->bits);
        info.banks = 1;
        info.memory_model = wanted->bits == 8 ? VBE_MODEL_PACKED : VBE_MODEL_PLANAR;
        info.image_pages = 0;
        info.reserved_one = 1;
        put(regs.es, regs.di, &info, sizeof info);
        regs.ax = VBE_DONE;
        break;
    }
    case VBE_SET_MODE: {
        // Fails for unknown numbers and for modes the memory cannot hold; with VBE_KEEP_MEMORY
        // set, the memory is left as it was.
        const VideoMode* wanted = find_mode(regs.bx & 0x1FF);
        if (wanted == nullptr || !supported(*wanted)) {
            regs.ax = VBE_FAILED;
            break;
        }
        set_mode(*wanted, (regs.bx & VBE_KEEP_MEMORY) != 0);
        regs.ax = VBE_DONE;
        break;
    }
    case VBE_DDC:
        if (ddc)
            ddc_function(regs);
        else
            regs.ax = VBE_FAILED;   // as any function this BIOS does not have
        break;
    case VBE_CURRENT_MODE:
        regs.bx = mode;
        regs.ax = VBE_DONE;
        break;
    case VBE_WINDOW: {
        uint8_t bh = uint8_t(regs.bx >> 8), bl = uint8_t(regs.bx);
        // BL picks the window and BH picks set (0) or get (1). DX is in 64 KiB granules, so DX = 3
        // starts the window at 192 KiB, as address() shifts it by 16.
        if (bl != 0 || bh > 1) {   // window A only
            regs.ax = VBE_FAILED;
            break;
        }
        if (bh == 0) {
            vga.window = regs.dx;
            ++vga.changes;
        } else {
            regs.dx = uint16_t(vga.window);
        }
        regs.ax = VBE_DONE;
        break;
    }
    default:
        regs.ax = VBE_FAILED;
        break;
    }
}

void VideoBios::handle(CpuRegisters& regs)
{
    uint8_t ah = uint8_t(regs.ax >> 8);
    uint8_t al = uint8_t(regs.ax);
    uint8_t bh = uint8_t(regs.bx >> 8);
    uint8_t bl = uint8_t(regs.bx);
    switch (ah) {
    case VIDEO_SET_MODE: {
        // The keep-memory flag is stripped before comparing, so mode 12h still matches with it
        // set.
        uint8_t wanted = al & uint8_t(~VIDEO_KEEP_MEMORY);
        if (wanted != VIDEO_MODE_TEXT && wanted != VIDEO_MODE_VGA16)
            break;   // modes this adapter model does not offer are left unset
        // Only 3 and 12h reach this line, and both are in the mode table.
        set_mode(*find_mode(wanted), (al & VIDEO_KEEP_MEMORY) != 0);
        break;
    }
    case VIDEO_VBE:
        if (vbe)
            vbe_function(regs);
        break;   // without the extension AX comes back as it went: AL is no 4Fh
    case VIDEO_PALETTE:
        if (al == VIDEO_SET_ONE_DAC)
            machine_.vga.set_dac(bl, uint8_t(regs.dx >> 8), uint8_t(regs.cx >> 8), uint8_t(regs.cx));
        break;
    case VIDEO_CHARACTER_GENERATOR:
        if (al == VIDEO_FONT_INFORMATION) {
            // BH selects the table; ES:BP points at it, CX = bytes per character, DL = rows - 1.
            uint16_t offset = 0, height = 0;
            if (bh == VIDEO_FONT_8X16) {
                offset = FONT_8X16_OFFSET;
                height = 16;
            } else if (bh == VIDEO_FONT_8X14) {
                offset = FONT_8X14_OFFSET;
                height = 14;
            } else if (bh == VIDEO_FONT_8X8) {
                offset = FONT_8X8_OFFSET;
                height = 8;
            }
            if (height != 0) {
                regs.es = VIDEO_ROM_SEGMENT;
                regs.bp = offset;
                regs.cx = height;
                // Graphics rows are the mode's height divided by the character height: 12h with
                // the 8x16 font gives 30, so DL is 29. Text mode reports 25.
                int rows = machine_.vga.graphics ? machine_.vga.mode.height / int(height) : 25;
                regs.dx = uint16_t((regs.dx & 0xFF00) | uint8_t(rows - 1));
            }
        }
        break;
    case VIDEO_ALTERNATE_SELECT:
        // Only AL 0 (on) and 1 (off) are taken; the switch bumps changes because it changes what
        // is shown.
        if (bl == VIDEO_REFRESH_CONTROL && al <= 1) {
            display_on = al == 0;
            machine_.vga.changes++;
            regs.ax = (regs.ax & 0xFF00) | VIDEO_ALTERNATE_SELECT;   // function supported
        }
        break;
    default:
        break;
    }
}

}  // namespace pc
