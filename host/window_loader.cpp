/*
 * Forwards front-end calls to a window front end loaded from a shared module at the first graphics
 * mode set; until then idle and program_ending do nothing, time_of_day reads the wall clock and
 * now_ns uses the base class.
 */
#include "host/window_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "host/launcher.h"
#include "host/messages.h"
#include "pc/machine.h"

namespace host {

void WindowLoader::mode_set(pc::Machine& machine)
{
    if (window_ == nullptr && machine.vga.graphics) {
        std::string module = module_folder() + "/" + WINDOW_MODULE;
        // The handle is never closed: the front end it creates lives inside the module for the
        // rest of the process.
        void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
        auto make = handle != nullptr ? reinterpret_cast<MakeWindowFrontEnd>(dlsym(handle, WINDOW_MODULE_ENTRY))
                                      : nullptr;
        if (make == nullptr)
            fail(std::string("cannot open a window: ") + dlerror() + " (run with --headless)");
        window_ = make(title_.c_str());
    }
    if (window_ != nullptr)
        window_->mode_set(machine);
}

void WindowLoader::idle(pc::Machine& machine)
{
    if (window_ != nullptr)
        window_->idle(machine);
}

uint32_t WindowLoader::time_of_day(pc::Machine& machine)
{
    return window_ != nullptr ? window_->time_of_day(machine) : uint32_t(std::time(nullptr));
}

uint64_t WindowLoader::now_ns(pc::Machine& machine)
{
    return window_ != nullptr ? window_->now_ns(machine) : FrontEnd::now_ns(machine);
}

void WindowLoader::program_ending()
{
    if (window_ != nullptr)
        window_->program_ending();
}

}  // namespace host
