#include "util/beep.h"

#include "platform/pc_ports.h"
#include "platform/port_io.h"

static const uint32_t TIMER_CLOCK_HZ = 1193280;   // as the system counts the timer's input

void beep()
{
    sound(1500, 60000);
}

void sound(int16_t freq, uint16_t delay)
{
    if (freq < 19)
        return;   // no 16-bit divisor gives such a tone (and 0 would divide by zero)
    uint16_t divisor = uint16_t(TIMER_CLOCK_HZ / uint32_t(int32_t(freq)));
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
