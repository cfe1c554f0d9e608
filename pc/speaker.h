// Timer channel 2 and the speaker gates of port 0x61.
#pragma once

#include <cstdint>
#include <vector>

namespace pc {

struct Tone {
    uint64_t start_us;
    uint64_t length_us;
    double frequency_hz;
};

class Speaker {
public:

    uint16_t divisor = 0;              // channel 2 count
    uint8_t control = 0;               // port 0x61
    std::vector<Tone> tones;           // every tone the speaker gave, in order

    bool sounding() const;
    double frequency_hz() const;

    void command(uint8_t value);       // port 0x43
    void counter(uint8_t value);       // port 0x42
    void set_control(uint8_t value, uint64_t now_us);   // port 0x61

private:
    bool low_byte_next_ = true;
    uint16_t pending_low_ = 0;
    uint64_t on_since_us_ = 0;
};

}  // namespace pc
