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
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

bool parse_action(const std::string& text, Action& action, std::string& error)
{
    std::istringstream words(text);
    std::string verb, extra;
    words >> verb;
    if (verb == "click") {
        action.kind = Action::CLICK;
        if (!(words >> action.x >> action.y) || (words >> extra) || action.x < 0 || action.x >= SCREEN_WIDTH ||
            action.y < 0 || action.y >= SCREEN_HEIGHT) {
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
        else if (name == "ctrl-c")
            action.key = 0x03;
        else if (name.size() == 1)
            action.key = static_cast<unsigned char>(name[0]);
        else {
            error = quote(text) + ": expected key esc, key enter, key space, key ctrl-c or key with one character";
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

}  // namespace host
