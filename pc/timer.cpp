#include "pc/timer.h"

#include "pc_facts/ports.h"

namespace pc {

namespace {
const uint8_t ACCESS_BITS = 0x30, MODE_BITS = 0x0E;
const uint8_t ACCESS_LATCH = 0, ACCESS_LOW = 1, ACCESS_HIGH = 2;

uint64_t ticks_at(uint64_t ns)
{
    return uint64_t((unsigned __int128)ns * PIT_CLOCK_HZ / 1000000000u);
}
}  // namespace

uint16_t Timer::count_at(uint64_t now_ns) const
{
    uint64_t ticks = ticks_at(now_ns) - ticks_at(loaded_ns_);
    if (mode_ == 3) {   // by two, reloading at half the period
        uint32_t half = reload_ / 2 == 0 ? 1 : reload_ / 2;
        return uint16_t(reload_ - 2 * (ticks % half));
    }
    return uint16_t(reload_ - ticks % reload_);   // mode 2 (and the others, as mode 2)
}

void Timer::command(uint8_t value, uint64_t now_ns)
{
    uint8_t access = uint8_t((value & ACCESS_BITS) >> 4);
    if (access == ACCESS_LATCH) {
        if (!latched_) {   // a second latch before the first is read changes nothing
            latch_ = count_at(now_ns);
            latched_ = true;
            read_high_next_ = false;
        }
        return;
    }
    access_ = access;
    mode_ = uint8_t((value & MODE_BITS) >> 1);
    if (mode_ > 5)
        mode_ = uint8_t(mode_ - 4);   // 6 and 7 are 2 and 3
    write_high_next_ = access_ == ACCESS_HIGH;
    read_high_next_ = access_ == ACCESS_HIGH;
    latched_ = false;
}

void Timer::write(uint8_t value, uint64_t now_ns)
{
    uint16_t count;
    if (access_ == 3 && !write_high_next_) {   // the low byte: counting starts with the high one
        pending_low_ = value;
        write_high_next_ = true;
        return;
    }
    if (access_ == 3)
        count = uint16_t(pending_low_ | value << 8);
    else if (access_ == ACCESS_LOW)
        count = value;
    else
        count = uint16_t(value << 8);
    write_high_next_ = access_ == ACCESS_HIGH;
    reload_ = count == 0 ? 0x10000 : count;
    loaded_ns_ = now_ns;
}

uint8_t Timer::read(uint64_t now_ns)
{
    uint16_t count = latched_ ? latch_ : count_at(now_ns);
    bool high = access_ == ACCESS_HIGH || (access_ == 3 && read_high_next_);
    if (access_ == 3)
        read_high_next_ = !read_high_next_;
    if (latched_ && (access_ != 3 || !read_high_next_))
        latched_ = false;   // the whole latch has been read
    return high ? uint8_t(count >> 8) : uint8_t(count);
}

}  // namespace pc
