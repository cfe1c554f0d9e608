/*
 * Checks a .COM file on the host, reads it whole, and loads the CPU module with `dlopen`, from
 * beside the program unless `module` names another path. It then hands the machine, the program
 * image and the DOS path and tail to the entry point named by COM_MODULE_ENTRY. `run_com` does not
 * return: the process ends with the code the entry point gives back, after its message is shown.
 */
#include "host/com_loader.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

bool check_com_file(const std::string& com_file, std::string& error)
{
    struct stat st;
    if (stat(com_file.c_str(), &st) != 0) {
        error = system_error("cannot run the DOS program", com_file);
        return false;
    }
    // The size must be 1 to COM_MOST_BYTES bytes, that is 0x10000 - 0x100 - 2 = 65278. A
    // 65279-byte file is refused here.
    if (!S_ISREG(st.st_mode) || st.st_size == 0 || size_t(st.st_size) > COM_MOST_BYTES) {
        error = "cannot run the DOS program " + quote(com_file, 200) + ": not a .COM file of 1 to " +
                std::to_string(COM_MOST_BYTES) + " bytes";
        return false;
    }
    return true;
}

void run_com(pc::Machine& machine, const std::string& com_file, const std::string& program_path,
             const std::string& tail, ComCounts* counts, const std::string& module)
{
    std::string text, error;
    if (!check_com_file(com_file, error))
        fail(error);
    int fd = ::open(com_file.c_str(), O_RDONLY | O_CLOEXEC);
    char buffer[4096];
    ssize_t got;
    // Reading stops once the text is over the limit, so a file that grew after the check is caught
    // without reading the rest of it.
    while (fd >= 0 && text.size() <= COM_MOST_BYTES && (got = ::read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, size_t(got));
    if (fd < 0 || text.empty() || text.size() > COM_MOST_BYTES)
        fail("cannot run the DOS program " + quote(com_file, 200) + ": it could not be read whole");
    ::close(fd);
    std::string path = module.empty() ? program_folder() + "/" + COM_MODULE : module;
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    // `dlsym` is tried only when `dlopen` succeeded, and `dlerror` then describes whichever of the
    // two failed.
    auto run = handle != nullptr ? reinterpret_cast<RunComFunction>(dlsym(handle, COM_MODULE_ENTRY)) : nullptr;
    if (run == nullptr)
        fail("cannot start the emulated CPU: " + excerpt(dlerror(), 200));
    attach(&machine);
    std::vector<uint8_t> image(text.begin(), text.end());
    char message[512] = "";
    int code = run(&machine, image.data(), image.size(), program_path.c_str(), tail.c_str(), counts, message,
                   sizeof message);
    // Passes on whatever the module wrote into `message`, then exits with its code.
    warn(message);
    std::exit(code);
}

}  // namespace host
