// The arguments a C start-up makes of the DOS command tail; written once for both targets.
#include "platform/command_line.h"

static bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

int split_command_tail(char* tail, char** argv, int max_args)
{
    int argc = 1;
    char* in = tail;
    while (argc < max_args - 1) {
        while (is_blank(*in))
            ++in;
        if (*in == '\0' || *in == '\r')
            break;
        char* out = in;   // the argument is rebuilt in place, without its quotes
        argv[argc++] = out;
        bool quoted = false;
        for (; *in != '\0' && *in != '\r' && (quoted || !is_blank(*in)); ++in) {
            if (*in == '"')
                quoted = !quoted;
            else
                *out++ = *in;
        }
        bool more = *in != '\0' && *in != '\r';
        if (more)
            ++in;
        *out = '\0';
        if (!more)
            break;
    }
    argv[argc] = 0;
    return argc;
}
