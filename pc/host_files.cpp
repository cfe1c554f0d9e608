/*
 * Fsyncs a folder's own descriptor so its entry changes reach the disk; false when opening or
 * syncing fails.
 */
#include "pc/host_files.h"

#include <fcntl.h>
#include <unistd.h>

namespace pc {

bool sync_folder(const std::string& folder)
{
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace pc
