// Measuring the vertical refresh: the starts of the vertical retrace (input status 3DAh, bit
// 3) counted over 30 frames, timed with timer channel 0 (1,193,182 ticks a second).
#include "pc_facts/ports.h"
#include "pc_facts/services.h"
#include "platform/binding.h"
#include "vratetst/vratetst.h"

namespace {

const uint32_t TICKS_A_SECOND = PIT_CLOCK_HZ;
const uint16_t FRAMES = 30;
// A retrace comes at least this often at any rate a monitor takes (a quarter second: 4 Hz).
const uint32_t MOST_TICKS_WITHOUT_RETRACE = TICKS_A_SECOND / 4;
// And the timer counts: polls enough for several seconds on any PC (measuring, or waiting for
// a key), if it should not.
const uint32_t MOST_POLLS = 20000000;

PROGRAM_STATE uint16_t LastCount;   // the timer's count at the last reading
PROGRAM_STATE uint32_t Ticks;       // ticks since TimerStart

// Reads the timer and adds the ticks since the last reading. The count goes down by one a tick
// and wraps from 0 (65536) to 65535: the difference modulo 65536 counts a wrap-around, as long
// as readings come within 55 ms of each other.
void Tick()
{
    port_out(PIT_COMMAND, PIT_LATCH0);
    uint16_t count = port_in(PIT_CHANNEL0);
    count = uint16_t(count | port_in(PIT_CHANNEL0) << 8);
    Ticks += uint16_t(LastCount - count);
    LastCount = count;
}

bool InRetrace()
{
    return (port_in(INPUT_STATUS) & STATUS_VERTICAL_RETRACE) != 0;
}

// The keyboard BIOS (INT 16h).
bool KeyWaiting()
{
    CpuRegisters r = {};
    r.ax = uint16_t(KEYBOARD_STATUS << 8);
    Interrupt(INT_KEYBOARD, r);
    return (r.flags & CPU_ZERO_FLAG) == 0;
}

uint8_t ReadKey()
{
    CpuRegisters r = {};   // AH 0: read; an extended key comes whole, character 0
    Interrupt(INT_KEYBOARD, r);
    return uint8_t(r.ax);
}

}  // namespace

void TimerStart()
{
    // Mode 2, from 65536: the same 18.2 Hz tick the BIOS keeps, counted down by one.
    port_out(PIT_COMMAND, PIT_MODE2_LOW_HIGH0);
    port_out(PIT_CHANNEL0, 0);
    port_out(PIT_CHANNEL0, 0);
    LastCount = 0;
    Ticks = 0;
    Tick();
}

void TimerStop()
{
    port_out(PIT_COMMAND, PIT_MODE3_LOW_HIGH0);   // as the BIOS sets it: mode 3, from 65536
    port_out(PIT_CHANNEL0, 0);
    port_out(PIT_CHANNEL0, 0);
}

uint16_t MeasureRefresh()
{
    int16_t frames = -1;   // the first retrace that starts begins the count
    uint32_t first = 0, last = Ticks;
    bool was = true;       // a retrace under way when we look first is no start
    for (uint32_t polls = 0; polls < MOST_POLLS; ++polls) {
        Tick();
        bool now = InRetrace();
        if (now && !was) {
            if (frames < 0)
                first = Ticks;
            if (++frames == int16_t(FRAMES)) {
                uint32_t ticks = Ticks - first;
                return uint16_t((uint32_t(FRAMES) * TICKS_A_SECOND * 10 + ticks / 2) / ticks);
            }
            last = Ticks;
        }
        was = now;
        if (Ticks - last > MOST_TICKS_WITHOUT_RETRACE)
            return 0;
    }
    return 0;
}

int WaitForKey(uint16_t seconds)
{
    uint32_t until = Ticks + uint32_t(seconds) * TICKS_A_SECOND;
    for (uint32_t polls = 0; Ticks < until && polls < MOST_POLLS; ++polls) {
        if (KeyWaiting())
            return ReadKey();
        Tick();
    }
    return 0;
}

void ForgetKeys()
{
    while (KeyWaiting())
        ReadKey();
}
