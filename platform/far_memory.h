// Memory given as segment and offset (real-mode addressing).
#ifndef PLATFORM_FAR_MEMORY_H
#define PLATFORM_FAR_MEMORY_H

#include <stdint.h>

uint8_t far_read(uint16_t segment, uint16_t offset);
void far_write(uint16_t segment, uint16_t offset, uint8_t value);

#endif
