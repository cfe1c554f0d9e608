// The save question: "Do you wish to save changes in AUTOEXEC.BAT" with Yes, No and Cancel.
#ifndef VRATESET_DIALOG_H
#define VRATESET_DIALOG_H

#include "vrateset/selection_screen.h"

enum SaveAnswer { SAVE_YES, SAVE_NO, SAVE_CANCEL };

// Draws the dialog over the screen and waits for a click on one of its buttons, which it
// shows pressed; then puts back what the dialog covered. Without memory to keep that in, the
// program ends at once with exit code 1, saying nothing.
SaveAnswer ask_to_save(const SelectionScreen* screen);

#endif
