// Translation between the chip's 3-bit field codes and the rate indexes the user sees.
// Three table groups: family 0; family 1; families 2, 3 and 4.
#include "vrateset/chip.h"
#include "vrateset/globals.h"

static const int8_t NONE = -1;   // no translation listed

static uint16_t FamilyGroup()
{
    return ChipID <= 0 ? 0 : (ChipID == 1 ? 1 : 2);
}

// [group][field code][column 640, 800, 1024, 1280] -> rate index
static const int8_t RateOfCode[3][8][4] = {
    {   // family 0
        {1, 0, 5, 5}, {3, 1, 5, 5}, {4, 3, 1, 5}, {4, 4, 2, 5},
        {4, 4, 4, 1}, {4, 4, 4, 3}, {4, 4, 4, 4}, {4, 4, 4, 4},
    },
    {   // family 1
        {0, NONE, 5, 5}, {2, 0, 5, 5}, {3, 2, 0, 5}, {4, 3, 1, 5},
        {4, 4, 3, 0}, {4, NONE, 4, 2}, {4, NONE, NONE, 3}, {4, NONE, NONE, NONE},
    },
    {   // families 2, 3, 4
        {NONE, 5, 5, 5}, {0, 0, 0, 0}, {2, 2, 1, 2}, {3, 3, 3, 3},
        {4, 4, 4, 4}, {NONE, NONE, NONE, NONE}, {NONE, NONE, NONE, NONE}, {NONE, NONE, NONE, NONE},
    },
};

// [group][column][rate index] -> field code
static const int8_t CodeOfRate[3][4][6] = {
    {   // family 0
        {NONE, 0, NONE, 1, 2, NONE},
        {0, 1, NONE, 2, 3, NONE},
        {NONE, 2, 3, NONE, 4, 0},
        {NONE, 4, NONE, 5, 6, 0},
    },
    {   // family 1
        {0, NONE, 1, 2, 3, NONE},
        {1, NONE, 2, 3, 4, NONE},
        {2, 3, NONE, 4, 5, 0},
        {4, NONE, 5, 6, NONE, 2},
    },
    {   // families 2, 3, 4
        {1, NONE, 2, 3, 4, NONE},
        {1, NONE, 2, 3, 4, 0},
        {1, 2, NONE, 3, 4, 0},
        {1, NONE, 2, 3, 4, 0},
    },
};

uint16_t GetR(uint16_t scan_rate, uint16_t mode)
{
    int8_t rate = RateOfCode[FamilyGroup()][scan_rate & 7][mode & 3];
    // A code no write of ours produces: the column number stands in for it.
    return rate == NONE ? mode : uint16_t(rate);
}

// Field code for the selected index `selected` (kept at bit `shift`), or the old code when
// the family has none for it.
static uint16_t CodeFor(uint16_t column, uint16_t selected, uint16_t shift, uint16_t old_code)
{
    uint16_t index = uint16_t(selected >> shift);   // bits below the field are masked off by the shift
    if (index >= RATES)
        return old_code;
    int8_t code = CodeOfRate[FamilyGroup()][column][index];
    return code == NONE ? old_code : uint16_t(code);
}

void Set525b()
{
    for (uint16_t column = 0; column < FIELDS; ++column) {
        const RefreshField& f = RefreshFields[column];
        *f.code = CodeFor(column, *f.index, f.shift, *f.code);
    }
}

static void CopyMatrix(const uint16_t from[RESOLUTIONS][RATE_SLOTS])
{
    for (uint16_t column = 0; column < RESOLUTIONS; ++column)
        for (uint16_t slot = 0; slot < RATE_SLOTS; ++slot)
            AvailableRefresh[column][slot] = from[column][slot];
}

void SelectAvailability()
{
    // Family 0 keeps the built-in matrix, with any adjustment CheckID made to it.
    if (ChipID == 1 || ChipID == 3)
        CopyMatrix(AvailableRef_J40);
    else if (ChipID == 2)
        CopyMatrix(AvailableRef_W27);
    else if (ChipID == 4)
        CopyMatrix(AvailableRef_KALDO);
}
