/*
 * Follows timer channel 2 and the port 0x61 gates, and records each tone once it ends: set_control
 * notes when gate and data both turn on, and when either turns off it appends a Tone with its
 * start, its length and the current divisor's frequency.
 */
#include "pc/speaker.h"

#include "pc_facts/ports.h"

namespace pc {

namespace {
const uint8_t CHANNEL_MASK = 0xC0, CHANNEL_2 = 0x80;
const uint8_t ACCESS_MASK = 0x30;   // 0x30: low byte, then high byte
}  // namespace

bool Speaker::sounding() const
{
    return (control & (SPEAKER_GATE | SPEAKER_DATA)) == (SPEAKER_GATE | SPEAKER_DATA);
}

double Speaker::frequency_hz() const
{
    // A divisor of 0 counts as 65536, the timer's longest period.
    return double(PIT_CLOCK_HZ) / (divisor == 0 ? 65536.0 : double(divisor));
}

void Speaker::command(uint8_t value)
{
    if ((value & CHANNEL_MASK) == CHANNEL_2 && (value & ACCESS_MASK) != 0)
        low_byte_next_ = true;
}

void Speaker::counter(uint8_t value)
{
    if (low_byte_next_) {
        pending_low_ = value;
    } else {
        divisor = uint16_t(pending_low_ | (value << 8));
    }
    low_byte_next_ = !low_byte_next_;
}

void Speaker::set_control(uint8_t value, uint64_t now_us)
{
    bool was = sounding();
    control = value;
    bool is = sounding();
    if (!was && is)
        on_since_us_ = now_us;
    if (was && !is)
        tones.push_back({on_since_us_, now_us - on_since_us_, frequency_hz()});
}

}  // namespace pc
