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
#include "platform/pc_services.h"

namespace host {

namespace {

// A program that keeps polling this often without taking the input it was given is
// waiting for something else (a key while the dialog is open, say).
const unsigned POLLS_BEFORE_MOVING_ON = 1000;
const uint64_t POLL_US = 1000;   // virtual time one poll takes
// Virtual time without an action after which the script counts as run out (a real person would
// have done something by then).
const uint64_t MOST_WAITING_US = 600000000;

std::string trim(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return "";
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

bool parse_action(const std::string& text, Action& action, std::string& error)
{
    std::istringstream words(text);
    std::string verb, extra;
    words >> verb;
    if (verb == "click") {
        action.kind = Action::CLICK;
        if (!(words >> action.x >> action.y) || (words >> extra) || action.x < 0 || action.x > 639 ||
            action.y < 0 || action.y > 479) {
            error = quote(text) + ": expected click X Y with 0 <= X <= 639, 0 <= Y <= 479";
            return false;
        }
        return true;
    }
    if (verb == "key") {
        action.kind = Action::KEY;
        std::string name = trim(text.substr(3));
        if (name == "esc")
            action.key = KEY_ESCAPE;
        else if (name == "enter")
            action.key = KEY_ENTER;
        else if (name == "space")
            action.key = ' ';
        else if (name.size() == 1)
            action.key = static_cast<unsigned char>(name[0]);
        else {
            error = quote(text) + ": expected key esc, key enter, key space or key with one character";
            return false;
        }
        return true;
    }
    if (verb == "shot") {
        action.kind = Action::SHOT;
        action.file = trim(text.substr(4));
        if (action.file.empty()) {
            error = quote(text) + ": expected shot FILE.png";
            return false;
        }
        return true;
    }
    error = quote(text) + ": unknown action (click, key or shot)";
    return false;
}

}  // namespace

bool parse_event_script(const std::string& script, std::vector<Action>& actions, std::string& error)
{
    std::string item;
    std::istringstream parts(script);
    while (std::getline(parts, item, ';')) {
        item = trim(item);
        if (item.empty())
            continue;
        Action action{};
        if (!parse_action(item, action, error))
            return false;
        actions.push_back(action);
    }
    return true;
}

bool check_shot_files(const std::vector<Action>& actions, const std::string& machine_dir, std::string& error)
{
    char machine[PATH_MAX];
    bool machine_exists = realpath(machine_dir.c_str(), machine) != nullptr;
    for (const Action& action : actions) {
        if (action.kind != Action::SHOT)
            continue;
        size_t slash = action.file.rfind('/');
        std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : action.file.substr(0, slash));
        struct stat st;
        char real[PATH_MAX];
        if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || access(folder.c_str(), W_OK) != 0 ||
            realpath(folder.c_str(), real) == nullptr ||
            (stat(action.file.c_str(), &st) == 0 && !S_ISREG(st.st_mode))) {
            error = "shot " + quote(action.file, 200) + ": no writable file can be made there";
            return false;
        }
        std::string inside = std::string(real) + "/";
        if (machine_exists && inside.compare(0, std::strlen(machine) + 1, std::string(machine) + "/") == 0) {
            error = "shot " + quote(action.file, 200) + ": that is in the machine directory, which holds only the machine";
            return false;
        }
    }
    return true;
}

void HeadlessFrontEnd::idle(pc::Machine& machine)
{
    machine.virtual_us += POLL_US;
    ++idle_polls_;
    bool taken = machine.mouse.pending_presses() == 0 && !machine.keyboard.hit();
    if (!taken && idle_polls_ < POLLS_BEFORE_MOVING_ON)
        return;
    if (next_ == actions_.size()) {
        if (idle_polls_ >= POLLS_BEFORE_MOVING_ON)
            end_of_script();
        return;
    }
    const Action& action = actions_[next_++];
    idle_polls_ = 0;
    last_action_us_ = machine.virtual_us;
    switch (action.kind) {
    case Action::CLICK:
        machine.mouse.press_left(action.x, action.y);
        break;
    case Action::KEY:
        machine.keyboard.press(action.key);
        break;
    case Action::SHOT: {
        std::string error;
        if (!write_png(action.file, take_picture(machine), error)) {
            std::fprintf(stderr, "vrateset: %s\n", error.c_str());
            std::exit(EXIT_HOST_ERROR);
        }
        break;
    }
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
    std::fprintf(stderr, "vrateset: the event script ran out while the program waits; the program changed nothing\n");
    std::exit(EXIT_SCRIPT_RAN_OUT);
}

uint32_t HeadlessFrontEnd::time_of_day(pc::Machine& machine)
{
    if (!started_) {
        start_seconds_ = static_cast<uint32_t>(std::time(nullptr));
        started_ = true;
    }
    machine.virtual_us += POLL_US;
    // A program that only watches the clock waits too: for ever, when it waits for nothing else.
    if (machine.virtual_us - last_action_us_ > MOST_WAITING_US)
        end_of_script();
    return start_seconds_ + static_cast<uint32_t>(machine.virtual_us / 1000000);
}

}  // namespace host
