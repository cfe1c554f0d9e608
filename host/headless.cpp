#include "host/headless.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <ctime>
#include <sstream>

#include "pc/machine.h"
#include "host/messages.h"
#include "host/picture.h"
#include "host/exit_codes.h"
#include "pc_facts/services.h"

namespace host {

namespace {

// A program that keeps polling this often without taking the input it was given is
// waiting for something else (a key while the dialog is open, say).
const unsigned POLLS_BEFORE_MOVING_ON = 1000;
const uint64_t POLL_US = 1000;   // virtual time one poll takes
// Virtual time without an action after which the script counts as run out (a real person would
// have done something by then).
const uint64_t MOST_WAITING_US = 600000000;

}  // namespace

void HeadlessFrontEnd::idle(pc::Machine& machine)
{
    machine.spend_us(POLL_US);
    if (machine.bus_us() < waiting_until_us_)
        return;   // the person does nothing for a while: a wait in the script
    ++idle_polls_;
    bool taken = machine.waits_ignoring_input == 0;
    if (!taken && machine.waits_ignoring_input < POLLS_BEFORE_MOVING_ON)
        return;
    if (next_ == actions_.size()) {
        if (idle_polls_ >= POLLS_BEFORE_MOVING_ON && end_with_script)
            end_of_script();
        return;
    }
    const Action& action = actions_[next_++];
    idle_polls_ = 0;
    last_action_us_ = machine.bus_us();
    switch (action.kind) {
    case Action::CLICK:
        machine.mouse.press_left(action.x, action.y);
        break;
    case Action::KEY:
        for (int key : action.keys)
            machine.keyboard.press(key);
        break;
    case Action::SHOT: {
        std::string error;
        if (!write_png(action.file, take_picture(machine), error))
            fail(error);
        break;
    }
    case Action::WAIT:
        waiting_until_us_ = machine.bus_us() + uint64_t(action.seconds) * 1000000;
        break;
    }
}

void HeadlessFrontEnd::end_of_script()
{
    if (no_display_)
        fail("there is no display to show the selection screen on (DISPLAY and WAYLAND_DISPLAY are not set); "
             "the program changed nothing. Run it on an X or Wayland display, or headless with --events=SCRIPT "
             "(see --help)");
    if (ran_out != nullptr)
        ran_out();
    fail("the event script ran out while the program waits; the program changed nothing", EXIT_SCRIPT_RAN_OUT);
}

uint32_t HeadlessFrontEnd::time_of_day(pc::Machine& machine)
{
    if (!started_) {
        start_seconds_ = static_cast<uint32_t>(std::time(nullptr));
        started_ = true;
    }
    machine.spend_us(POLL_US);
    // A program that only watches the clock waits too: for ever, when it waits for nothing else.
    if (machine.bus_us() - last_action_us_ > MOST_WAITING_US)
        end_of_script();
    return start_seconds_ + static_cast<uint32_t>(machine.bus_us() / 1000000);
}

}  // namespace host
