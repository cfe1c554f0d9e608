/*
 * Converts chip register images to and from their text form: XX=YY in hex, either as lines or as
 * comma-separated items. Both parsers start from an all-zero image and share parse_assignment, so
 * registers not named stay 0 and a register named twice is an error. format_register_file skips
 * zero registers, so its output parses back to the same image.
 */
#include "host/register_file.h"

#include "host/messages.h"

#include <cctype>
#include <cstdio>
#include <sstream>

namespace host {

namespace {

bool parse_hex_byte(const std::string& text, uint8_t& value)
{
    // Takes one or two hex digits in either case: "2f" gives 2*16+15 = 47, while "0x2f" and "" are
    // refused.
    if (text.empty() || text.size() > 2)
        return false;
    unsigned v = 0;
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
        v = v * 16 + static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(c))
                                                ? c - '0'
                                                : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10);
    }
    value = static_cast<uint8_t>(v);
    return true;
}

std::string trim(const std::string& s)
{
    // \r is trimmed too, so files with CRLF line ends still parse.
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return "";
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Parses "XX=YY" into `image`; `seen` catches a register named twice.
bool parse_assignment(const std::string& item, pc::RegisterImage& image, std::array<bool, 256>& seen,
                      std::string& error)
{
    // Splits at the first '='. Spaces around either half are allowed, but "30=e1=2" fails because
    // "e1=2" is not a byte.
    size_t eq = item.find('=');
    uint8_t reg = 0, value = 0;
    if (eq == std::string::npos || !parse_hex_byte(trim(item.substr(0, eq)), reg) ||
        !parse_hex_byte(trim(item.substr(eq + 1)), value)) {
        error = "expected XX=YY (register=value, hex), got " + quote(item);
        return false;
    }
    if (seen[reg]) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "register %02x given twice", reg);
        error = buf;
        return false;
    }
    seen[reg] = true;
    image[reg] = value;
    return true;
}

}  // namespace

std::string format_register_file(const pc::RegisterImage& image, const std::string& heading)
{
    std::string text = heading;
    char line[16];
    for (unsigned reg = 0; reg < image.size(); ++reg) {
        if (image[reg] == 0)
            continue;
        std::snprintf(line, sizeof line, "%02x=%02x\n", reg, image[reg]);
        text += line;
    }
    return text;
}

bool parse_register_file(const std::string& text, pc::RegisterImage& image, std::string& error)
{
    image.fill(0);
    std::array<bool, 256> seen{};
    std::istringstream in(text);
    std::string raw;
    // The count includes every line, blank and comment lines too, so the error points at the real
    // line of the file. On failure the image keeps whatever was parsed before that line.
    for (int number = 1; std::getline(in, raw); ++number) {
        std::string line = trim(raw);
        if (line.empty() || line[0] == '#')
            continue;
        if (!parse_assignment(line, image, seen, error)) {
            error = "line " + std::to_string(number) + ": " + error;
            return false;
        }
    }
    return true;
}

bool parse_register_list(const std::string& list, pc::RegisterImage& image, std::string& error)
{
    image.fill(0);
    std::array<bool, 256> seen{};
    size_t start = 0;
    while (true) {
        // Every comma ends an item, so an empty list, a trailing comma or ",," produces an empty
        // item and fails.
        size_t comma = list.find(',', start);
        std::string item = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!parse_assignment(item, image, seen, error))
            return false;
        if (comma == std::string::npos)
            return true;
        start = comma + 1;
    }
}

}  // namespace host
