#include "vratetst/measure.h"

#include "pc_facts/ports.h"
#include "pc_facts/services.h"
#include "platform/binding.h"
#include "platform/interrupts.h"
#include "refresh/chip.h"

namespace {

const uint32_t TICKS_A_SECOND = PIT_CLOCK_HZ;
const uint16_t FRAMES = 30;
// A retrace comes at least this often at any rate a monitor takes (a quarter second: 4 Hz).
const uint32_t MOST_TICKS_WITHOUT_RETRACE = TICKS_A_SECOND / 4;
// And the timer counts: polls enough for several seconds on any PC (measuring, or waiting for
// a key), if it should not.
const uint32_t MOST_POLLS = 20000000;

bool in_retrace()
{
    return (port_in(INPUT_STATUS) & STATUS_VERTICAL_RETRACE) != 0;
}

// The keyboard BIOS (interrupt 16h).
bool key_waiting()
{
    CpuRegisters r = {};
    r.ax = uint16_t(KEYBOARD_STATUS << 8);
    call_interrupt(INT_KEYBOARD, &r);
    return (r.flags & CPU_ZERO_FLAG) == 0;
}

uint8_t read_key()
{
    CpuRegisters r = {};   // AH 0: read; an extended key comes whole, character 0
    call_interrupt(INT_KEYBOARD, &r);
    return uint8_t(r.ax);
}

// Timer channel 0 from 65536 in `command`'s mode.
void program_timer(uint8_t command)
{
    port_out(PIT_COMMAND, command);
    port_out(PIT_CHANNEL0, 0);
    port_out(PIT_CHANNEL0, 0);
}

}  // namespace

void read_stopwatch(Stopwatch* watch)
{
    port_out(PIT_COMMAND, PIT_LATCH0);
    uint16_t count = port_in(PIT_CHANNEL0);
    count = uint16_t(count | port_in(PIT_CHANNEL0) << 8);
    watch->ticks += uint16_t(watch->last_count - count);
    watch->last_count = count;
}

void start_stopwatch(Stopwatch* watch)
{
    // Mode 2, from 65536: the same 18.2 Hz tick the BIOS keeps, counted down by one.
    program_timer(PIT_MODE2_LOW_HIGH0);
    watch->last_count = 0;
    watch->ticks = 0;
    read_stopwatch(watch);
}

void stop_stopwatch()
{
    program_timer(PIT_MODE3_LOW_HIGH0);   // as the BIOS sets it: mode 3, from 65536
}

uint16_t measure_refresh(Stopwatch* watch)
{
    int16_t frames = -1;   // the first retrace that starts begins the count
    uint32_t first = 0, last = watch->ticks;
    bool was = true;       // a retrace under way when we look first is no start
    for (uint32_t polls = 0; polls < MOST_POLLS; ++polls) {
        read_stopwatch(watch);
        bool now = in_retrace();
        if (now && !was) {
            if (frames < 0)
                first = watch->ticks;
            if (++frames == int16_t(FRAMES)) {
                uint32_t ticks = watch->ticks - first;
                return uint16_t((uint32_t(FRAMES) * TICKS_A_SECOND * 10 + ticks / 2) / ticks);
            }
            last = watch->ticks;
        }
        was = now;
        if (watch->ticks - last > MOST_TICKS_WITHOUT_RETRACE)
            return 0;
    }
    return 0;
}

int wait_for_key(Stopwatch* watch, uint16_t seconds)
{
    uint32_t until = watch->ticks + uint32_t(seconds) * TICKS_A_SECOND;
    for (uint32_t polls = 0; watch->ticks < until && polls < MOST_POLLS; ++polls) {
        if (key_waiting())
            return read_key();
        read_stopwatch(watch);
    }
    return 0;
}

uint16_t lines_a_retrace()
{
    uint16_t total = read_register(CRTC_VERTICAL_TOTAL);
    uint8_t overflow = read_register(CRTC_OVERFLOW);
    if (overflow & CRTC_OVERFLOW_VT8)
        total |= 0x100;
    if (overflow & CRTC_OVERFLOW_VT9)
        total |= 0x200;
    if (read_register(Q7_EXTENDED_OVERFLOW) & Q7_OVERFLOW_VT10)
        total |= 0x400;
    return uint16_t(total + CRTC_VERTICAL_TOTAL_LESS);
}

void forget_keys()
{
    while (key_waiting())
        read_key();
}
