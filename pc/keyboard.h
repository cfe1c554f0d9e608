// The BIOS keyboard buffer: key codes waiting to be read.
#pragma once

#include <deque>

namespace pc {

class Keyboard {
public:
    void press(int code) { waiting_.push_back(code); }
    bool hit() const { return !waiting_.empty(); }
    // The oldest waiting code; 0 when none waits (callers test hit() first).
    int read();
    int peek() const { return waiting_.empty() ? 0 : waiting_.front(); }

private:
    std::deque<int> waiting_;
};

}  // namespace pc
