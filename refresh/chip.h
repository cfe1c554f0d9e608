// The Q7 chip's extended registers: reached as index/data pairs on the CRT controller's ports,
// opened by the unlock sequence, and the chip identified by them.
#ifndef REFRESH_CHIP_H
#define REFRESH_CHIP_H

#include <stdint.h>

#include "refresh/refresh_state.h"

// One register: its index to port 3D4h, then the data byte on 3D5h.
uint8_t read_register(uint8_t index);
void write_register(uint8_t index, uint8_t value);

// Opens the extended registers (38h, then 39h). They are never locked again.
void unlock_chip();

// Finds the chip's family in registers 30h, 2Eh and 2Fh (each read only when the one before
// says it tells something): state->family, and for a supported chip its high register and the
// row of its 1600x1200 mark. Only reads registers.
void identify_chip(RefreshState* state);

#endif
