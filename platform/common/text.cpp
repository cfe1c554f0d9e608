// String and number conversions, written once for both targets.
#include "platform/text.h"

// The count is 16-bit, so the string must be shorter than 65536 bytes.
uint16_t str_len(const char* text)
{
    uint16_t length = 0;
    while (text[length] != '\0')
        ++length;
    return length;
}

// Compares as unsigned bytes, so characters above 127 sort after ASCII; the result is the
// difference of the first differing bytes, e.g. "ab" against "ac" gives 'b' - 'c' = -1.
int16_t str_cmp(const char* a, const char* b)
{
    while (*a != '\0' && *a == *b) {
        ++a;
        ++b;
    }
    return int16_t(uint8_t(*a)) - int16_t(uint8_t(*b));
}

// Copies at most size - 1 characters and always ends `to` with a NUL when size is above zero,
// cutting silently: "hello" into size 4 gives "hel".
void str_copy(char* to, const char* from, uint16_t size)
{
    if (size == 0)
        return;
    uint16_t i = 0;
    for (; i + 1 < size && from[i] != '\0'; ++i)
        to[i] = from[i];
    to[i] = '\0';
}

char to_upper(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

bool is_hex_digit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A blank or any of \t, \n, \v, \f and \r, the codes 9 to 13.
static bool is_space(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Expects a character is_hex_digit has already accepted.
static uint8_t hex_value(char c)
{
    if (c <= '9')
        return uint8_t(c - '0');
    return uint8_t(to_upper(c) - 'A' + 10);
}

// Skips leading white space and one sign, then reads digits up to the first non-digit; no digits
// gives 0, and " -42x" gives -42.
int32_t dec_to_int(const char* text)
{
    while (is_space(*text))
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-')
        negative = *text++ == '-';
    int32_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        // The largest value kept is 99999999 * 10 + 9 = 999999999; digits after that are read and
        // dropped.
        if (value < 100000000)   // stays in range; the program reads at most four digits
            value = value * 10 + (*text - '0');
    }
    return negative ? -value : value;
}

// Returns how many characters were consumed, counting spaces, sign and prefix, or 0 when no digit
// follows or the value passes FFFF; *value is set only on success.
uint16_t scan_hex16(const char* text, uint16_t* value)
{
    uint16_t i = 0;
    while (is_space(text[i]))
        ++i;
    bool negative = false;   // "%x" takes a sign: -1 is FFFF
    if (text[i] == '+' || text[i] == '-')
        negative = text[i++] == '-';
    // The prefix is skipped only when a digit follows it, so "0xg" reads just the 0 and returns 1.
    if (text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') && is_hex_digit(text[i + 2]))
        i += 2;
    if (!is_hex_digit(text[i]))
        return 0;
    uint32_t number = 0;
    for (; is_hex_digit(text[i]); ++i) {
        number = number * 16 + hex_value(text[i]);
        // Checked after every digit, so "10000" fails on its fifth digit.
        if (number > 0xFFFF)
            return 0;
    }
    *value = negative ? uint16_t(-number) : uint16_t(number);
    return i;
}

namespace {

// Counts every character, stored or not, so length is the untruncated length; a character is
// stored only while a byte stays free for the NUL.
struct Output {
    char* out;
    uint16_t size;
    uint16_t length;

    void put(char c)
    {
        if (length + 1 < size)
            out[length] = c;
        ++length;
    }
};

// Digits are collected least significant first and written out reversed; zero padding goes after
// the minus sign and space padding before it: -5 at width 4 gives "-005" or "  -5".
void put_number(Output& o, uint32_t number, uint8_t base, bool upper, bool negative,
                uint16_t width, char pad)
{
    char digits[12];
    uint16_t count = 0;
    do {
        uint8_t d = uint8_t(number % base);
        digits[count++] = char(d < 10 ? '0' + d : (upper ? 'A' : 'a') + d - 10);
        number /= base;
    } while (number != 0);
    uint16_t total = count + (negative ? 1 : 0);
    if (negative && pad == '0')
        o.put('-');
    for (; total < width; ++total)
        o.put(pad);
    if (negative && pad != '0')
        o.put('-');
    while (count > 0)
        o.put(digits[--count]);
}

}  // namespace

uint16_t format_text(char* out, uint16_t size, const char* format, va_list args)
{
    Output o = {out, size, 0};
    for (const char* f = format; *f != '\0'; ++f) {
        if (*f != '%') {
            o.put(*f);
            continue;
        }
        ++f;
        // Only the '0' flag and a decimal width are read; there is no precision or length
        // modifier.
        char pad = ' ';
        if (*f == '0') {
            pad = '0';
            ++f;
        }
        uint16_t width = 0;
        for (; *f >= '0' && *f <= '9'; ++f)
            width = uint16_t(width * 10 + (*f - '0'));
        switch (*f) {
        case 's': {
            const char* s = va_arg(args, const char*);
            uint16_t n = str_len(s);
            // Strings are padded on the left with spaces only; a '0' flag does not change that.
            for (; n < width; ++n)
                o.put(' ');
            while (*s != '\0')
                o.put(*s++);
            break;
        }
        case 'c':
            o.put(char(va_arg(args, int)));
            break;
        case 'd': {
            int value = va_arg(args, int);
            // Negating in unsigned arithmetic keeps the most negative int representable.
            uint32_t magnitude = value < 0 ? uint32_t(0) - uint32_t(value) : uint32_t(value);
            put_number(o, magnitude, 10, false, value < 0, width, pad);
            break;
        }
        case 'u':
            put_number(o, va_arg(args, unsigned), 10, false, false, width, pad);
            break;
        case 'x':
        case 'X':
            put_number(o, va_arg(args, unsigned), 16, *f == 'X', false, width, pad);
            break;
        case '%':
            o.put('%');
            break;
        default:   // unknown conversion: shown as written
            o.put('%');
            // A format ending in '%' steps back so the loop's ++f lands on the NUL and ends.
            if (*f == '\0')
                --f;
            else
                o.put(*f);
            break;
        }
    }
    // Returns the characters actually stored: "hello" into size 4 stores "hel" and returns 3.
    if (size > 0)
        out[o.length < size ? o.length : size - 1] = '\0';
    return o.length < size ? o.length : uint16_t(size - 1);
}
