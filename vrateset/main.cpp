// VRATESET: the refresh rates of a Q7 chip, set from the command line or on the selection
// screen, and kept in C:\AUTOEXEC.BAT.
#include "refresh/autoexec.h"
#include "refresh/chip.h"
#include "refresh/command_line.h"
#include "refresh/ending.h"
#include "refresh/program_name.h"
#include "refresh/refresh_word.h"
#include "vrateset/interaction.h"
#include "vrateset/screen_layout.h"
#include "vrateset/usage.h"

int main(int argc, char** argv)
{
    // Runs before anything else, so a file left broken by an interrupted update is put back even
    // when this run ends early.
    recover_autoexec();

    char name[NAME_SIZE];
    program_name_of(argv[0], name, "VRATESET");
    RefreshState refresh = {};
    unlock_chip();
    identify_chip(&refresh);
    ProgramTexts texts = vrateset_texts(name, refresh.family);
    if (refresh.family == Q7_NO_FAMILY)
        end_program(ENDING_NO_CHIP, &texts, refresh.family);
    // Help requests and malformed arguments end the program before the refresh word is read.
    Ending ending = check_first_argument(argc > 1 ? argv[1] : 0);
    if (ending != ENDING_NONE)
        end_program(ending, &texts, refresh.family);
    read_refresh_word(&refresh);

    // ENDING_NONE here means no command-line form applied, so the rates are chosen on the
    // selection screen instead.
    ending = run_command_line(&refresh, argc, argv);
    if (ending == ENDING_NONE) {
        SelectionScreen screen;
        screen.refresh = &refresh;
        open_screen(&screen);
        draw_screen(&screen);
        mark_current_rates(&screen);
        Selection selection = run_selection(&screen);
        ending = selection == SELECTION_SAVED ? ENDING_RATE_SET
                 : selection == SELECTION_NOT_SAVED ? ENDING_NOT_SAVED : ENDING_NO_MOUSE;
    }
    // Only ENDING_RATE_SET is recorded in AUTOEXEC.BAT. When the update fails, the chip keeps its
    // new rates and only the ending changes.
    if (ending == ENDING_RATE_SET && !update_autoexec(name, argv[0], refresh.word))
        ending = ENDING_RATE_SET_NOT_RECORDED;
    end_program(ending, &texts, refresh.family);
}
