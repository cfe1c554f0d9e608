// The refresh register word: register 0x52 (low byte) and SecondReg (high byte).
//   bits 0-3   register 0x52's own low nibble, carried through
//   bits 4-6   640x480 field     bits 7-9   800x600 field (straddles both registers)
//   bits 10-12 1024x768 field    bits 13-15 1280x1024 field
#include "pc_facts/ports.h"
#include "vrateset/chip.h"
#include "vrateset/globals.h"

void ReadReg52()
{
    Reg52 = ReadReg(Q7_REFRESH_LOW);
    R525b = Reg52;
    Reg5b = ReadReg(SecondReg);
    R525b = uint16_t(R525b | (Reg5b << 8));
    for (uint16_t f = 0; f < FIELDS; ++f)
        *RefreshFields[f].code = R525b & RefreshFields[f].mask;
}

// Writes the word: register 0x52 first, then all eight bits of SecondReg.
static void WriteWord()
{
    WriteReg(Q7_REFRESH_LOW, R525b & 0xFF);
    WriteReg(SecondReg, R525b >> 8);
}

void UpDate52(uint16_t value)
{
    Reg52 = ReadReg(Q7_REFRESH_LOW);
    R525b = uint16_t((Reg52 & REFRESH_CARRIED) | (value & ~REFRESH_CARRIED));
    WriteWord();
}

void Write525b()
{
    Reg52 = ReadReg(Q7_REFRESH_LOW) & REFRESH_CARRIED;
    Set525b();
    R525b = Reg52;
    for (uint16_t f = 0; f < FIELDS; ++f)
        R525b = uint16_t(R525b | (*RefreshFields[f].code << RefreshFields[f].shift));
    WriteWord();
}
