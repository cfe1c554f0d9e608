// Whole files as byte strings.
#pragma once

#include <string>
#include <vector>

std::string read_text_file(const std::string& path);   // "" when the file cannot be read
void write_text_file(const std::string& path, const std::string& text);

// The lines of `text`, without their LF.
std::vector<std::string> lines_of(const std::string& text);

// Whether anything (a dangling link too) stands at `path`.
bool path_exists(const std::string& path);
// Removes `path` and, for a folder, everything in it (write-protected folders included).
void remove_tree(const std::string& path);

// Removes `path` (remove_tree) when it goes out of scope: what a test makes goes when it
// fails too, and cannot fail the runs after it.
struct RemovedAtEnd {
    std::string path;
    ~RemovedAtEnd() { remove_tree(path); }
};
