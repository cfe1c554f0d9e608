#include "refresh/command_line.h"

#include "platform/text.h"
#include "refresh/rate_codes.h"
#include "refresh/refresh_word.h"

Ending check_first_argument(const char* argument)
{
    if (argument == 0)
        return ENDING_NONE;
    if (str_cmp(argument, "/?") == 0 || str_cmp(argument, "-?") == 0 || str_cmp(argument, "/h") == 0 ||
        str_cmp(argument, "-h") == 0)
        return ENDING_USAGE;
    return str_len(argument) > 4 ? ENDING_BAD_INPUT : ENDING_NONE;
}

bool all_hex_digits(const char* text)
{
    for (; *text != '\0'; ++text)
        if (!is_hex_digit(*text))
            return false;
    return true;
}

uint16_t field_of_resolution(uint16_t resolution)
{
    uint16_t field = 0;
    while (field < Q7_FIELDS && Q7_FIELD_WIDTH[field] != resolution)
        ++field;
    return field;
}

Ending run_command_line(RefreshState* state, int argc, char** argv)
{
    if (argc != 2 && argc != 3)
        return ENDING_NONE;
    // "" holds no number to write; a character that is no hex digit fails, also in "Res".
    if (argv[1][0] == '\0' || !all_hex_digits(argv[1]))
        return ENDING_BAD_INPUT;

    uint16_t rate = 0;
    if (argc == 2) {
        scan_hex16(argv[1], &rate);   // at most four hex digits: always a number
        write_refresh_word(state, rate);
        return ENDING_RATE_SET;
    }

    uint16_t resolution = uint16_t(dec_to_int(argv[1]));
    if (scan_hex16(argv[2], &rate) == 0 || rate > 5)
        return ENDING_BAD_RATE;
    // The chip's rates as they are, so that the other resolutions keep theirs.
    rates_from_word(state);
    uint16_t field = field_of_resolution(resolution);
    if (field == Q7_FIELDS)
        return ENDING_NO_MOUSE;
    state->rate[field] = rate;
    write_rates(state);
    return ENDING_RATE_SET;
}
