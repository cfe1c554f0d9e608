// Exit codes of the Linux program's own endings; the DOS program's are 0 to 3 (8 on DOS when
// memory is short).
#pragma once

const int EXIT_HOST_ERROR = 64;                 // bad host option, unusable machine directory
const int EXIT_PROGRAM_RAN_AWAY = 70;           // the DOS program left its rails on the emulated CPU
const int EXIT_SCRIPT_RAN_OUT = 125;            // the event script ended while the program waits
const int EXIT_WINDOW_CLOSED = 130;             // the window was closed or its display lost
