// VRATESET's texts for its endings: its name and its usage text with the family's rates.
#ifndef VRATESET_USAGE_H
#define VRATESET_USAGE_H

#include <stdint.h>

#include "refresh/ending.h"

// `name` as DOS started the program; `family` chooses the rate list.
ProgramTexts vrateset_texts(const char* name, int16_t family);

#endif
