// The event loop of the selection screen: left-button clicks on the rate buttons and on Exit,
// and the Escape key, until the save question is answered Yes or No.
#ifndef VRATESET_INTERACTION_H
#define VRATESET_INTERACTION_H

#include <stdint.h>

#include "vrateset/selection_screen.h"

enum Selection {
    SELECTION_NO_MOUSE,    // no mouse driver answers: nothing can be chosen
    SELECTION_NOT_SAVED,   // left with No: the chip is written
    SELECTION_SAVED,       // left with Yes: the chip is written, for AUTOEXEC.BAT too
};

// Switches the display on, shows and confines the mouse cursor, opens the chip's registers once
// more (the loop's endings write them) and runs the loop.
Selection run_selection(SelectionScreen* screen);

// Waits until the time of day, in whole seconds, has moved on by `seconds`.
void wait_seconds(int16_t seconds);

#endif
