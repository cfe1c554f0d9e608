// The person replaced by an event script: "click X Y", "key esc", "key C" (one character),
// "shot FILE.png", separated by ';'. Each action is delivered when the program next waits
// for input; time is virtual, so pauses cost no real time.
#pragma once

#include <string>
#include <vector>

#include "pc/front_end.h"

namespace host {

struct Action {
    enum Kind { CLICK, KEY, SHOT } kind;
    int x = 0, y = 0;     // click
    int key = 0;          // key code
    std::string file;     // shot
};

// False with `error` set when the script has a malformed action.
bool parse_event_script(const std::string& script, std::vector<Action>& actions, std::string& error);

// False with `error` set when a shot's file could not be written (its folder is missing or not
// writable) or would be in the machine directory `machine_dir`: found before the run, not when
// the shot is taken.
bool check_shot_files(const std::vector<Action>& actions, const std::string& machine_dir, std::string& error);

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

private:
    std::vector<Action> actions_;
    bool no_display_;
    size_t next_ = 0;
    unsigned idle_polls_ = 0;   // polls that found nothing since the last delivery
    uint64_t last_action_us_ = 0;   // virtual time of the last action delivered
    uint32_t start_seconds_ = 0;
    bool started_ = false;

    [[noreturn]] void end_of_script();
};

}  // namespace host
