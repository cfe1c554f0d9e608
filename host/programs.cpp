/*
 * Holds the fixed table of the DOS programs this build knows, pairing each DOS name with its Linux
 * command, its main function and its help forms. It looks programs up in that table by command or
 * by .COM file name.
 */
#include "host/programs.h"

#include <cctype>

// Each program's main, as the Linux build names it (C++ does not let anyone call main).
int vrateset_main(int argc, char** argv);
// These are declared here only so the table below can point at them.
int vratetst_main(int argc, char** argv);

namespace host {

namespace {

// The field order follows ProgramInfo: name, command, entry, waits_for_a_person, boots, forms.
// VRATESET waits for a person and takes part in --boot; VRATETST does neither.
const ProgramInfo PROGRAMS[] = {
    {"VRATESET", "vrateset", vrateset_main, true, true,
    "  vrateset RES RATE   set the refresh rate index RATE (0-5) of RES (640, 800, 1024, 1280)\n"
    "  vrateset WORD       write a refresh register word (1-4 hex digits); AUTOEXEC.BAT uses this\n"
    "  vrateset /?         the usage text of the detected chip family (also -?, /h, -h)\n"
    "  vrateset            the interactive selection screen (a window, or headless)\n"
    "  Exit codes: 0 usage or nothing saved, 1 invalid rate, 2 new rate set, 3 no chip or bad input.\n"},

    {"VRATETST", "vratetst", vratetst_main, false, false,
    "  vratetst            the report: the card, the monitor's limits (EDID over DDC) and the\n"
    "                      chip's rates for each resolution with their kHz\n"
    "  vratetst RES        set RES (640, 800, 1024, 1280) with a test pattern and measure the\n"
    "                      refresh rate and horizontal frequency it gets; a key, or 10 seconds,\n"
    "                      ends it\n"
    "  vratetst RES RATE   set rate index RATE (0-5) of RES as vrateset RES RATE does (first\n"
    "                      asking, when the monitor's EDID rules the rate out), measure it, and\n"
    "                      keep it (Y, recorded in AUTOEXEC.BAT) or, for any other key or after\n"
    "                      15 seconds, put the previous rate back\n"
    "  vratetst /?         its usage text (also -?, /h, -h)\n"
    "  Exit codes: 0 report, measured or not kept, 2 new rate kept, 1 invalid rate, 3 no chip,\n"
    "  bad input, no such mode or no retrace.\n"},
};

}  // namespace

const ProgramInfo* program_named(const std::string& command)
{
    // Matches the command exactly, letter case included.
    for (const ProgramInfo& program : PROGRAMS)
        if (command == program.command)
            return &program;
    return nullptr;
}

const ProgramInfo* program_of_com_file(const std::string& path)
{
    // With no '/' in the path, find_last_of gives npos, and npos + 1 wraps to 0, so the whole
    // string is taken. For example, "dir/vrateset.com" becomes "VRATESET.COM" and matches.
    std::string name = path.substr(path.find_last_of('/') + 1);
    for (char& c : name)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    for (const ProgramInfo& program : PROGRAMS)
        if (name == std::string(program.name) + ".COM")
            return &program;
    return nullptr;
}

}  // namespace host
