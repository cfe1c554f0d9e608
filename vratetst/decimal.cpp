#include "vratetst/decimal.h"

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
    if (high != 0 || tenths)
        out = put_decimal(out, high, false);
    if (tenths)
        *out++ = '.';
    *out++ = char('0' + value % 10);
    *out = '\0';
    return out;
}
