// The PC speaker: a square wave from timer channel 2 for a counted busy-wait.
#ifndef UTIL_BEEP_H
#define UTIL_BEEP_H

#include <stdint.h>

void beep();
void sound(int16_t freq, uint16_t delay);

#endif
