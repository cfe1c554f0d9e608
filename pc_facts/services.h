// The software services of the PC that the program calls and the emulated PC answers:
// interrupt vectors, function numbers, DOS error codes, key codes and font glyphs, named
// once for every layer (ports and registers are in ports.h).
#ifndef PC_FACTS_SERVICES_H
#define PC_FACTS_SERVICES_H

#include <stdint.h>

// --- interrupt vectors ---
const uint8_t INT_VIDEO = 0x10;                 // video BIOS
const uint8_t INT_KEYBOARD = 0x16;              // keyboard BIOS
const uint8_t INT_TERMINATE = 0x20;             // ends the program (a .COM's RET reaches it)
const uint8_t INT_DOS = 0x21;                   // DOS services
const uint8_t INT_MOUSE = 0x33;                 // mouse driver

// --- video BIOS, function in AH ---
const uint8_t VIDEO_SET_MODE = 0x00;            // AL = mode; AL bit 7 keeps video memory
const uint8_t VIDEO_MODE_TEXT = 0x03;           //   80x25 colour text
const uint8_t VIDEO_MODE_VGA16 = 0x12;          //   640x480, 16 colours
const uint8_t VIDEO_KEEP_MEMORY = 0x80;
const uint8_t VIDEO_PALETTE = 0x10;             // AL = VIDEO_SET_ONE_DAC: BL register, DH red, CH green, CL blue
const uint8_t VIDEO_SET_ONE_DAC = 0x10;
const uint8_t VIDEO_CHARACTER_GENERATOR = 0x11; // AL = VIDEO_FONT_INFORMATION, BH = font:
const uint8_t VIDEO_FONT_INFORMATION = 0x30;    //   ES:BP table, CX bytes a glyph, DL rows - 1
const uint8_t VIDEO_FONT_8X14 = 0x02;
const uint8_t VIDEO_FONT_8X8 = 0x03;            //   characters 0..127
const uint8_t VIDEO_FONT_8X16 = 0x06;
const uint8_t VIDEO_ALTERNATE_SELECT = 0x12;    // BL = VIDEO_REFRESH_CONTROL: AL 0 display on, 1 off
const uint8_t VIDEO_REFRESH_CONTROL = 0x36;
const uint8_t VIDEO_VBE = 0x4F;                 // VESA BIOS extension; AL the function; AX 004Fh: done
const uint8_t VBE_CONTROLLER_INFO = 0x00;       // ES:DI 256 bytes: "VESA", version, modes, memory
const uint8_t VBE_MODE_INFO = 0x01;             // CX mode; ES:DI 256 bytes
const uint8_t VBE_SET_MODE = 0x02;              // BX mode (bit 15: keep video memory)
const uint8_t VBE_CURRENT_MODE = 0x03;          // BX the mode
const uint8_t VBE_WINDOW = 0x05;                // BH 0: set window BL to DX (granularity units); 1: get
const uint8_t VBE_DDC = 0x15;                   // BL VBE_DDC_CAPABILITIES or VBE_DDC_READ_EDID
const uint8_t VBE_DDC_CAPABILITIES = 0x00;      // BL bit 1: DDC2; BH seconds a block takes
const uint8_t VBE_DDC_READ_EDID = 0x01;         // CX 0 (the controller), DX 0 (block 0), ES:DI 128 bytes
const uint8_t VBE_DDC2 = 0x02;
const uint16_t VBE_DONE = 0x004F, VBE_FAILED = 0x014F;
const uint16_t VBE_KEEP_MEMORY = 0x8000;

// --- keyboard BIOS, function in AH ---
const uint8_t KEYBOARD_READ = 0x00;             // waits; AL character, AH scan code
const uint8_t KEYBOARD_STATUS = 0x01;           // zero flag clear when a key waits (AX as READ)

// --- DOS, function in AH ---
const uint8_t DOS_DIRECT_INPUT = 0x07;          // waits; AL character, no echo, no Ctrl-C check
const uint8_t DOS_PRINT_STRING = 0x09;          // DS:DX text ended by '$', to standard output
const uint8_t DOS_INPUT_STATUS = 0x0B;          // AL 0xFF when a key waits, else 0
const uint8_t DOS_GET_DATE = 0x2A;              // CX year, DH month, DL day, AL weekday
const uint8_t DOS_GET_TIME = 0x2C;              // CH hour, CL minute, DH second, DL 1/100 s
const uint8_t DOS_LAST_OF_VERSION_1 = 0x2E;     // DOS 1 has no function above this one
const uint8_t DOS_GET_VERSION = 0x30;           // AL major, AH minor (DOS 1: AL 0)
const uint8_t DOS_CREATE = 0x3C;                // DS:DX name, CX attributes; AX handle (read/write)
const uint8_t DOS_OPEN = 0x3D;                  // DS:DX name, AL access; AX handle
const uint8_t DOS_CLOSE = 0x3E;                 // BX handle
const uint8_t DOS_READ = 0x3F;                  // BX handle, CX count, DS:DX buffer; AX bytes read
const uint8_t DOS_WRITE = 0x40;                 // likewise; AX bytes written (short: disk full)
const uint8_t DOS_DELETE = 0x41;                // DS:DX name
const uint8_t DOS_SEEK = 0x42;                  // BX handle, AL origin, CX:DX offset; DX:AX position
const uint8_t DOS_ALLOCATE = 0x48;              // BX paragraphs; AX segment (BX largest free on error)
const uint8_t DOS_FREE = 0x49;                  // ES segment
const uint8_t DOS_RESIZE = 0x4A;                // ES segment, BX paragraphs (BX largest on error)
const uint8_t DOS_EXIT = 0x4C;                  // AL exit code; does not return
const uint8_t DOS_RENAME = 0x56;                // DS:DX old name, ES:DI new name
const uint8_t DOS_COMMIT = 0x68;                // BX handle: its data and directory entry to disk

const uint8_t DOS_ACCESS_READ = 0;              // DOS_OPEN access codes (AL bits 0-2)
const uint8_t DOS_ACCESS_WRITE = 1;
const uint8_t DOS_ACCESS_READ_WRITE = 2;
const uint16_t DOS_ATTRIBUTE_READ_ONLY = 0x01;  // DOS_CREATE attributes (CX)
const uint8_t DOS_SEEK_START = 0, DOS_SEEK_CURRENT = 1, DOS_SEEK_END = 2;

const uint16_t DOS_STDIN = 0, DOS_STDOUT = 1, DOS_STDERR = 2, DOS_STDAUX = 3, DOS_STDPRN = 4;

// DOS error codes: AX after a call that returns with the carry flag set.
const uint16_t DOS_ERROR_INVALID_FUNCTION = 0x01;
const uint16_t DOS_ERROR_FILE_NOT_FOUND = 0x02;
const uint16_t DOS_ERROR_PATH_NOT_FOUND = 0x03;
const uint16_t DOS_ERROR_TOO_MANY_OPEN_FILES = 0x04;
const uint16_t DOS_ERROR_ACCESS_DENIED = 0x05;
const uint16_t DOS_ERROR_INVALID_HANDLE = 0x06;
const uint16_t DOS_ERROR_MEMORY_DESTROYED = 0x07;
const uint16_t DOS_ERROR_INSUFFICIENT_MEMORY = 0x08;
const uint16_t DOS_ERROR_INVALID_BLOCK = 0x09;
const uint16_t DOS_ERROR_INVALID_ACCESS = 0x0C;
const uint16_t DOS_ERROR_INVALID_DRIVE = 0x0F;
const uint16_t DOS_ERROR_NOT_SAME_DEVICE = 0x11;

// --- mouse driver, function in AX ---
const uint16_t MOUSE_RESET = 0x0000;            // AX 0xFFFF when installed (BX buttons), else 0
const uint16_t MOUSE_SHOW_CURSOR = 0x0001;
const uint16_t MOUSE_HIDE_CURSOR = 0x0002;
const uint16_t MOUSE_PRESS_DATA = 0x0005;       // BX button; BX presses since last asked, CX, DX last press
const uint16_t MOUSE_LIMIT_X = 0x0007;          // CX, DX
const uint16_t MOUSE_LIMIT_Y = 0x0008;          // CX, DX
const uint16_t MOUSE_INSTALLED = 0xFFFF;
const uint16_t MOUSE_LEFT_BUTTON = 0;

// --- characters as the keyboard delivers them ---
const uint8_t KEY_CTRL_C = 0x03;               // DOS's console calls take it as a break
const uint8_t KEY_ENTER = 0x0D;
const uint8_t KEY_ESCAPE = 0x1B;

// --- code page 437 glyphs the program draws ---
const uint8_t GLYPH_HORIZONTAL_LINE = 0xC4;     // a line across the whole cell
const uint8_t GLYPH_CHECK_MARK = 251;           // the program's own font: its check mark

#endif
