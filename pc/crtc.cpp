/*
 * Models a CRT controller's index/data register pair over a RegisterImage: write_index picks a
 * register, and read_data and write_data reach it only while the lock registers leave it open.
 * install stores the power-on image and power_cycle copies it back, so the live registers always
 * start from that image. The vertical total is split across three registers, which
 * vertical_total_lines joins and set_vertical_total_lines splits again.
 */
#include "pc/crtc.h"

#include "pc_facts/ports.h"

namespace pc {

void Crtc::install(const RegisterImage& power_on_values)
{
    power_on = power_on_values;
    // power_on must be set before this, since power_cycle copies it into registers.
    power_cycle();
}

void Crtc::power_cycle()
{
    registers = power_on;
    index_ = 0;
}

uint16_t Crtc::vertical_total_lines() const
{
    uint16_t total = registers[CRTC_VERTICAL_TOTAL];
    if (registers[CRTC_OVERFLOW] & CRTC_OVERFLOW_VT8)
        total |= 0x100;
    if (registers[CRTC_OVERFLOW] & CRTC_OVERFLOW_VT9)
        total |= 0x200;
    if (registers[Q7_EXTENDED_OVERFLOW] & Q7_OVERFLOW_VT10)
        total |= 0x400;
    // For example, total 0x0B with VT8 set and no other overflow bit gives 0x10B plus
    // CRTC_VERTICAL_TOTAL_LESS.
    return uint16_t(total + CRTC_VERTICAL_TOTAL_LESS);
}

void Crtc::set_vertical_total_lines(uint16_t lines)
{
    // Inverts vertical_total_lines: bits 0-7 go to the total register, bits 8 and 9 to the
    // overflow register, bit 10 to the extended overflow register, and any bits above 10 are
    // dropped.
    uint16_t total = uint16_t(lines - CRTC_VERTICAL_TOTAL_LESS);
    registers[CRTC_VERTICAL_TOTAL] = uint8_t(total);
    // Only the VT8 and VT9 bits are replaced; the overflow register's other bits keep their
    // values.
    uint8_t overflow = registers[CRTC_OVERFLOW] & uint8_t(~(CRTC_OVERFLOW_VT8 | CRTC_OVERFLOW_VT9));
    if (total & 0x100)
        overflow |= CRTC_OVERFLOW_VT8;
    if (total & 0x200)
        overflow |= CRTC_OVERFLOW_VT9;
    registers[CRTC_OVERFLOW] = overflow;
    registers[Q7_EXTENDED_OVERFLOW] =
        uint8_t((registers[Q7_EXTENDED_OVERFLOW] & ~Q7_OVERFLOW_VT10) | ((total & 0x400) ? Q7_OVERFLOW_VT10 : 0));
}

// Register ranges and who opens them:
//   0x00..0x2C  standard VGA and reserved: always open
//   0x38, 0x39  the lock registers themselves: always open
//   0x2D..0x3F  open while register 0x38 holds 0x48
//   0x40..0xFF  open while register 0x39 holds 0xA5
bool Crtc::is_open(uint8_t reg) const
{
    if (reg < Q7_FIRST_EXTENDED || reg == Q7_LOCK1 || reg == Q7_LOCK2)
        return true;
    if (reg < Q7_FIRST_SYSTEM)
        return registers[Q7_LOCK1] == Q7_UNLOCK1;
    return registers[Q7_LOCK2] == Q7_UNLOCK2;
}

bool Crtc::is_read_only(uint8_t reg)
{
    return reg == Q7_DEVICE_ID || reg == Q7_REVISION || reg == Q7_CHIP_ID;
}

uint8_t Crtc::read_data() const
{
    return is_open(index_) ? registers[index_] : 0xFF;
}

void Crtc::write_data(uint8_t value)
{
    if (is_open(index_) && !is_read_only(index_))
        registers[index_] = value;
}

}  // namespace pc
