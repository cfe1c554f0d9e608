#include "host/com_loader.h"

#include <dlfcn.h>

#include <cstdlib>
#include <vector>

#include "host/messages.h"
#include "host/run.h"
#include "host/state_files.h"
#include "platform/host/host_machine.h"

namespace host {

std::string default_com_file()
{
    return program_folder() + "/VRATESET.COM";
}

void run_com(pc::Machine& machine, const std::string& com_file, const std::string& program_path,
             const std::string& tail, ComCounts* counts, const std::string& module)
{
    std::string text, error;
    if (!read_state_file(com_file, text, error))
        fail("cannot run the DOS program: " + error);
    std::string path = module.empty() ? program_folder() + "/" + COM_MODULE : module;
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    auto run = handle != nullptr ? reinterpret_cast<RunComFunction>(dlsym(handle, COM_MODULE_ENTRY)) : nullptr;
    if (run == nullptr)
        fail("cannot start the emulated CPU: " + excerpt(dlerror(), 200));
    attach(&machine);
    std::vector<uint8_t> image(text.begin(), text.end());
    char message[512] = "";
    int code = run(&machine, image.data(), image.size(), program_path.c_str(), tail.c_str(), counts, message,
                   sizeof message);
    warn(message);
    std::exit(code);
}

}  // namespace host
