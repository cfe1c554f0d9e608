// A monitor's description of itself, EDID 1.3, as the monitor sends it over DDC and the VBE's
// DDC function (4F15h) hands it to a program: one block of 128 bytes whose bytes sum to 0.
#ifndef PC_FACTS_EDID_H
#define PC_FACTS_EDID_H

#include <stdint.h>

const uint16_t EDID_BLOCK_BYTES = 128;
inline constexpr uint8_t EDID_HEADER[8] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
const uint16_t EDID_YEAR_BASE = 1990;

// A descriptor: a detailed timing, or (its first two bytes 0) a display descriptor.
struct __attribute__((packed)) EdidDescriptor {
    uint16_t pixel_clock;   // 10 kHz units; 0: a display descriptor
    uint8_t reserved;
    uint8_t tag;            // of a display descriptor: EDID_RANGE_LIMITS, EDID_MONITOR_NAME ...
    uint8_t reserved_too;
    uint8_t data[13];
};
const uint8_t EDID_RANGE_LIMITS = 0xFD;    // data: min V Hz, max V Hz, min H kHz, max H kHz, max pixel clock / 10 MHz
const uint8_t EDID_MONITOR_NAME = 0xFC;    // data: up to 13 characters, ended by 0Ah, padded with blanks
const uint8_t EDID_SERIAL_TEXT = 0xFF;
const uint8_t EDID_DUMMY = 0x10;
const uint8_t EDID_TEXT_END = 0x0A, EDID_TEXT_PAD = 0x20;
enum EdidRangeLimit { EDID_MIN_V_HZ, EDID_MAX_V_HZ, EDID_MIN_H_KHZ, EDID_MAX_H_KHZ, EDID_MAX_PIXEL_CLOCK };

struct __attribute__((packed)) EdidBlock {
    uint8_t header[8];            // EDID_HEADER
    uint8_t maker[2];             // three letters, 5 bits each ('A' is 1), high byte first
    uint16_t product;
    uint32_t serial;
    uint8_t week;                 // of manufacture, 1 to 53
    uint8_t year;                 // of manufacture, less EDID_YEAR_BASE
    uint8_t version, revision;    // 1 and 3
    uint8_t video_input;          // bit 7 clear: analogue
    uint8_t width_cm, height_cm;
    uint8_t gamma;                // (gamma x 100) - 100
    uint8_t features;
    uint8_t colour[10];
    uint8_t established[3];       // one bit for each of EDID_ESTABLISHED_TIMINGS
    uint16_t standard[8];         // 0101h: unused
    EdidDescriptor descriptors[4];
    uint8_t extensions;
    uint8_t checksum;             // makes the 128 bytes sum to 0
};
static_assert(sizeof(EdidBlock) == EDID_BLOCK_BYTES, "an EDID block is 128 bytes");
// The same places as byte offsets, for a reader that walks the bytes.
const uint16_t EDID_MAKER = 8, EDID_YEAR = 17, EDID_DESCRIPTORS = 54, EDID_DESCRIPTOR_BYTES = 18;
const uint16_t EDID_DESCRIPTOR_TAG = 3, EDID_DESCRIPTOR_DATA = 5;
static_assert(__builtin_offsetof(EdidBlock, descriptors) == EDID_DESCRIPTORS && sizeof(EdidDescriptor) == EDID_DESCRIPTOR_BYTES,
              "EDID offsets");

// The established timings, in the order of their bits: byte 35 bit 7 first, down to byte 37
// bit 7. Their horizontal frequencies in tenths of kHz.
struct EstablishedTiming {
    uint16_t width, height;
    uint8_t hz;
    bool interlaced;
    uint16_t tenths_khz;
};
const uint16_t EDID_ESTABLISHED_TIMINGS = 17;
inline constexpr EstablishedTiming EDID_ESTABLISHED[EDID_ESTABLISHED_TIMINGS] = {
    {720, 400, 70, false, 315},  {720, 400, 88, false, 394},  {640, 480, 60, false, 315},  {640, 480, 67, false, 350},
    {640, 480, 72, false, 379},  {640, 480, 75, false, 375},  {800, 600, 56, false, 352},  {800, 600, 60, false, 379},
    {800, 600, 72, false, 481},  {800, 600, 75, false, 469},  {832, 624, 75, false, 497},  {1024, 768, 87, true, 355},
    {1024, 768, 60, false, 484}, {1024, 768, 70, false, 565}, {1024, 768, 75, false, 600}, {1280, 1024, 75, false, 800},
    {1152, 870, 75, false, 687},
};

#endif
