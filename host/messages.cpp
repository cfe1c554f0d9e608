/*
 * Prints the program's messages to standard error, each beginning with the name set by
 * set_command_name, and ends the process on fatal ones. quote and excerpt make outside text
 * printable for those messages.
 */
#include "host/messages.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "host/exit_codes.h"
#include "pc_facts/services.h"

namespace host {

namespace {
const char* command_name = "vrateset";
}  // namespace

void set_command_name(const char* name)
{
    command_name = name;
}

std::string quote(const std::string& text, size_t most)
{
    return "'" + excerpt(text, most) + "'";
}

std::string excerpt(const std::string& text, size_t most)
{
    std::string out;
    size_t shown = 0;
    // Each byte counts as one shown character even when it is escaped, so with most=3 the text
    // "abcd" becomes "abc..." while "abc" stays whole.
    for (unsigned char c : text) {
        if (shown == most) {
            out += "...";
            break;
        }
        ++shown;
        if (c < 0x20 || c >= 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

void fail(const std::string& message, int code)
{
    std::fprintf(stderr, "%s: %s\n", command_name, message.c_str());
    std::exit(code);
}

void fail_at_once(const char* message, int code)
{
    char line[512];
    int length = std::snprintf(line, sizeof line, "%s: %s\n", command_name, message);
    // Writes at most 511 bytes, which is what snprintf actually left in the buffer; a longer
    // message loses its tail and its newline.
    ssize_t ignored = write(STDERR_FILENO, line, length < 0 ? 0 : std::min(size_t(length), sizeof line - 1));
    (void)ignored;
    _exit(code);
}

void warn(const std::string& message)
{
    std::fprintf(stderr, "%s: %s\n", command_name, message.c_str());
}

}  // namespace host
