// Single pixels on the planar 640x480 page, and the video BIOS call with a whole register block.
#ifndef ULIB_PIXEL_H
#define ULIB_PIXEL_H

#include <stdint.h>

// Register block of _INT10, in this order.
enum Int10Word { INT10_AX, INT10_BX, INT10_CX, INT10_DX, INT10_BP, INT10_SI, INT10_DI, INT10_FLAGS, INT10_DS, INT10_ES,
                 INT10_WORDS };

void _Write_Dot(int16_t x, int16_t y, int16_t colour);
void Get_Address(uint16_t x, uint16_t y, uint16_t* offset, uint8_t* mask);
void _INT10(uint16_t* block);
uint16_t _PSW();

#endif
