#include "pc/dos_drive.h"

#include "pc/host_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <vector>

namespace pc {

namespace {

bool valid_dos_name(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F)
            return false;
        for (char bad : std::string("\"*+,/:;<=>?[\\]|"))
            if (c == static_cast<unsigned char>(bad))
                return false;
    }
    return true;
}

std::string upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The entry of `folder` whose name equals `name` without regard to case, or "".
std::string find_entry(const std::string& folder, const std::string& name)
{
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        return "";
    std::string wanted = upper(name), found;
    while (dirent* entry = readdir(dir)) {
        if (upper(entry->d_name) == wanted) {
            found = entry->d_name;
            break;
        }
    }
    closedir(dir);
    return found;
}

bool is_symlink(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool owner_may_write(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) != 0;
}

std::string folder_of(const std::string& path)
{
    return path.substr(0, path.rfind('/'));
}

}  // namespace

std::string DosDrive::resolve(const std::string& dos_path) const
{
    if (root_.empty() || dos_path.size() < 3 || std::toupper(static_cast<unsigned char>(dos_path[0])) != 'C' ||
        dos_path[1] != ':' || dos_path[2] != '\\')
        return "";
    std::vector<std::string> parts;
    size_t start = 3;
    while (start <= dos_path.size()) {
        size_t slash = dos_path.find('\\', start);
        std::string part = dos_path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!valid_dos_name(part))
            return "";
        parts.push_back(part);
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    struct stat st;
    if (stat(root_.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || is_symlink(root_))
        return "";
    std::string path = root_;
    for (size_t i = 0; i < parts.size(); ++i) {
        std::string entry = find_entry(path, parts[i]);
        bool last = i + 1 == parts.size();
        if (entry.empty()) {
            if (!last)
                return "";
            return path + "/" + upper(parts[i]);   // a new file gets the DOS upper-case name
        }
        path += "/" + entry;
        if (is_symlink(path))
            return "";
        if (!last && (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)))
            return "";
    }
    return path;
}

int DosDrive::add_handle(int fd)
{
    int handle = next_handle_++;
    handles_[handle] = fd;
    return handle;
}

int DosDrive::host_fd(int handle) const
{
    auto it = handles_.find(handle);
    return it == handles_.end() ? -1 : it->second;
}

int DosDrive::open_read(const std::string& dos_path)
{
    std::string path = resolve(dos_path);
    if (path.empty())
        return -PATH_NOT_FOUND;
    struct stat st;
    if (lstat(path.c_str(), &st) != 0)
        return -FILE_NOT_FOUND;
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -ACCESS_DENIED;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -ACCESS_DENIED;
    }
    return add_handle(fd);
}

int DosDrive::create_write(const std::string& dos_path)
{
    std::string path = resolve(dos_path);
    if (path.empty())
        return -PATH_NOT_FOUND;
    if (!owner_may_write(folder_of(path)))
        return -ACCESS_DENIED;
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && (!S_ISREG(st.st_mode) || !owner_may_write(path)))
        return -ACCESS_DENIED;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return -ACCESS_DENIED;
    return add_handle(fd);
}

int DosDrive::read(int handle, char* buffer, unsigned count)
{
    int fd = host_fd(handle);
    if (fd < 0)
        return -1;
    ssize_t got;
    do
        got = ::read(fd, buffer, count);
    while (got < 0 && errno == EINTR);
    return static_cast<int>(got);
}

int DosDrive::write(int handle, const char* buffer, unsigned count)
{
    int fd = host_fd(handle);
    if (fd < 0)
        return -1;
    unsigned done = 0;
    while (done < count) {
        ssize_t put = ::write(fd, buffer + done, count - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            break;   // disk full (or the file size limit): a short count, as DOS reports it
        done += static_cast<unsigned>(put);
    }
    return static_cast<int>(done);
}

bool DosDrive::commit(int handle)
{
    int fd = host_fd(handle);
    return fd >= 0 && fsync(fd) == 0;
}

bool DosDrive::close(int handle)
{
    int fd = host_fd(handle);
    if (fd < 0)
        return false;
    handles_.erase(handle);
    return ::close(fd) == 0;
}

void DosDrive::close_all()
{
    for (auto& [handle, fd] : handles_)
        ::close(fd);
    handles_.clear();
}

bool DosDrive::replace(const std::string& from, const std::string& to)
{
    std::string source = resolve(from), target = resolve(to);
    if (source.empty() || target.empty() || !owner_may_write(folder_of(target)))
        return false;
    struct stat st;
    if (lstat(source.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    if (lstat(target.c_str(), &st) == 0 && (!S_ISREG(st.st_mode) || !owner_may_write(target)))
        return false;
    if (std::rename(source.c_str(), target.c_str()) != 0)
        return false;
    return sync_folder(folder_of(target));
}

bool DosDrive::remove(const std::string& dos_path)
{
    std::string path = resolve(dos_path);
    struct stat st;
    if (path.empty() || lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || !owner_may_write(path) ||
        !owner_may_write(folder_of(path)))
        return false;
    return ::unlink(path.c_str()) == 0;
}

}  // namespace pc
