// The person replaced by an event script (host/event_script.h): each action is delivered when
// the program next waits for input; time is virtual, so pauses cost no real time.
#pragma once

#include <string>
#include <vector>

#include "host/event_script.h"
#include "pc/front_end.h"

namespace host {

class HeadlessFrontEnd : public pc::FrontEnd {
public:

    // `no_display`: headless only because there is no display, so no script was asked for.
    explicit HeadlessFrontEnd(std::vector<Action> actions, bool no_display = false)
        : actions_(std::move(actions)), no_display_(no_display)
    {
    }

    void idle(pc::Machine& machine) override;
    uint32_t time_of_day(pc::Machine& machine) override;

    size_t delivered() const { return next_; }   // actions delivered so far

    // The script ran out while the program waits: says so and ends the process with exit code
    // 125 unless this is set (an in-process caller's own ending, which does not come back).
    void (*ran_out)() = nullptr;
    // Whether the run ends when the script does while the program still waits; else nobody
    // does anything from then on, and the program's own timeouts end its waits.
    bool end_with_script = true;

private:
    std::vector<Action> actions_;
    bool no_display_;
    size_t next_ = 0;
    unsigned idle_polls_ = 0;   // polls that found nothing since the last delivery
    uint64_t last_action_us_ = 0;   // virtual time of the last action delivered
    uint64_t waiting_until_us_ = 0;   // a wait in the script lasts until then
    uint32_t start_seconds_ = 0;
    bool started_ = false;

    [[noreturn]] void end_of_script();
};

}  // namespace host
