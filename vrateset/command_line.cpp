// The two command-line forms: VRATESET WORD and VRATESET RES RATE.
#include "platform/text.h"
#include "vrateset/chip.h"
#include "vrateset/driver.h"
#include "vrateset/globals.h"

void TestDigit(char digit)
{
    if (!is_hex_digit(digit))
        leave(STATUS_BAD_INPUT);
}

uint16_t FieldOf(uint16_t resolution)
{
    uint16_t column = 0;
    while (column < FIELDS && RefreshFields[column].resolution != resolution)
        ++column;
    return column;
}

uint16_t CheckArguments(int argc, char** argv)
{
    if (argc != 2 && argc != 3)
        return NO_FORM;

    uint16_t len = str_len(argv[1]);
    if (len == 0)   // "" holds no number to write
        leave(STATUS_BAD_INPUT);
    for (uint16_t i = 0; i < len; ++i)
        TestDigit(argv[1][i]);

    uint16_t rate = 0;
    if (argc == 2) {
        scan_hex16(argv[1], &rate);   // at most four hex digits: always a number
        UpDate52(rate);
        return 0;
    }

    uint16_t resolution = uint16_t(dec_to_int(argv[1]));
    if (scan_hex16(argv[2], &rate) == 0 || rate > 5)
        leave(STATUS_BAD_RATE);

    // The chip's current codes as rate indexes, so the other resolutions keep their rates.
    for (uint16_t column = 0; column < FIELDS; ++column) {
        const RefreshField& f = RefreshFields[column];
        *f.code = uint16_t(*f.code >> f.shift);
        *f.index = uint16_t(GetR(*f.code, column) << f.shift);
    }

    uint16_t column = FieldOf(resolution);
    if (column == FIELDS)
        leave(STATUS_NO_MOUSE);
    *RefreshFields[column].index = uint16_t(rate << RefreshFields[column].shift);

    Write525b();
    return 0;
}
