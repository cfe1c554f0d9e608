// Channel 0 of the programmable interval timer (ports 40h and 43h): it counts down at
// 1,193,182 Hz in the machine's time, from a reload value the program writes (0 stands for
// 65536), in mode 2 (rate generator: by one) or mode 3 (square wave: by two, twice a period),
// as the BIOS leaves it. A latch command keeps the count for reading, low byte then high.
// (Channel 2, the speaker's, is in speaker.h.)
#pragma once

#include <cstdint>

namespace pc {

class Timer {
public:
    // Port 43h for channel 0; `now_ns` is the machine's time.
    void command(uint8_t value, uint64_t now_ns);
    void write(uint8_t value, uint64_t now_ns);   // port 40h
    uint8_t read(uint64_t now_ns);                 // port 40h

    uint16_t count_at(uint64_t now_ns) const;      // the counter as it stands

private:
    uint8_t mode_ = 3;
    uint8_t access_ = 3;          // 1 low byte, 2 high byte, 3 low then high
    uint32_t reload_ = 0x10000;
    uint64_t loaded_ns_ = 0;      // when counting from reload_ began
    bool write_high_next_ = false, read_high_next_ = false;
    uint8_t pending_low_ = 0;
    bool latched_ = false;
    uint16_t latch_ = 0;
};

}  // namespace pc
