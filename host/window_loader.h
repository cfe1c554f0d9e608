// The window front end, loaded with its window-system libraries only when a window is
// needed, so the command-line forms start without them.
#pragma once

#include <memory>
#include <string>

#include "pc/front_end.h"

namespace host {

// The module beside the program that holds the window front end, and its entry point.
const char WINDOW_MODULE[] = "vrateset-window.so";
extern "C" typedef pc::FrontEnd* (*MakeWindowFrontEnd)(const char* title);
const char WINDOW_MODULE_ENTRY[] = "vrateset_make_window_front_end";

class WindowLoader : public pc::FrontEnd {
public:
    explicit WindowLoader(std::string title) : title_(std::move(title)) {}   // the window's name
    void idle(pc::Machine& machine) override;
    uint32_t time_of_day(pc::Machine& machine) override;
    uint64_t now_ns(pc::Machine& machine) override;
    void mode_set(pc::Machine& machine) override;
    void program_ending() override;

private:
    std::string title_;
    pc::FrontEnd* window_ = nullptr;   // lives until the process ends
};

}  // namespace host
