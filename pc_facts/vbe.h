// The blocks of the VESA BIOS extension (VBE 1.2) as the video BIOS fills them and a program
// reads them: the controller's information (4F00h) and a mode's (4F01h), 256 bytes each.
#ifndef PC_FACTS_VBE_H
#define PC_FACTS_VBE_H

#include <stdint.h>

// A real-mode far pointer as it lies in memory: the offset, then the segment.
struct __attribute__((packed)) RealModePointer {
    uint16_t offset, segment;
};

const uint32_t VBE_SIGNATURE = 'V' | 'E' << 8 | 'S' << 16 | uint32_t('A') << 24;   // "VESA"
const uint16_t VBE_LIST_END = 0xFFFF;      // ends the mode list

struct __attribute__((packed)) VbeInfoBlock {
    uint32_t signature;              // VBE_SIGNATURE
    uint16_t version;                // BCD: 0102h for 1.2
    RealModePointer oem_string;
    uint32_t capabilities;
    RealModePointer mode_list;       // mode numbers, ended by VBE_LIST_END
    uint16_t memory_blocks;          // video memory in 64 KiB blocks
    uint8_t reserved[236];
};

const uint16_t VBE_MODE_SUPPORTED = 0x0001;   // attributes: the card has the memory for it
const uint16_t VBE_MODE_EXTENDED_INFO = 0x0002, VBE_MODE_COLOUR = 0x0008, VBE_MODE_GRAPHICS = 0x0010;
const uint8_t VBE_WINDOW_THERE = 0x01, VBE_WINDOW_READABLE = 0x02, VBE_WINDOW_WRITABLE = 0x04;
const uint8_t VBE_MODEL_PLANAR = 3, VBE_MODEL_PACKED = 4;

struct __attribute__((packed)) VbeModeInfoBlock {
    uint16_t attributes;
    uint8_t window_a_attributes, window_b_attributes;
    uint16_t window_granularity_kb;  // the window moves in steps of this
    uint16_t window_size_kb;
    uint16_t window_a_segment, window_b_segment;
    RealModePointer window_function;
    uint16_t bytes_per_line;         // in a plane (planar) or in memory (packed)
    uint16_t width, height;          // pixels
    uint8_t char_width, char_height;
    uint8_t planes;
    uint8_t bits_per_pixel;
    uint8_t banks;
    uint8_t memory_model;            // VBE_MODEL_PLANAR or VBE_MODEL_PACKED
    uint8_t bank_size_kb;
    uint8_t image_pages;             // pages beyond the first
    uint8_t reserved_one;            // 1 in VBE 1.2
    uint8_t reserved[225];
};

static_assert(sizeof(VbeInfoBlock) == 256 && sizeof(VbeModeInfoBlock) == 256, "VBE blocks are 256 bytes");

#endif
