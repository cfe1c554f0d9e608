/*
 * Parses an event script, whose actions are separated by ';', into Action records: click, key,
 * keys, shot and wait. Each action is range-checked as it is read. Parsing stops at the first bad
 * action with `error` set, and actions parsed before it stay appended to `actions`.
 * `check_shot_files` then checks each shot's file: its folder must be an existing writable
 * directory, and the file must not lie inside the machine directory.
 */
#include "host/event_script.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <sstream>

#include "host/messages.h"
#include "pc_facts/screen.h"
#include "pc_facts/services.h"

namespace host {

namespace {

std::string trim(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return "";
    // Cuts spaces and tabs from both ends: "  a b \t" becomes "a b". An all-blank string becomes
    // "".
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// The code of a key by its name in a script, -1 for no key.
int key_code(const std::string& name)
{
    if (name == "esc")
        return KEY_ESCAPE;
    if (name == "enter")
        return KEY_ENTER;
    if (name == "space")
        return ' ';
    if (name == "ctrl-c")
        return KEY_CTRL_C;
    // One character stands for its own byte, so "a" gives 97. Any other longer name gives -1.
    if (name.size() == 1)
        return static_cast<unsigned char>(name[0]);
    return -1;
}

bool parse_action(const std::string& text, Action& action, std::string& error)
{
    std::istringstream words(text);
    std::string verb, extra;
    words >> verb;
    if (verb == "click") {
        action.kind = Action::CLICK;
        // Reading the word after Y into `extra` succeeds only when the line has more words, so
        // "click 1 2 3" is refused like an out-of-range point.
        if (!(words >> action.x >> action.y) || (words >> extra) || action.x < 0 || action.x >= SCREEN_WIDTH ||
            action.y < 0 || action.y >= SCREEN_HEIGHT) {
            error = quote(text) + ": expected click X Y with 0 <= X <= 639, 0 <= Y <= 479";
            return false;
        }
        return true;
    }
    if (verb == "key" || verb == "keys") {
        action.kind = Action::KEY;
        std::vector<std::string> names;
        if (verb == "key")
            names.push_back(trim(text.substr(3)));
        else
            for (std::string name; words >> name;)
                names.push_back(name);
        for (const std::string& name : names) {
            int key = key_code(name);
            if (key < 0) {
                error = quote(text) + ": expected key esc, key enter, key space, key ctrl-c or key with one "
                                      "character (keys: several of them)";
                return false;
            }
            action.keys.push_back(key);
        }
        if (action.keys.empty()) {
            error = quote(text) + ": expected keys and at least one key";
            return false;
        }
        return true;
    }
    if (verb == "shot") {
        action.kind = Action::SHOT;
        // The file name is the whole rest of the line after "shot", trimmed, so it may contain
        // spaces.
        action.file = trim(text.substr(4));
        if (action.file.empty()) {
            error = quote(text) + ": expected shot FILE.png";
            return false;
        }
        return true;
    }
    if (verb == "wait") {
        action.kind = Action::WAIT;
        if (!(words >> action.seconds) || (words >> extra) || action.seconds < 1 || action.seconds > 3600) {
            error = quote(text) + ": expected wait SECONDS with 1 <= SECONDS <= 3600";
            return false;
        }
        return true;
    }
    error = quote(text) + ": unknown action (click, key, shot or wait)";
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
        // Value-initialised so each action starts with no keys and zeroed numbers before
        // `parse_action` fills it.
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
    // If the machine directory does not resolve, the inside-the-machine check below is skipped.
    bool machine_exists = realpath(machine_dir.c_str(), machine) != nullptr;
    for (const Action& action : actions) {
        if (action.kind != Action::SHOT)
            continue;
        size_t slash = action.file.rfind('/');
        // "out/a.png" gives the folder "out", "/a.png" gives "/", and "a.png" gives ".".
        std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : action.file.substr(0, slash));
        struct stat st;
        char real[PATH_MAX];
        // The folder must be an existing, writable, resolvable directory, and a file already at
        // that path must be a regular file.
        if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || access(folder.c_str(), W_OK) != 0 ||
            realpath(folder.c_str(), real) == nullptr ||
            (stat(action.file.c_str(), &st) == 0 && !S_ISREG(st.st_mode))) {
            error = "shot " + quote(action.file, 200) + ": no writable file can be made there";
            return false;
        }
        std::string inside = std::string(real) + "/";
        // Both paths end in '/' before comparing, so with the machine at /tmp/m the folders /tmp/m
        // and /tmp/m/sub are refused but /tmp/m2 is accepted.
        if (machine_exists && inside.compare(0, std::strlen(machine) + 1, std::string(machine) + "/") == 0) {
            error = "shot " + quote(action.file, 200) + ": that is in the machine directory, which holds only the machine";
            return false;
        }
    }
    return true;
}

}  // namespace host
