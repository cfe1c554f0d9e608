// The machine directory's own files on the host: read only when they are regular files, and
// replaced so that a crash leaves the old or the new contents.
#pragma once

#include <string>

namespace host {

// "WHAT 'PATH': the system's reason" for the last failed system call.
std::string system_error(const std::string& what, const std::string& path);

// Reads a whole regular file. A link, folder, pipe or device is an error, not something to
// wait on or follow.
bool read_state_file(const std::string& path, std::string& text, std::string& error);

// Writes `text` to a fresh temporary file beside `path` (a new name, created exclusively, so
// nothing planted there is followed) and renames it over `path`.
bool write_file_atomically(const std::string& path, const std::string& text, std::string& error);

// True for the names write_file_atomically gives its temporary files for `file`.
bool is_temporary_of(const std::string& name, const std::string& file);

}  // namespace host
