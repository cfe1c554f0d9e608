// The program's start-up sequence.
#include "platform/text.h"
#include "vrateset/chip.h"
#include "vrateset/driver.h"
#include "vrateset/globals.h"
#include "vrateset/screen.h"

int main(int argc, char** argv)
{
    RecoverAutoexec();

    FindName(argv[0]);
    if (pname[0] == '\0')
        str_copy(pname, "VRATESET", NAME_SIZE);   // DOS before 3.0 gives no program path
    unlock_chip();
    ChipID = CheckID();
    if (ChipID == -1)
        leave(STATUS_NO_CHIP);
    ErrorCheck(argc > 1 ? argv[1] : 0);
    SelectAvailability();
    ReadReg52();

    uint16_t read = CheckArguments(argc, argv);
    if (read != NO_FORM) {
        ReadWriteAutoexec();
        leave(STATUS_RATE_SET);
    }

    SetVideo();
    InitialButtonStates();
    draw_screen();
    PutCheckMarks();
    if (CheckMouse()) {
        ReadWriteAutoexec();
        leave(STATUS_RATE_SET);
    }
    leave(STATUS_NOT_SAVED);
}
