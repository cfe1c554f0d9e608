// Formatted console output over the target's console write.
#include "platform/console.h"
#include "platform/text.h"

void con_printf(const char* format, ...)
{
    char line[512];
    va_list args;
    va_start(args, format);
    uint16_t length = format_text(line, sizeof line, format, args);
    va_end(args);
    con_write(line, length);
}

void con_puts(const char* text)
{
    con_write(text, str_len(text));
}
