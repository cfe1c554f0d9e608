// The person at the machine as a script: "click X Y", "key esc", "key enter", "key space",
// "key ctrl-c", "key C" (one character), "keys K1 K2 ..." (keys as for "key", pressed at once:
// typed ahead, all in the keyboard buffer before the program looks), "shot FILE.png", "wait
// SECONDS" (the person does nothing for that long, in the machine's time), separated by ';'.
#pragma once

#include <string>
#include <vector>

namespace host {

struct Action {
    enum Kind { CLICK, KEY, SHOT, WAIT } kind;
    int x = 0, y = 0;     // click
    int seconds = 0;      // wait
    std::vector<int> keys;   // key codes, pressed in this order at once
    std::string file;     // shot
};

// False with `error` set when the script has a malformed action.
bool parse_event_script(const std::string& script, std::vector<Action>& actions, std::string& error);

// False with `error` set when a shot's file could not be written (its folder is missing or not
// writable) or would be in the machine directory `machine_dir`: found before the run, not when
// the shot is taken.
bool check_shot_files(const std::vector<Action>& actions, const std::string& machine_dir, std::string& error);

}  // namespace host
