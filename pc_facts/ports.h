// Every I/O port, register index and register value the project touches, named once.
// Used alike by the program, the graphics library and the emulated PC.
#ifndef PC_FACTS_PORTS_H
#define PC_FACTS_PORTS_H

#include <stdint.h>

// CRT controller (colour addressing)
const uint16_t CRTC_INDEX = 0x3D4;          // register index
const uint16_t CRTC_DATA = 0x3D5;           // data of the indexed register

// Last of the standard VGA CRT controller registers; always open.
const uint8_t CRTC_LAST_STANDARD = 0x18;
// The vertical total: the lines of a frame (of a field, interlaced) less 2, its bits 0-7 in
// register 06h, bit 8 in 07h bit 0, bit 9 in 07h bit 5, bit 10 in the Q7's 5Eh bit 0.
const uint8_t CRTC_VERTICAL_TOTAL = 0x06;
const uint8_t CRTC_OVERFLOW = 0x07;
const uint8_t CRTC_OVERFLOW_VT8 = 0x01, CRTC_OVERFLOW_VT9 = 0x20;
const uint16_t CRTC_VERTICAL_TOTAL_LESS = 2;

// Q7 extended CRT controller registers
const uint8_t Q7_FIRST_EXTENDED = 0x2D;     // 0x2D..0x3F open while Q7_LOCK1 holds Q7_UNLOCK1
const uint8_t Q7_DEVICE_ID = 0x2E;          // device identification byte (read-only)
const uint8_t Q7_REVISION = 0x2F;           // revision byte (read-only)
const uint8_t Q7_CHIP_ID = 0x30;            // chip identification, upper nibble (read-only)
const uint8_t Q7_LOCK1 = 0x38;              // first lock register
const uint8_t Q7_LOCK2 = 0x39;              // second lock register
const uint8_t Q7_FIRST_SYSTEM = 0x40;       // 0x40..0xFF open while Q7_LOCK2 holds Q7_UNLOCK2
const uint8_t Q7_REFRESH_HIGH = 0x41;       // refresh word high byte, newer families
const uint8_t Q7_REFRESH_LOW = 0x52;        // refresh word low byte, every family
const uint8_t Q7_REFRESH_HIGH_OLD = 0x5B;   // refresh word high byte, older family-0 chips
const uint8_t Q7_EXTENDED_OVERFLOW = 0x5E;  // bit 0: vertical total bit 10
const uint8_t Q7_OVERFLOW_VT10 = 0x01;

const uint8_t Q7_UNLOCK1 = 0x48;            // opens 0x2D..0x3F
const uint8_t Q7_UNLOCK2 = 0xA5;            // opens 0x40..0xFF

// Graphics controller
const uint16_t GC_INDEX = 0x3CE;
const uint16_t GC_DATA = 0x3CF;
const uint8_t GC_SET_RESET = 0x00;          // colour written by set/reset, one bit a plane
const uint8_t GC_ENABLE_SET_RESET = 0x01;   // planes that take the set/reset colour
const uint8_t GC_COLOR_COMPARE = 0x02;
const uint8_t GC_DATA_ROTATE = 0x03;        // rotate count and logical function
const uint8_t GC_READ_MAP = 0x04;           // plane read by the CPU in read mode 0
const uint8_t GC_MODE = 0x05;               // write mode, read mode
const uint8_t GC_MISC = 0x06;
const uint8_t GC_COLOR_DONT_CARE = 0x07;
const uint8_t GC_BIT_MASK = 0x08;           // pixels of a byte a write may change

// Sequencer
const uint16_t SEQ_INDEX = 0x3C4;
const uint16_t SEQ_DATA = 0x3C5;
const uint8_t SEQ_MAP_MASK = 0x02;          // planes a CPU write reaches

// DAC
const uint16_t DAC_WRITE_INDEX = 0x3C8;
const uint16_t DAC_DATA = 0x3C9;

// VGA input status 1 (colour addressing)
const uint16_t INPUT_STATUS = 0x3DA;
const uint8_t STATUS_DISPLAY_OFF = 0x01;    // the display is blanked (a retrace)
const uint8_t STATUS_VERTICAL_RETRACE = 0x08;

// Programmable interval timer and system control port
const uint16_t PIT_CHANNEL0 = 0x40;         // channel 0 counter (the system's clock tick)
const uint16_t PIT_CHANNEL2 = 0x42;         // channel 2 counter (speaker tone)
const uint16_t PIT_COMMAND = 0x43;          // mode/command register: bits 7-6 the channel
const uint8_t PIT_SELECT_CHANNEL = 0xC0, PIT_CHANNEL0_SELECT = 0x00, PIT_CHANNEL2_SELECT = 0x80;
const uint8_t PIT_LATCH0 = 0x00;            // channel 0: keep the count for reading
const uint8_t PIT_MODE2_LOW_HIGH0 = 0x34;   // channel 0, low then high byte, mode 2 (rate generator)
const uint8_t PIT_MODE3_LOW_HIGH0 = 0x36;   // channel 0, low then high byte, mode 3 (the BIOS's)
const uint16_t SYSTEM_CONTROL = 0x61;       // bit 0 gates channel 2, bit 1 feeds the speaker
const uint8_t SPEAKER_GATE = 0x01;
const uint8_t SPEAKER_DATA = 0x02;

// The timer's input clock, as the hardware runs it
const uint32_t PIT_CLOCK_HZ = 1193182;

#endif
