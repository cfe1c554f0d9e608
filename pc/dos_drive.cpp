/*
 * Maps DOS paths on drive C: to entries of a host folder and carries out the drive's file
 * operations there. resolve walks a path part by part from the root, matching each part against
 * host entries by its upper-case 8.3 form, and returns a Place that open, create, rename and
 * remove check with lstat before they act. has_file resolves only the folder and scans its entries
 * against a wildcard pattern. Each change to a folder's entries is followed by sync_folder on that
 * folder. Entries are looked at with lstat and opened with O_NOFOLLOW, so a link is never
 * followed.
 */
#include "pc/dos_drive.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "pc/host_files.h"
#include "pc_facts/services.h"

namespace pc {

namespace {

// A space is among these, so a part such as "MY FILE" is no DOS name.
const char INVALID_NAME_CHARACTERS[] = "\"*+,/:;<=>?[\\]| ";

bool valid_name_characters(const std::string& s)
{
    // Control characters and DEL are refused as well; an empty string passes, which is what lets a
    // name have no extension.
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7F || std::strchr(INVALID_NAME_CHARACTERS, c) != nullptr)
            return false;
    return true;
}

// The entry of `folder` that DOS sees as `name` (an 8.3 name), or "". Entries whose names are
// no 8.3 names are not on the drive; of two that differ only in case, the first in byte order.
std::string find_entry(const std::string& folder, const std::string& name)
{
    // A folder that cannot be opened reads as one without the entry.
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        return "";
    std::string found;
    while (dirent* entry = readdir(dir)) {
        std::string host = entry->d_name;
        // Comparing upper_case(host) with the name accepts only host names that differ from the
        // 8.3 name in letter case: "readme.txt" answers to README.TXT, but "readme.text", whose
        // dos_name is also README.TEX, does not. Of "README.TXT" and "readme.txt", the smaller in
        // byte order, "README.TXT", wins.
        if (upper_case(host) == name && dos_name(host) == name && (found.empty() || host < found))
            found = host;
    }
    closedir(dir);
    return found;
}

bool lstat_is(const std::string& path, struct stat& st)
{
    return lstat(path.c_str(), &st) == 0;
}

bool owner_may_write(const std::string& path)
{
    struct stat st;
    // Only the owner's write bit is read; a path lstat cannot reach counts as not writable.
    return lstat(path.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) != 0;
}

// A regular file that DOS may open: no link, device, pipe or folder.
uint16_t check_file(const std::string& path)
{
    struct stat st;
    // A missing entry is "file not found"; an entry that exists but is a folder, link, device or
    // pipe is "access denied".
    if (!lstat_is(path, st))
        return DOS_ERROR_FILE_NOT_FOUND;
    return S_ISREG(st.st_mode) ? 0 : DOS_ERROR_ACCESS_DENIED;
}

// Opens a host file without following a link and without waiting on a pipe; only a regular
// file is kept.
int open_regular(const std::string& path, int flags, mode_t mode = 0)
{
    // O_NONBLOCK keeps the open from waiting on a pipe before fstat can refuse it; O_CLOEXEC keeps
    // the descriptor out of child processes.
    int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode);
    if (fd < 0)
        return -1;
    struct stat st;
    // The type is tested on the opened descriptor, so the test and the open concern the same
    // object even if the name changed after check_file.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    // The non-blocking flag served only the open; later reads and writes run in normal mode.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// A name's 11 characters as a DOS directory entry holds them, blank-padded, with a '*' spread
// as '?' over the rest of its part.
std::string entry_form(const std::string& name)
{
    size_t dot = name.find('.');
    std::string parts[2] = {name.substr(0, dot), dot == std::string::npos ? "" : name.substr(dot + 1)};
    std::string form;
    for (size_t i = 0; i < 2; ++i) {
        size_t width = i == 0 ? 8 : 3;
        std::string part = upper_case(parts[i]);
        size_t star = part.find('*');
        if (star != std::string::npos)
            part = part.substr(0, star) + std::string(width, '?');
        part.resize(width, ' ');
        form += part.substr(0, width);
    }
    return form;
}

}  // namespace

// std::toupper follows the current C locale; the cast to unsigned char keeps bytes above 0x7F from
// reaching it as negative values.
std::string upper_case(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The base is the text before the first dot, the extension the rest: "longname.text" gives
// "LONGNAME.TEX", "readme" gives "README", "abc." gives "ABC", while "a.b.c", ".profile", "." and
// ".." give "".
std::string dos_name(const std::string& part)
{
    size_t dot = part.find('.');
    std::string base = part.substr(0, dot);
    std::string extension = dot == std::string::npos ? "" : part.substr(dot + 1);
    // Characters are checked before the parts are cut to 8 and 3, so an invalid character beyond
    // the eighth still rejects the name.
    if (base.empty() || extension.find('.') != std::string::npos || !valid_name_characters(base) ||
        !valid_name_characters(extension))
        return "";
    base = upper_case(base.substr(0, 8));
    extension = upper_case(extension.substr(0, 3));
    return extension.empty() ? base : base + "." + extension;
}

uint16_t DosDrive::resolve(const std::string& dos_path, Place& place) const
{
    std::string path = dos_path;
    // Only C (either case) is accepted as a drive; a path without a drive letter is taken as on
    // C:.
    if (path.size() >= 2 && path[1] == ':') {
        if (std::toupper(static_cast<unsigned char>(path[0])) != 'C')
            return DOS_ERROR_INVALID_DRIVE;
        path = path.substr(2);
    }
    struct stat st;
    // The root is checked on every call; if it is missing or is a link, every path is not found.
    if (root_.empty() || !lstat_is(root_, st) || !S_ISDIR(st.st_mode))
        return DOS_ERROR_PATH_NOT_FOUND;

    // The current directory is the root, so a path without a leading backslash starts there too.
    if (!path.empty() && (path[0] == '\\' || path[0] == '/'))
        path = path.substr(1);
    std::vector<std::string> parts;
    size_t start = 0;
    // Empty parts are kept: "A\\\\B" yields "A", "" and "B", and the empty one is no name; a
    // trailing separator leaves an empty last part, and an empty path yields a single empty part,
    // both of which end as "path not found".
    while (true) {
        size_t separator = path.find_first_of("\\/", start);
        parts.push_back(path.substr(start, separator == std::string::npos ? std::string::npos : separator - start));
        if (separator == std::string::npos)
            break;
        start = separator + 1;
    }

    std::vector<std::string> folders = {root_};
    // Every part but the last must name a folder; ".." at the root fails, so no path climbs out of
    // root_.
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        const std::string& part = parts[i];
        if (part == ".")
            continue;
        if (part == "..") {
            if (folders.size() == 1)
                return DOS_ERROR_PATH_NOT_FOUND;
            folders.pop_back();
            continue;
        }
        std::string name = dos_name(part);
        std::string entry = name.empty() ? "" : find_entry(folders.back(), name);
        if (entry.empty())
            return DOS_ERROR_PATH_NOT_FOUND;
        std::string next = folders.back() + "/" + entry;
        // lstat refuses a link to a folder as well as a file used as a folder.
        if (!lstat_is(next, st) || !S_ISDIR(st.st_mode))
            return DOS_ERROR_PATH_NOT_FOUND;
        folders.push_back(next);
    }
    // A last part of "." or ".." has no dos_name and is not found.
    std::string name = dos_name(parts.back());
    if (name.empty())
        return DOS_ERROR_PATH_NOT_FOUND;
    std::string entry = find_entry(folders.back(), name);
    place.folder = folders.back();
    place.exists = !entry.empty();
    // A missing name takes its 8.3 upper-case form, so creating "longfilename.text" makes the host
    // file "LONGFILE.TEX".
    place.host_path = place.folder + "/" + (place.exists ? entry : name);
    return 0;
}

std::string DosDrive::host_path(const std::string& dos_path) const
{
    Place place;
    // Every error collapses to "", so callers cannot tell which one it was.
    return resolve(dos_path, place) == 0 ? place.host_path : "";
}

uint16_t DosDrive::open(const std::string& dos_path, uint8_t access, int& fd, std::string& folder) const
{
    Place place;
    if (uint16_t error = resolve(dos_path, place))
        return error;
    if (!place.exists)
        return DOS_ERROR_FILE_NOT_FOUND;
    if (uint16_t error = check_file(place.host_path))
        return error;
    // Any access other than DOS_ACCESS_READ needs the owner's write bit; any access other than
    // read or write opens for both.
    if (access != DOS_ACCESS_READ && !owner_may_write(place.host_path))
        return DOS_ERROR_ACCESS_DENIED;   // read-only attribute
    int flags = access == DOS_ACCESS_READ ? O_RDONLY : (access == DOS_ACCESS_WRITE ? O_WRONLY : O_RDWR);
    fd = open_regular(place.host_path, flags);
    // The open also fails if the entry stopped being a regular file after check_file.
    if (fd < 0)
        return DOS_ERROR_ACCESS_DENIED;
    folder = place.folder;
    return 0;
}

uint16_t DosDrive::create(const std::string& dos_path, uint16_t attributes, int& fd, std::string& folder) const
{
    const uint16_t VOLUME_LABEL = 0x08, DIRECTORY = 0x10;
    Place place;
    if (uint16_t error = resolve(dos_path, place))
        return error;
    // Creating needs a writable folder even when an existing file is only truncated.
    if ((attributes & (VOLUME_LABEL | DIRECTORY)) != 0 || !owner_may_write(place.folder))
        return DOS_ERROR_ACCESS_DENIED;
    if (place.exists) {
        // An existing file is truncated in place, so it keeps its host name and letter case.
        if (check_file(place.host_path) != 0 || !owner_may_write(place.host_path))
            return DOS_ERROR_ACCESS_DENIED;
        fd = open_regular(place.host_path, O_RDWR | O_TRUNC);
    } else {
        // O_EXCL fails, as access denied, if an entry appeared under that name after resolve
        // looked.
        fd = open_regular(place.host_path, O_RDWR | O_CREAT | O_EXCL, 0644);
    }
    if (fd < 0)
        return DOS_ERROR_ACCESS_DENIED;
    // Only the host mode changes; the descriptor already opened for writing stays writable.
    if (attributes & DOS_ATTRIBUTE_READ_ONLY)
        fchmod(fd, 0444);   // the handle stays open for writing, as DOS leaves it
    // The folder is synced before returning, so a kill right after the call still finds the new
    // entry.
    sync_folder(place.folder);   // the directory entry is on the disk
    folder = place.folder;
    return 0;
}

uint16_t DosDrive::rename(const std::string& from, const std::string& to, bool folders) const
{
    Place source, target;
    if (uint16_t error = resolve(from, source))
        return error;
    if (!source.exists)
        return DOS_ERROR_FILE_NOT_FOUND;
    // MS-DOS 3 and later rename a folder with the same call, within the folder that holds it;
    // a file may also move to another folder.
    struct stat st;
    // With `folders` false, a folder source goes to check_file and is refused as access denied.
    bool folder = folders && lstat_is(source.host_path, st) && S_ISDIR(st.st_mode);
    if (!folder) {
        if (uint16_t error = check_file(source.host_path))
            return error;
    }
    if (uint16_t error = resolve(to, target))
        return error;
    // The target must not exist, and both folders must be writable.
    if (target.exists || !owner_may_write(source.folder) || !owner_may_write(target.folder))
        return DOS_ERROR_ACCESS_DENIED;
    if (folder && target.folder != source.folder)
        return DOS_ERROR_ACCESS_DENIED;
    // RENAME_NOREPLACE makes the host refuse, rather than overwrite, an entry that appeared after
    // resolve looked.
    if (renameat2(AT_FDCWD, source.host_path.c_str(), AT_FDCWD, target.host_path.c_str(), RENAME_NOREPLACE) != 0)
        return DOS_ERROR_ACCESS_DENIED;
    // When a file moved, both folders are synced, since each lost or gained an entry.
    sync_folder(target.folder);
    if (source.folder != target.folder)
        sync_folder(source.folder);
    return 0;
}

uint16_t DosDrive::remove(const std::string& dos_path) const
{
    Place place;
    if (uint16_t error = resolve(dos_path, place))
        return error;
    if (!place.exists)
        return DOS_ERROR_FILE_NOT_FOUND;
    // Deletion needs a regular file without the read-only bit in a writable folder.
    if (check_file(place.host_path) != 0 || !owner_may_write(place.host_path) || !owner_may_write(place.folder))
        return DOS_ERROR_ACCESS_DENIED;
    if (::unlink(place.host_path.c_str()) != 0)
        return DOS_ERROR_ACCESS_DENIED;
    sync_folder(place.folder);
    return 0;
}

bool DosDrive::has_file(const std::string& dos_pattern) const
{
    // The split is at the last separator or colon: "C:*.TXT" gives folder "C:" and pattern
    // "*.TXT", and "*.BAK" gives an empty folder, which is the root.
    size_t split = dos_pattern.find_last_of("\\/:");
    std::string folder_path = dos_pattern.substr(0, split == std::string::npos ? 0 : split + 1);
    std::string pattern = dos_pattern.substr(split == std::string::npos ? 0 : split + 1);
    Place place;
    // Resolving the folder with a last part "X" appended checks each folder part and sets
    // place.folder, whether or not X exists there; a pattern ending in a separator is empty and
    // matches nothing.
    if (pattern.empty() || resolve(folder_path + "X", place) != 0)
        return false;
    std::string wanted = entry_form(pattern);
    DIR* dir = opendir(place.folder.c_str());
    if (dir == nullptr)
        return false;
    bool found = false;
    while (dirent* entry = readdir(dir)) {
        std::string host = entry->d_name;
        std::string name = dos_name(host);
        // The same rule as in find_entry: only host names that are 8.3 names, up to letter case,
        // are on the drive.
        if (name.empty() || upper_case(host) != name)
            continue;   // no 8.3 name: not on the drive
        std::string form = entry_form(name);
        bool matches = true;
        // All 11 positions are compared and a '?' also matches the blank padding, so "A?.TXT"
        // matches both A.TXT and AB.TXT.
        for (size_t i = 0; i < form.size() && matches; ++i)
            matches = wanted[i] == '?' || wanted[i] == form[i];
        struct stat st;
        // Folders, links and other non-regular entries that match are passed over.
        if (matches && lstat_is(place.folder + "/" + host, st) && S_ISREG(st.st_mode)) {
            found = true;
            break;
        }
    }
    closedir(dir);
    return found;
}

}  // namespace pc
