// Software interrupts with register records, as the DOS C run-time libraries offer them.
#ifndef PLATFORM_INTERRUPTS_H
#define PLATFORM_INTERRUPTS_H

#include "platform/binding.h"

struct WORDREGS {
    uint16_t ax, bx, cx, dx, si, di, cflag;
};

// Byte view over the first four words, low byte first.
struct BYTEREGS {
    uint8_t al, ah, bl, bh, cl, ch, dl, dh;
};

union REGS {
    WORDREGS x;
    BYTEREGS h;
};

struct SREGS {
    uint16_t es, cs, ss, ds;
};

// Run-time library style calls: ds and es come from `segs`; the results go to `out`
// (the carry flag into out->x.cflag) and, for int86x, the segment registers back into `segs`.
int int86(int number, REGS* in, REGS* out);
int int86x(int number, REGS* in, REGS* out, SREGS* segs);

#endif
