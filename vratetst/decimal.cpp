/*
 * Writes text into a caller's buffer; each helper terminates it and returns the end, so calls
 * chain.
 */
#include "vratetst/decimal.h"

#include "pc_facts/q7_chip.h"

char* append(char* out, const char* text)
{
    while (*text != '\0')
        *out++ = *text++;
    *out = '\0';
    return out;
}

char* put_decimal(char* out, uint16_t value, bool tenths)
{
    uint16_t high = uint16_t(value / 10);
    // With tenths the recursion runs even when high is 0, so 5 becomes "0.5"; without, 5 stays
    // "5".
    if (high != 0 || tenths)
        out = put_decimal(out, high, false);
    if (tenths)
        *out++ = '.';
    *out++ = char('0' + value % 10);
    *out = '\0';
    return out;
}

char* put_resolution(char* out, uint16_t field)
{
    out = put_decimal(out, Q7_FIELD_WIDTH[field], false);
    *out++ = 'x';
    return put_decimal(out, Q7_FIELD_HEIGHT[field], false);
}

char* put_range(char* out, uint8_t low, uint8_t high, const char* unit)
{
    out = append(put_decimal(out, low, false), "-");
    return append(put_decimal(out, high, false), unit);
}
