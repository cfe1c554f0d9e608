/*
 * Emulates the adapter's video memory, its graphics controller and sequencer registers, the
 * palette path and the retrace status. A mode set resets the registers, the palette and, on
 * request, memory. Reads and writes through the A000h window go through address(), which adds
 * window times 64 KiB. In packed modes they touch one byte directly; in planar modes they pass
 * through the latches, rotate, logical function, bit mask and map mask. Port writes change
 * registers and the DAC, pixel() and colour() turn memory back into screen colours, and writes,
 * DAC and mode changes bump changes.
 */
#include "pc/vga.h"

#include <cstdlib>
#include <cstring>

#include "pc_facts/ports.h"

namespace pc {

namespace {

// Graphics controller register bits.
const uint8_t ROTATE_COUNT = 0x07;        // data rotate: bits 0-2
const uint8_t LOGICAL_FUNCTION = 0x18;    // data rotate: bits 3-4 (replace, AND, OR, XOR)
const uint8_t WRITE_MODE = 0x03;          // mode: bits 0-1
const uint8_t READ_MODE = 0x08;           // mode: bit 3
const uint8_t PLANE_BITS = 0x0F;

// Plane p's byte of the latch word; latches 0x44332211 give 0x33 for plane 2.
uint8_t byte_of(uint32_t word, int plane) { return uint8_t(word >> (8 * plane)); }

uint8_t rotate_right(uint8_t value, int count)
{
    count &= 7;
    // Counts wrap modulo 8: rotate_right(0x81, 1) gives 0xC0, and a count of 9 rotates by 1.
    return count == 0 ? value : uint8_t((value >> count) | (value << (8 - count)));
}

// Fields are number, width, height, bits and bytes_per_line. Planar rows take width/8 bytes in
// each plane (640 gives 80), packed rows take width bytes, and mode 3's zero sizes make
// memory_bytes() 0.
const VideoMode MODES[] = {
    {0x03, 0, 0, 0, 0},
    {0x12, 640, 480, 4, 80},
    {0x100, 640, 400, 8, 640},
    {0x101, 640, 480, 8, 640},
    {0x102, 800, 600, 4, 100},
    {0x103, 800, 600, 8, 800},
    {0x104, 1024, 768, 4, 128},
    {0x105, 1024, 768, 8, 1024},
    {0x106, 1280, 1024, 4, 160},
    {0x107, 1280, 1024, 8, 1280},
};

// The vertical retrace takes this share of a frame (a field, interlaced).
const double RETRACE_SHARE = 1.0 / 32;

}  // namespace

const VideoMode* find_mode(uint16_t number)
{
    // The pointer is into the static table, so it stays valid; set_graphics_mode and set_text_mode
    // dereference it unchecked for 12h and 3, both listed.
    for (const VideoMode& mode : MODES)
        if (mode.number == number)
            return &mode;
    return nullptr;
}

void VideoMemory::Free::operator()(uint8_t* p) const
{
    std::free(p);
}

// One zeroed block holds all four planes; on failure the process aborts, so bytes_ is never null
// after construction.
VideoMemory::VideoMemory() : bytes_(static_cast<uint8_t*>(std::calloc(4, PLANE_BYTES)))
{
    if (!bytes_)
        std::abort();
}

// Takes a fresh block from the default constructor and then copies all four planes, so copies
// never share memory.
VideoMemory::VideoMemory(const VideoMemory& other) : VideoMemory()
{
    std::memcpy(bytes_.get(), other.bytes_.get(), 4 * PLANE_BYTES);
}

VideoMemory& VideoMemory::operator=(const VideoMemory& other)
{
    // Skips self-assignment, where memcpy would be given one block as both source and destination.
    if (this != &other)
        std::memcpy(bytes_.get(), other.bytes_.get(), 4 * PLANE_BYTES);
    return *this;
}

bool VideoMemory::operator==(const VideoMemory& other) const
{
    return std::memcmp(bytes_.get(), other.bytes_.get(), 4 * PLANE_BYTES) == 0;
}

void VideoMemory::clear(size_t plane_bytes)
{
    // Capped at PLANE_BYTES, so a larger request cannot run past a plane.
    for (size_t p = 0; p < 4; ++p)
        std::memset((*this)[p], 0, plane_bytes < PLANE_BYTES ? plane_bytes : PLANE_BYTES);
}

Vga::Vga()
{
    load_standard_palette();
}

void Vga::load_standard_palette()
{
    // The 16 colours of the planar modes: EGA colour numbers in the attribute palette, and the
    // 64 EGA colours (rgbRGB: bits 0-2 at two thirds, bits 3-5 at one third) in the DAC.
    const uint8_t ega[16] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                             0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
    for (int i = 0; i < 16; ++i)
        attribute_palette[size_t(i)] = ega[i];
    // Each component is 42 for its bit among 0-2 plus 21 for its bit among 3-5: i = 0x22 gives red
    // 21, green 42, blue 0.
    auto ega_colour = [](int i) {
        auto level = [i](int primary, int secondary) {
            return uint8_t(((i >> primary) & 1) * 42 + ((i >> secondary) & 1) * 21);
        };
        return std::array<uint8_t, 3>{level(2, 5), level(1, 4), level(0, 3)};
    };
    for (int i = 0; i < 256; ++i)
        dac[size_t(i)] = i < 64 ? ega_colour(i) : std::array<uint8_t, 3>{0, 0, 0};
    // Depends on mode.bits, so set_mode assigns mode before calling this. Entries 0-15 get the
    // colours the attribute palette points at, so packed indexes 0-15 look like the planar ones.
    // Entries 16-31 form a ramp of i*63/15 (0, 4, 8 ... 63).
    if (mode.bits == 8) {
        // A 256-colour mode: the 16 colours first, then a grey ramp; the rest black.
        for (int i = 0; i < 16; ++i)
            dac[size_t(i)] = ega_colour(ega[i]);
        for (int i = 0; i < 16; ++i)
            dac[size_t(16 + i)] = {uint8_t(i * 63 / 15), uint8_t(i * 63 / 15), uint8_t(i * 63 / 15)};
        for (int i = 32; i < 64; ++i)
            dac[size_t(i)] = {0, 0, 0};
    }
}

void Vga::set_mode(const VideoMode& wanted, bool clear)
{
    mode = wanted;
    graphics = mode.bits != 0;
    window = 0;
    if (clear && graphics)
        planes.clear(mode.bits == 8 ? (mode.memory_bytes() + 3) / 4 : mode.memory_bytes() / 4);
    gc = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, uint8_t(graphics ? 0x05 : 0x0E), 0x0F, 0xFF};
    // The register indexes are reset too, so a data write that comes before any index write goes
    // to register 0.
    gc_index_ = 0;
    sequencer = {0x03, 0x01, 0x0F, 0x00, uint8_t(mode.bits == 8 ? 0x0E : 0x06)};
    latches = 0;
    load_standard_palette();
    ++changes;
}

void Vga::set_graphics_mode(bool clear)
{
    set_mode(*find_mode(0x12), clear);
}

void Vga::set_text_mode()
{
    set_mode(*find_mode(0x03), false);
}

void Vga::set_dac(uint8_t index, uint8_t red, uint8_t green, uint8_t blue)
{
    // Only the low 6 bits of each component are kept, the DAC's 0-63 range; 0x7F becomes 0x3F.
    dac[index] = {uint8_t(red & 0x3F), uint8_t(green & 0x3F), uint8_t(blue & 0x3F)};
    ++changes;
}

uint8_t Vga::read_memory(uint16_t in_window)
{
    uint32_t at = address(in_window);
    if (mode.bits == 8)   // packed: the byte itself
        return at < memory_kb * 1024u ? planes[at & 3][at >> 2] : 0xFF;
    // A planar address indexes one plane, a quarter of the card's memory: 1024 KiB gives 256 KiB a
    // plane.
    if (at >= memory_kb * 256u)
        return 0xFF;   // past the card's memory: nothing answers
    uint32_t offset = at;
    // Each planar read in range loads all four planes into the latches, which write mode 1 and the
    // logical functions use later.
    latches = 0;
    for (int p = 0; p < 4; ++p)
        latches |= uint32_t(planes[size_t(p)][offset]) << (8 * p);
    if (gc[GC_MODE] & READ_MODE) {   // read mode 1: a bit set where the pixel has the compare colour
        // Only planes enabled in the colour don't care register take part; a bit stays set only
        // where every such plane's bit equals its compare bit, and with no plane enabled the
        // result is 0xFF.
        uint8_t result = 0xFF;
        for (int p = 0; p < 4; ++p) {
            if (!(gc[GC_COLOR_DONT_CARE] & (1 << p)))
                continue;
            uint8_t want = (gc[GC_COLOR_COMPARE] >> p) & 1 ? 0xFF : 0x00;
            result &= uint8_t(~(planes[size_t(p)][offset] ^ want));
        }
        return result;
    }
    // Read mode 0 returns the plane that the read map register's low two bits select.
    return planes[gc[GC_READ_MAP] & 3][offset];
}

void Vga::write_memory(uint16_t in_window, uint8_t value)
{
    uint32_t offset = address(in_window);
    // Packed writes skip latches, masks and functions, and they count as a change even past the
    // card's memory.
    if (this->mode.bits == 8) {   // packed: the byte itself
        if (offset < memory_kb * 1024u)
            planes[offset & 3][offset >> 2] = value;
        ++changes;
        return;
    }
    if (offset >= memory_kb * 256u)
        return;
    // From here on, mode is the write mode and hides the member, which is why the packed test
    // above uses this->mode.
    uint8_t mode = gc[GC_MODE] & WRITE_MODE;
    uint8_t rotated = rotate_right(value, gc[GC_DATA_ROTATE] & ROTATE_COUNT);
    uint8_t function = uint8_t((gc[GC_DATA_ROTATE] & LOGICAL_FUNCTION) >> 3);
    uint8_t mask = gc[GC_BIT_MASK];
    // The mask gains extra bits here: bit mask 0xF0 and rotated data 0x3C give 0x30.
    if (mode == 3) {   // the rotated data ANDed with the bit mask selects the pixels
        mask &= rotated;
    }
    for (int p = 0; p < 4; ++p) {
        // Planes that the sequencer's map mask leaves out keep their bytes.
        if (!(sequencer[SEQ_MAP_MASK] & PLANE_BITS & (1 << p)))
            continue;
        uint8_t latch = byte_of(latches, p);
        uint8_t data;
        // Write mode 1 stores the latches from the last planar read and ignores value, mask and
        // function, so a read and then a write copies four planes at once.
        if (mode == 1) {
            planes[size_t(p)][offset] = latch;
            continue;
        }
        bool set_reset = (gc[GC_SET_RESET] >> p) & 1;
        // Mode 0 takes the set/reset bit for planes enabled for set/reset and the rotated byte
        // otherwise. Mode 2 fills the plane with the value's bit p. Mode 3 takes the set/reset
        // bit, with the rotated value acting only through the mask.
        if (mode == 0)
            data = (gc[GC_ENABLE_SET_RESET] >> p) & 1 ? (set_reset ? 0xFF : 0x00) : rotated;
        else if (mode == 2)
            data = (value >> p) & 1 ? 0xFF : 0x00;
        else
            data = set_reset ? 0xFF : 0x00;
        // Function 0 replaces; the others combine the data with the latch before masking.
        switch (function) {
        case 1: data &= latch; break;
        case 2: data |= latch; break;
        case 3: data ^= latch; break;
        default: break;
        }
        // Unmasked bits come from the latch, not from the plane's current byte: mask 0x0F, data
        // 0xAA and latch 0x55 give 0x5A.
        planes[size_t(p)][offset] = uint8_t((data & mask) | (latch & ~mask));
    }
    ++changes;
}

bool Vga::handles_port(uint16_t port) const
{
    return port == GC_INDEX || port == GC_DATA || port == SEQ_INDEX || port == SEQ_DATA ||
           port == DAC_WRITE_INDEX || port == DAC_DATA;
}

uint8_t Vga::port_in(uint16_t port)
{
    switch (port) {
    case GC_INDEX: return gc_index_;
    // Indexes past the register arrays read 0xFF.
    case GC_DATA: return gc_index_ < gc.size() ? gc[gc_index_] : 0xFF;
    case SEQ_INDEX: return sequencer_index_;
    case SEQ_DATA: return sequencer_index_ < sequencer.size() ? sequencer[sequencer_index_] : 0xFF;
    case DAC_WRITE_INDEX: return dac_write_index_;
    default: return 0xFF;
    }
}

void Vga::port_out(uint16_t port, uint8_t value)
{
    switch (port) {
    case GC_INDEX:
        // Four bits allow indexes 9-15, but data writes to them are dropped below.
        gc_index_ = value & 0x0F;
        break;
    case GC_DATA:
        if (gc_index_ < gc.size())
            gc[gc_index_] = value;
        break;
    case SEQ_INDEX:
        // Three bits allow indexes 5-7, which have no sequencer register, so data writes to them
        // are dropped.
        sequencer_index_ = value & 0x07;
        break;
    case SEQ_DATA:
        if (sequencer_index_ < sequencer.size())
            sequencer[sequencer_index_] = value;
        break;
    case DAC_WRITE_INDEX:
        dac_write_index_ = value;
        dac_component_ = 0;
        break;
    case DAC_DATA:
        // Components arrive red, green, blue; after the third the entry is stored and the index
        // moves on, wrapping from 255 to 0, so 768 bytes in a row load the whole DAC.
        dac_pending_[dac_component_++] = value;
        if (dac_component_ == 3) {
            set_dac(dac_write_index_++, dac_pending_[0], dac_pending_[1], dac_pending_[2]);
            dac_component_ = 0;
        }
        break;
    default:
        break;
    }
}

uint8_t Vga::status(uint64_t now_ns) const
{
    if (!shows_retrace)
        return 0x00;
    // The phase is the time since the current frame began; the first 1/32 of each period is
    // retrace. At 70 Hz the period is about 14,285,714 ns, and the retrace lasts about 446,429 ns.
    double period_ns = 1e9 / refresh_hz;
    double phase = double(now_ns) - double(uint64_t(double(now_ns) / period_ns)) * period_ns;
    return phase < period_ns * RETRACE_SHARE ? 0x09 : 0x00;
}

uint8_t Vga::pixel(int x, int y) const
{
    if (mode.bits == 8) {
        // Stored the same way as in read_memory. A planar pixel takes bit 7 - x%8 of byte
        // y*bytes_per_line + x/8 in each plane, with plane p giving index bit p: x = 10 is byte 1,
        // bit 0x20.
        uint32_t at = uint32_t(y) * mode.bytes_per_line + uint32_t(x);
        return planes[at & 3][at >> 2];
    }
    size_t offset = size_t(y) * mode.bytes_per_line + size_t(x) / 8;
    uint8_t bit = uint8_t(0x80 >> (x % 8));
    uint8_t index = 0;
    for (int p = 0; p < 4; ++p)
        if (planes[size_t(p)][offset] & bit)
            index |= uint8_t(1 << p);
    return index;
}

Rgb Vga::colour(uint8_t index) const
{
    // Planar indexes pass through the 16-entry attribute palette, and packed indexes go straight
    // to the DAC. Six-bit components scale to 0-255 with rounding: 21 gives 85, 42 gives 170, 63
    // gives 255.
    const auto& entry = dac[mode.bits == 8 ? index : attribute_palette[index & 0x0F]];
    auto eight_bit = [](uint8_t v) { return uint8_t((v * 255 + 31) / 63); };
    return {eight_bit(entry[0]), eight_bit(entry[1]), eight_bit(entry[2])};
}

}  // namespace pc
