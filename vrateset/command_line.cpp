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

uint16_t CheckArguments(int argc, char** argv)
{
    if (argc != 2 && argc != 3)
        return 0xFFFF;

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
    Set640 >>= 4;
    i640 = uint16_t(GetR(Set640, 0) << 4);
    Set800 >>= 7;
    i800 = uint16_t(GetR(Set800, 1) << 7);
    Set1024 >>= 10;
    i1024 = uint16_t(GetR(Set1024, 2) << 10);
    Set1280 >>= 13;
    i1280 = uint16_t(GetR(Set1280, 3) << 13);

    if (resolution == 640)
        i640 = uint16_t(rate << 4);
    else if (resolution == 800)
        i800 = uint16_t(rate << 7);
    else if (resolution == 1024)
        i1024 = uint16_t(rate << 10);
    else if (resolution == 1280)
        i1280 = uint16_t(rate << 13);
    else
        leave(STATUS_NO_MOUSE);

    Write525b();
    return 0;
}
