// Unlocking and identifying the Q7 chip.
#include "vrateset/chip.h"

#include "pc_facts/ports.h"
#include "platform/port_io.h"
#include "vrateset/globals.h"

uint16_t ReadReg(uint8_t index)
{
    return indexed_read(CRTC_INDEX, index);
}

void WriteReg(uint8_t index, uint16_t value)
{
    indexed_write(CRTC_INDEX, index, uint8_t(value));
}

void unlock_chip()
{
    // Open the extended registers 0x2D..0x3F, then 0x40..0xFF. Never locked again.
    WriteReg(Q7_LOCK1, Q7_UNLOCK1);
    WriteReg(Q7_LOCK2, Q7_UNLOCK2);
}

int16_t CheckID()
{
    for (uint16_t column = 0; column < RESOLUTIONS; ++column)
        for (uint16_t row = 0; row < RATES; ++row)
            setting[column][row] = row;

    uint16_t chipset = ReadReg(Q7_CHIP_ID) & 0xF0;
    if (chipset != 0xC0 && chipset != 0xD0 && chipset != 0xE0)
        return -1;

    // Only the newest chips (0xE0) have a device byte.
    uint16_t CR2E = chipset == 0xE0 ? ReadReg(Q7_DEVICE_ID) : 0;
    int16_t RetId = 0;
    if (CR2E < 0x10) {
        SecondReg = Q7_REFRESH_HIGH_OLD;
    } else {
        SecondReg = Q7_REFRESH_HIGH;
        if (CR2E == 0x11) {
            uint16_t CR2F = ReadReg(Q7_REVISION);
            if ((CR2F & 0x40) != 0 || CR2F == 0x80)
                RetId = 1;
        }
        if (CR2E == 0x12)
            RetId = 2;
        if (CR2E == 0x14)
            RetId = 3;
        if (CR2E >= 0x31 && CR2E <= 0x40)
            RetId = 4;
    }

    // These chips drive 1600x1200 at rate 1 rather than interlaced.
    if (chipset == 0xD0 || CR2E == 0xB0 || CR2E == 0xF0) {
        AvailableRefresh[5][5] = 0;
        AvailableRefresh[5][1] = 1;
        CHIP = 1;
    }
    return RetId;
}
