// Drive C: of the emulated PC: a host folder seen through DOS names.
//
// DOS names resolve case-insensitively inside the folder and never outside it: only the
// drive letter C, plain names (no "." or "..", no DOS-reserved characters) and no symbolic
// links are followed. A file without the owner's write permission is a read-only file; a
// folder without it is a write-protected drive.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace pc {

class DosDrive {
public:
    explicit DosDrive(std::string root = "") : root_(std::move(root)) {}

    const std::string& root() const { return root_; }

    // Host path of an existing DOS file, or of the name a new file gets ("" if the DOS
    // path is not valid on this drive or its folder does not exist).
    std::string resolve(const std::string& dos_path) const;

    // DOS error codes, returned negated by the two opening calls.
    static constexpr int FILE_NOT_FOUND = 2, PATH_NOT_FOUND = 3, ACCESS_DENIED = 5;

    int open_read(const std::string& dos_path);
    int create_write(const std::string& dos_path);   // creates or empties the file
    int read(int handle, char* buffer, unsigned count);
    int write(int handle, const char* buffer, unsigned count);
    bool commit(int handle);
    bool close(int handle);
    bool replace(const std::string& from, const std::string& to);
    bool remove(const std::string& dos_path);
    void close_all();

private:
    std::string root_;
    std::map<int, int> handles_;   // DOS handle -> host descriptor
    int next_handle_ = 5;          // 0..4 are the standard DOS devices

    int add_handle(int fd);
    int host_fd(int handle) const;
};

}  // namespace pc
