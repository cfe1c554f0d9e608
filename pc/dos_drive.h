// Drive C: of the emulated PC: a host folder seen through DOS names, as MS-DOS 5 treats them.
//
// Names are 8.3, upper case and case-insensitive: a longer part is cut to 8 and 3 characters,
// and a host entry whose name is no 8.3 name is not on the drive. Paths stay inside the
// folder ("..", at the root, is not found) and never follow a symbolic link. A file without
// the owner's write permission has the read-only attribute; a folder without it is a
// write-protected directory. Failures are DOS error codes (pc_facts/services.h).
#pragma once

#include <cstdint>
#include <string>

namespace pc {

class DosDrive {
public:
    explicit DosDrive(std::string root = "") : root_(std::move(root)) {}

    const std::string& root() const { return root_; }

    // Where a DOS path lands on the host.
    struct Place {
        std::string host_path;   // the entry, or the name a new file would get
        std::string folder;      // the host folder that holds it
        bool exists = false;
    };
    // 0 with `place` set, or the DOS error code of a path that leads nowhere.
    uint16_t resolve(const std::string& dos_path, Place& place) const;
    // The host path of a DOS path, "" when it leads nowhere.
    std::string host_path(const std::string& dos_path) const;

    // Each returns 0 or a DOS error code; `fd` is a host descriptor the caller closes.
    uint16_t open(const std::string& dos_path, uint8_t access, int& fd, std::string& folder) const;
    uint16_t create(const std::string& dos_path, uint16_t attributes, int& fd, std::string& folder) const;
    // A file, or with `folders` a folder within its own folder (as MS-DOS 3 and later rename
    // folders; DOS 2 renames files only).
    uint16_t rename(const std::string& from, const std::string& to, bool folders = true) const;
    uint16_t remove(const std::string& dos_path) const;
    // Whether a file (not a folder) answers to `dos_pattern`, whose last part may hold the
    // wildcards * and ?, as DOS's search for a first match finds one.
    bool has_file(const std::string& dos_pattern) const;

private:
    std::string root_;
};

// The upper-case 8.3 form of one part of a DOS path, "" when it is no valid name.
std::string dos_name(const std::string& part);
// The text with its letters a-z in upper case, as DOS folds names and commands.
std::string upper_case(std::string text);

}  // namespace pc
