// The program's name as DOS gives its path: what follows the last backslash, up to a dot.
#ifndef REFRESH_PROGRAM_NAME_H
#define REFRESH_PROGRAM_NAME_H

#include <stdint.h>

#include "pc_facts/memory.h"

const uint16_t NAME_SIZE = DOS_PATH_SIZE;

// The name in `path` (C:\UTIL\VRATESET.COM gives VRATESET) into `name`, NAME_SIZE bytes; the
// first character is never taken for the backslash, and a dot in a folder's name does not cut
// it short. `fallback` when the path names none (DOS before 3.0 gives no path).
void program_name_of(const char* path, char* name, const char* fallback);

#endif
