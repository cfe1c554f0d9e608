/*
 * Reads and replaces host files without following links or blocking on special files. A read takes
 * the whole content of a regular file; a write goes to a fresh mkostemp file beside the target, is
 * synced, is renamed over the target, and then the folder is synced, so a crash leaves the old or
 * the new content. is_temporary_of recognises those temporary names.
 */
#include "host/state_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "host/messages.h"
#include "pc/host_files.h"

namespace host {

namespace {
const char TEMPORARY_SUFFIX[] = ".XXXXXX";   // mkstemp's pattern
}

std::string system_error(const std::string& what, const std::string& path)
{
    std::string reason = std::strerror(errno);
    return what + " " + quote(path, 200) + ": " + reason;
}

bool read_state_file(const std::string& path, std::string& text, std::string& error)
{
    // O_NOFOLLOW makes a symbolic link fail with ELOOP, and O_NONBLOCK keeps opening a FIFO from
    // waiting for a writer before fstat rejects it.
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = errno == ELOOP ? quote(path, 200) + " is a symbolic link, not a file" : system_error("cannot read", path);
        return false;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = quote(path, 200) + " is not a regular file";
        return false;
    }
    text.clear();
    char buffer[4096];
    ssize_t got;
    // A read of 0 ends the file; EINTR retries.
    while ((got = ::read(fd, buffer, sizeof buffer)) != 0) {
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error = system_error("cannot read", path);
            ::close(fd);
            return false;
        }
        text.append(buffer, size_t(got));
    }
    ::close(fd);
    return true;
}

bool write_file_atomically(const std::string& path, const std::string& text, std::string& error)
{
    std::string temporary = path + TEMPORARY_SUFFIX;
    int fd = mkostemp(temporary.data(), O_CLOEXEC);   // O_CREAT | O_EXCL: never an existing name
    if (fd < 0) {
        error = system_error("cannot write", path);
        return false;
    }
    fchmod(fd, 0644);
    size_t done = 0;
    while (done < text.size()) {
        ssize_t put = ::write(fd, text.data() + done, text.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        // A write that returns 0 or fails stops the loop; the short count then selects the
        // disk-full message below.
        if (put <= 0)
            break;
        done += static_cast<size_t>(put);
    }
    // fsync comes before the rename, so the new name never points at unwritten data.
    bool ok = done == text.size() && fsync(fd) == 0;
    if (!ok)
        error = done == text.size() ? system_error("cannot write", temporary)
                                    : "cannot write " + quote(temporary, 200) + ": disk full";
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = system_error("cannot write", temporary);
    }
    if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        error = system_error("cannot replace", path);
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    pc::sync_folder(path.substr(0, path.rfind('/')));
    return true;
}

bool is_temporary_of(const std::string& name, const std::string& file)
{
    // sizeof counts the dot and the terminator, leaving the X count: for file "STATE", a name like
    // "STATE.a1B2c3" has 5 + 1 + 6 characters.
    const size_t random = sizeof TEMPORARY_SUFFIX - 2;   // the X's
    if (name.size() != file.size() + 1 + random || name.compare(0, file.size() + 1, file + ".") != 0)
        return false;
    for (size_t i = file.size() + 1; i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

}  // namespace host
