// Translation between field codes and rate indexes, for every family.
#include <gtest/gtest.h>

#include "tests/support/machine_fixture.h"
#include "vrateset/chip.h"
#include "vrateset/globals.h"

namespace {

const uint16_t SHIFT[4] = {4, 7, 10, 13};
uint16_t* const INDEX[4] = {&i640, &i800, &i1024, &i1280};
uint16_t* const FIELD[4] = {&Set640, &Set800, &Set1024, &Set1280};

// The code Set525b gives `column` for rate `index`, or -1 when the field keeps its code.
int translate(uint16_t column, uint16_t index)
{
    for (uint16_t c = 0; c < 4; ++c) {
        *INDEX[c] = 0xFFFF;
        *FIELD[c] = 0x55;   // no real code: shows "kept"
    }
    *INDEX[column] = uint16_t(index << SHIFT[column]);
    Set525b();
    return *FIELD[column] == 0x55 ? -1 : *FIELD[column];
}

}  // namespace

class RefreshCodesTest : public MachineTest {};

TEST_F(RefreshCodesTest, EveryTranslatedRateComesBackUnchanged)
{
    for (int16_t family = 0; family <= 4; ++family) {
        ChipID = family;
        for (uint16_t column = 0; column < 4; ++column)
            for (uint16_t index = 0; index < 6; ++index) {
                int code = translate(column, index);
                if (code >= 0) {
                    EXPECT_EQ(GetR(uint16_t(code), column), index)
                        << "family " << family << " column " << column << " index " << index;
                }
            }
    }
}

TEST_F(RefreshCodesTest, CodesNeverWrittenAreRewrittenAsTheirTwin)
{
    struct Rewrite {
        int16_t family;
        uint16_t column;
        std::vector<uint16_t> codes;
        uint16_t becomes;
    };
    const Rewrite rewrites[] = {
        {0, 0, {3, 4, 5, 6, 7}, 2}, {0, 1, {4, 5, 6, 7}, 3}, {0, 2, {1}, 0}, {0, 2, {5, 6, 7}, 4},
        {0, 3, {1, 2, 3}, 0},       {0, 3, {7}, 6},          {1, 0, {4, 5, 6, 7}, 3}, {1, 2, {1}, 0},
        {1, 3, {0, 1, 3}, 2},
    };
    for (const Rewrite& r : rewrites) {
        ChipID = r.family;
        for (uint16_t code : r.codes)
            EXPECT_EQ(translate(r.column, GetR(code, r.column)), r.becomes)
                << "family " << r.family << " column " << r.column << " code " << code;
    }
}

TEST_F(RefreshCodesTest, EveryOfferedRateReachesTheChip)
{
    // Families 0, 1 and 2 translate exactly the offered indexes; 3 and 4 some more.
    for (int16_t family = 0; family <= 4; ++family) {
        native::reset_program_state();
        ChipID = family;
        SelectAvailability();
        for (uint16_t column = 0; column < 4; ++column)
            for (uint16_t index = 0; index < 6; ++index) {
                bool offered = AvailableRefresh[column][index] == 1;
                bool translated = translate(column, index) >= 0;
                if (offered) {
                    EXPECT_TRUE(translated) << "family " << family << " column " << column << " index " << index;
                }
                if (family <= 2) {
                    EXPECT_EQ(offered, translated) << "family " << family << " column " << column << " index " << index;
                }
            }
    }
}

TEST_F(RefreshCodesTest, EdgeCases)
{
    ChipID = 0;
    EXPECT_EQ(GetR(5, 0), 4);
    EXPECT_EQ(translate(0, 4), 2);
    EXPECT_EQ(translate(0, 0), -1) << "56Hz at 640x480 has no code in family 0";

    ChipID = 1;
    EXPECT_EQ(GetR(1, 3), 5);
    EXPECT_EQ(translate(3, 5), 2);

    ChipID = 2;
    EXPECT_EQ(GetR(0, 1), 5);
    EXPECT_EQ(translate(1, 5), 0);

    ChipID = 4;
    EXPECT_EQ(GetR(2, 3), 2);

    for (int16_t family = 0; family <= 4; ++family) {
        ChipID = family;
        EXPECT_EQ(translate(2, 5), 0);
        EXPECT_EQ(translate(3, 5), family == 1 ? 2 : 0);
        for (uint16_t column = 0; column < 4; ++column) {
            EXPECT_EQ(translate(column, 6), -1) << "an index above 5 keeps the code";
            EXPECT_EQ(translate(column, 7), -1);
        }
    }
}

TEST_F(RefreshCodesTest, UnlistedCodesGiveTheColumnNumber)
{
    struct Unlisted {
        int16_t family;
        uint16_t column;
        std::vector<uint16_t> codes;
    };
    for (const Unlisted& u : {Unlisted{1, 1, {0, 5, 6, 7}}, Unlisted{1, 2, {6, 7}}, Unlisted{1, 3, {7}},
                              Unlisted{3, 0, {0, 5, 6, 7}}, Unlisted{2, 1, {5, 6, 7}}, Unlisted{4, 3, {5, 6, 7}}}) {
        ChipID = u.family;
        for (uint16_t code : u.codes)
            EXPECT_EQ(GetR(code, u.column), u.column) << "family " << u.family << " code " << code;
    }
}

TEST_F(RefreshCodesTest, FamilyMatrixIsPutInForce)
{
    struct Case {
        int16_t family;
        const uint16_t (*matrix)[RATE_SLOTS];
    };
    for (Case c : {Case{1, AvailableRef_J40}, Case{2, AvailableRef_W27}, Case{3, AvailableRef_J40},
                   Case{4, AvailableRef_KALDO}}) {
        native::reset_program_state();
        AvailableRefresh[5][1] = 1;   // an adjustment would not survive a copy
        ChipID = c.family;
        SelectAvailability();
        for (int column = 0; column < RESOLUTIONS; ++column)
            for (int slot = 0; slot < RATE_SLOTS; ++slot)
                EXPECT_EQ(AvailableRefresh[column][slot], c.matrix[column][slot]) << "family " << c.family;
    }

    native::reset_program_state();
    install_chip("30=d2,38=48");
    ChipID = CheckID();
    SelectAvailability();
    EXPECT_EQ(AvailableRefresh[5][1], 1) << "family 0 keeps the adjusted built-in matrix";
    EXPECT_EQ(AvailableRefresh[5][5], 0);
    EXPECT_EQ(AvailableRefresh[0][1], 1);
}
