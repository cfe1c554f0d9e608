#include "util/beep.h"

#include "pc_facts/ports.h"
#include "platform/port_io.h"

// The timer clock the divisor is worked out with: a rounder figure than the hardware's
// PIT_CLOCK_HZ, so the tone comes out a few hundredths of a per cent high.
static const uint32_t BEEP_CLOCK_HZ = 1193280;

void beep()
{
    sound(1500, 60000);
}

void sound(int16_t freq, uint16_t delay)
{
    if (freq < 19)
        return;   // no 16-bit divisor gives such a tone (and 0 would divide by zero)
    uint16_t divisor = uint16_t(BEEP_CLOCK_HZ / uint32_t(int32_t(freq)));
    // Channel 2, low byte then high byte, mode 3 (square wave), binary count.
    port_out(PIT_COMMAND, 0xB6);
    port_out(PIT_CHANNEL2, uint8_t(divisor));
    port_out(PIT_CHANNEL2, uint8_t(divisor >> 8));
    uint8_t kept = port_in(SYSTEM_CONTROL);
    // Gate channel 2 and pass its output to the speaker.
    port_out(SYSTEM_CONTROL, uint8_t(kept | SPEAKER_GATE | SPEAKER_DATA));
    // The wait: one read of port 0x61 a pass, about a microsecond of bus time each.
    for (uint16_t pass = 0; pass < delay; ++pass)
        port_in(SYSTEM_CONTROL);
    port_out(SYSTEM_CONTROL, kept);
}
