// Whole files as byte strings.
#pragma once

#include <string>

std::string read_text_file(const std::string& path);   // "" when the file cannot be read
void write_text_file(const std::string& path, const std::string& text);
