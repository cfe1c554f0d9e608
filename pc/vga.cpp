#include "pc/vga.h"

#include "pc_facts/ports.h"

namespace pc {

namespace {

// Graphics controller register bits.
const uint8_t ROTATE_COUNT = 0x07;        // data rotate: bits 0-2
const uint8_t LOGICAL_FUNCTION = 0x18;    // data rotate: bits 3-4 (replace, AND, OR, XOR)
const uint8_t WRITE_MODE = 0x03;          // mode: bits 0-1
const uint8_t READ_MODE = 0x08;           // mode: bit 3
const uint8_t PLANE_BITS = 0x0F;

uint8_t byte_of(uint32_t word, int plane) { return uint8_t(word >> (8 * plane)); }

uint8_t rotate_right(uint8_t value, int count)
{
    count &= 7;
    return count == 0 ? value : uint8_t((value >> count) | (value << (8 - count)));
}

}  // namespace

Vga::Vga()
{
    load_standard_palette();
}

void Vga::load_standard_palette()
{
    // The 16 colours of the mode: EGA colour numbers in the attribute palette, and the 64
    // EGA colours (rgbRGB: bits 0-2 at two thirds, bits 3-5 at one third) in the DAC.
    const uint8_t ega[16] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                             0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
    for (int i = 0; i < 16; ++i)
        attribute_palette[size_t(i)] = ega[i];
    for (int i = 0; i < 64; ++i) {
        auto level = [i](int primary, int secondary) {
            return uint8_t(((i >> primary) & 1) * 42 + ((i >> secondary) & 1) * 21);
        };
        dac[size_t(i)] = {level(2, 5), level(1, 4), level(0, 3)};
    }
}

void Vga::set_graphics_mode(bool clear)
{
    graphics = true;
    if (clear)
        for (auto& plane : planes)
            plane.fill(0);
    gc = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x0F, 0xFF};
    gc_index_ = 0;
    sequencer = {0x03, 0x01, 0x0F, 0x00, 0x06};
    latches = 0;
    load_standard_palette();
    ++changes;
}

void Vga::set_text_mode()
{
    graphics = false;
    load_standard_palette();
    ++changes;
}

void Vga::set_dac(uint8_t index, uint8_t red, uint8_t green, uint8_t blue)
{
    dac[index] = {uint8_t(red & 0x3F), uint8_t(green & 0x3F), uint8_t(blue & 0x3F)};
    ++changes;
}

uint8_t Vga::read_memory(uint16_t offset)
{
    latches = 0;
    for (int p = 0; p < 4; ++p)
        latches |= uint32_t(planes[size_t(p)][offset]) << (8 * p);
    if (gc[GC_MODE] & READ_MODE) {   // read mode 1: a bit set where the pixel has the compare colour
        uint8_t result = 0xFF;
        for (int p = 0; p < 4; ++p) {
            if (!(gc[GC_COLOR_DONT_CARE] & (1 << p)))
                continue;
            uint8_t want = (gc[GC_COLOR_COMPARE] >> p) & 1 ? 0xFF : 0x00;
            result &= uint8_t(~(planes[size_t(p)][offset] ^ want));
        }
        return result;
    }
    return planes[gc[GC_READ_MAP] & 3][offset];
}

void Vga::write_memory(uint16_t offset, uint8_t value)
{
    uint8_t mode = gc[GC_MODE] & WRITE_MODE;
    uint8_t rotated = rotate_right(value, gc[GC_DATA_ROTATE] & ROTATE_COUNT);
    uint8_t function = uint8_t((gc[GC_DATA_ROTATE] & LOGICAL_FUNCTION) >> 3);
    uint8_t mask = gc[GC_BIT_MASK];
    if (mode == 3) {   // the rotated data ANDed with the bit mask selects the pixels
        mask &= rotated;
    }
    for (int p = 0; p < 4; ++p) {
        if (!(sequencer[SEQ_MAP_MASK] & PLANE_BITS & (1 << p)))
            continue;
        uint8_t latch = byte_of(latches, p);
        uint8_t data;
        if (mode == 1) {
            planes[size_t(p)][offset] = latch;
            continue;
        }
        bool set_reset = (gc[GC_SET_RESET] >> p) & 1;
        if (mode == 0)
            data = (gc[GC_ENABLE_SET_RESET] >> p) & 1 ? (set_reset ? 0xFF : 0x00) : rotated;
        else if (mode == 2)
            data = (value >> p) & 1 ? 0xFF : 0x00;
        else
            data = set_reset ? 0xFF : 0x00;
        switch (function) {
        case 1: data &= latch; break;
        case 2: data |= latch; break;
        case 3: data ^= latch; break;
        default: break;
        }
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
        gc_index_ = value & 0x0F;
        break;
    case GC_DATA:
        if (gc_index_ < gc.size())
            gc[gc_index_] = value;
        break;
    case SEQ_INDEX:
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

uint8_t Vga::pixel(int x, int y) const
{
    size_t offset = size_t(y) * BYTES_PER_LINE + size_t(x) / 8;
    uint8_t bit = uint8_t(0x80 >> (x % 8));
    uint8_t index = 0;
    for (int p = 0; p < 4; ++p)
        if (planes[size_t(p)][offset] & bit)
            index |= uint8_t(1 << p);
    return index;
}

Rgb Vga::colour(uint8_t index) const
{
    const auto& entry = dac[attribute_palette[index & 0x0F]];
    auto eight_bit = [](uint8_t v) { return uint8_t((v * 255 + 31) / 63); };
    return {eight_bit(entry[0]), eight_bit(entry[1]), eight_bit(entry[2])};
}

}  // namespace pc
