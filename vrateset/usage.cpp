/*
 * Builds VRATESET's usage texts: the program's name, the command-line summary, and a rate list
 * picked by chip family.
 */
#include "vrateset/usage.h"

ProgramTexts vrateset_texts(const char* name, int16_t family)
{
    // Family 0 lists 56 Hz first and stops at 75 Hz; every other family starts at 60 Hz and
    // reaches 85 Hz.
    ProgramTexts texts = {
        name,
        "command line: VRATESET  Res  Refreh-rate\n"
        "  Res is one of the following:\n"
        "    640 (640x480)\n    800 (800x600)\n    1024(1024x768) \n    1280(1280x1024)\n"
        "  Refresh-rate is one of the following:\n",
        family == 0 ? "    0 (56hz)\n    1 (60Hz)\n    2 (70Hz)\n    3 (72Hz)\n    4 (75Hz)\n    5 (Int.)\n\n"
                    : "    0 (60Hz)\n    1 (70Hz)\n    2 (72Hz)\n    3 (75Hz)\n    4 (85Hz)\n    5 (Int.)\n\n",
    };
    return texts;
}
