#include "host/messages.h"

#include <cstdio>
#include <cstdlib>

#include "platform/pc_services.h"

namespace host {

std::string quote(const std::string& text, size_t most)
{
    return "'" + excerpt(text, most) + "'";
}

std::string excerpt(const std::string& text, size_t most)
{
    std::string out;
    size_t shown = 0;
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

void fail(const std::string& message)
{
    std::fprintf(stderr, "vrateset: %s\n", message.c_str());
    std::exit(EXIT_HOST_ERROR);
}

void warn(const std::string& message)
{
    std::fprintf(stderr, "vrateset: %s\n", message.c_str());
}

}  // namespace host
