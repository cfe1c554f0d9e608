// The PC's first megabyte and what DOS keeps in it for a program: the memory map, the program
// segment prefix, and the sizes DOS gives its names and command lines.
#ifndef PC_FACTS_MEMORY_H
#define PC_FACTS_MEMORY_H

#include <stdint.h>

// --- the memory map ---
const uint32_t MEMORY_SIZE = 0x100000;          // what a real-mode address reaches
const uint32_t VIDEO_WINDOW = 0xA0000;          // graphics frame buffer, 64 KiB
const uint32_t VIDEO_WINDOW_SIZE = 0x10000;
const uint32_t TEXT_WINDOW = 0xB0000;           // text-mode buffers
const uint32_t ROM_START = 0xC0000;             // video BIOS and system ROM, up to the end
const uint16_t VGA_SEGMENT = 0xA000;            // VIDEO_WINDOW as a segment
const uint16_t VIDEO_ROM_SEGMENT = 0xC000;      // the video BIOS, its fonts among it
const uint16_t CONVENTIONAL_END_SEGMENT = 0xA000;   // conventional memory ends at 640 KiB
const uint16_t PARAGRAPH = 16;                  // bytes of one segment step
const uint32_t ADDRESS_WRAP = MEMORY_SIZE - 1;  // the 8086's 20 address lines: above 1 MiB wraps to 0

// The linear address of segment:offset.
inline uint32_t linear(uint16_t segment, uint16_t offset)
{
    return uint32_t(segment) * PARAGRAPH + offset;
}

// --- the program segment prefix (PSP), 256 bytes before a program ---
const uint16_t PSP_SIZE = 0x100;
const uint16_t PSP_MEMORY_TOP = 0x02;           // word: first segment past the program's block
const uint16_t PSP_ENVIRONMENT = 0x2C;          // word: segment of the environment strings
const uint16_t PSP_FCB1 = 0x5C, PSP_FCB2 = 0x6C;   // default file control blocks
const uint16_t PSP_TAIL_LENGTH = 0x80;          // byte: length of the command tail
const uint16_t PSP_TAIL = 0x81;                 // the command tail, ended by a CR
const uint16_t COM_START = 0x100;               // a .COM is loaded and entered at PSP:0100
// A .COM fills at most its segment from 0100h, with a word of stack left at the top.
const uint32_t COM_MOST_BYTES = 0x10000 - COM_START - 2;

// --- sizes DOS gives text ---
const uint16_t DOS_PATH_SIZE = 128;             // a path: 127 characters and the terminator
const uint16_t COMMAND_TAIL_MAX = 126;          // characters of a command tail in the PSP
const uint16_t BATCH_LINE_MAX = 127;            // characters of a batch line COMMAND.COM keeps

#endif
