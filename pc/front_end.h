// What stands in for the person at the emulated PC: a window, or an event script.
#pragma once

#include <cstdint>

namespace pc {

class Machine;

class FrontEnd {
public:
    virtual ~FrontEnd() = default;

    // The program waits for input (Machine::wait_for_input says when): the moment to act.
    virtual void idle(Machine& machine) = 0;
    // The time of day in whole seconds, as the program reads it.
    virtual uint32_t time_of_day(Machine& machine) = 0;
    // The machine's time in nanoseconds for its devices (Machine::now_ns): the bus time by
    // default; a window, in real time, the host's clock.
    virtual uint64_t now_ns(Machine& machine);
    // A video mode was set.
    virtual void mode_set(Machine&) {}
    // The program ends on its own terms (its state is being kept).
    virtual void program_ending() {}
};

}  // namespace pc
