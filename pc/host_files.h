// Whole host files, written so that a crash leaves the old or the new contents.
#pragma once

#include <string>

namespace pc {

bool read_file(const std::string& path, std::string& text);

// "WHAT PATH: the system's reason" for the last failed system call.
std::string system_error(const std::string& what, const std::string& path);

// Writes `text` to `path` through a temporary file and a rename, so that the file holds
// either its old or its new text whatever happens.
bool write_file_atomically(const std::string& path, const std::string& text, std::string& error);

// Makes a rename or a new file in `folder` lasting.
bool sync_folder(const std::string& folder);

}  // namespace pc
