/*
 * Restores the program's globals to fixed start values so that several runs can share one process:
 * the refresh availability matrix is copied back from a snapshot taken during static
 * initialisation, and the rest are zeroed or set to constants.
 */
#include "tests/support/program_globals.h"

#include <cstring>

#include "platform/host/host_machine.h"
#include "vrateset/globals.h"

namespace {

// The built-in availability matrix as loaded, taken before anything changes it.
struct BuiltIn {
    uint16_t available[RESOLUTIONS][RATE_SLOTS];
    BuiltIn() { std::memcpy(available, AvailableRefresh, sizeof available); }
};
const BuiltIn built_in;

}  // namespace

void reset_program_globals()
{
    std::memset(pname, 0, sizeof pname);
    std::memset(ppath, 0, sizeof ppath);
    ChipID = 0;
    AutoexecFailed = 0;
    SecondReg = 0;
    CHIP = 5;
    R525b = Reg52 = Reg5b = 0;
    Set640 = Set800 = Set1024 = Set1280 = 0;
    i640 = i800 = i1024 = i1280 = 0;
    // Copied back rather than zeroed, because the matrix starts out with built-in contents.
    std::memcpy(AvailableRefresh, built_in.available, sizeof AvailableRefresh);
    std::memset(ButtonState, 0, sizeof ButtonState);
    std::memset(setting, 0, sizeof setting);
    mouse = 1;
    std::memset(&in, 0, sizeof in);
    std::memset(&out, 0, sizeof out);
    std::memset(&sav, 0, sizeof sav);
    std::memset(&seg, 0, sizeof seg);
    host::reset_program_memory();
}
