/*
 * Copies what follows the last backslash past index 0 into `name`, up to a dot and at most
 * NAME_SIZE-1 bytes; an empty result takes `fallback`.
 */
#include "refresh/program_name.h"

#include "platform/text.h"

void program_name_of(const char* path, char* name, const char* fallback)
{
    name[0] = '\0';
    for (uint16_t p = str_len(path); p > 1; --p) {
        if (path[p - 1] == '\\') {
            uint16_t cut = 0;
            for (; path[p + cut] != '\0' && path[p + cut] != '.' && cut + 1 < NAME_SIZE; ++cut)
                name[cut] = path[p + cut];
            name[cut] = '\0';
            break;
        }
    }
    if (name[0] == '\0')
        str_copy(name, fallback, NAME_SIZE);
}
