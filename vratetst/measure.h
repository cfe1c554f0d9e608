// Measuring the vertical refresh, and the keyboard while the pattern shows: timer channel 0 as
// a stopwatch (1,193,182 ticks a second), the starts of the vertical retrace on input status
// 3DAh bit 3, and the keyboard through the BIOS.
#ifndef VRATETST_MEASURE_H
#define VRATETST_MEASURE_H

#include <stdint.h>

struct Stopwatch {
    uint16_t last_count;   // the timer's count at the last reading
    uint32_t ticks;        // ticks since start_stopwatch
};

// Timer channel 0 counting down by one (mode 2) from here on; stop_stopwatch leaves it as the
// BIOS had it (mode 3, the 18.2 Hz tick).
void start_stopwatch(Stopwatch* watch);
void stop_stopwatch();

// Reads the timer and adds the ticks since the last reading. The count goes down by one a tick
// and wraps from 0 (65536) to 65535: the difference modulo 65536 counts a wrap-around, as long
// as readings come within 55 ms of each other.
void read_stopwatch(Stopwatch* watch);

// The vertical refresh over 30 frames, in tenths of Hz; 0 when the display shows no retrace.
uint16_t measure_refresh(Stopwatch* watch);

// The lines between two retraces, from the CRT controller's vertical total (registers 06h and
// 07h, and the Q7's 5Eh, open once the chip is unlocked).
uint16_t lines_a_retrace();

// The key pressed within `seconds` (its character; 0 for an extended key), or 0 when none was.
// The keyboard is read through the BIOS, not DOS: DOS's status call runs its Ctrl-C handler
// (INT 23h), which would end the program with a tried rate and the test mode left behind.
int wait_for_key(Stopwatch* watch, uint16_t seconds);
// Empties the keyboard buffer, through the BIOS: the keys pressed meanwhile do not reach the
// DOS prompt, and a Ctrl-C among them is no break for DOS's calls at the end.
void forget_keys();

#endif
