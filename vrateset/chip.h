// Chip access, identification and the refresh register word.
#ifndef VRATESET_CHIP_H
#define VRATESET_CHIP_H

#include <stdint.h>

// One extended CRT controller register: index to 0x3D4, then the data byte on 0x3D5.
uint16_t ReadReg(uint8_t index);
void WriteReg(uint8_t index, uint16_t value);

void unlock_chip();
int16_t CheckID();

void ReadReg52();
void UpDate52(uint16_t value);
void Write525b();

// Translation between field codes and rate indexes for the chip family in ChipID.
uint16_t GetR(uint16_t scan_rate, uint16_t mode);
void Set525b();
// Puts the detected family's availability matrix in force.
void SelectAvailability();

#endif
