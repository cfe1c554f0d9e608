// Translation between field codes and rate indexes, for every family, and the rates the
// selection screen offers.
#include <gtest/gtest.h>

#include "refresh/chip.h"
#include "refresh/rate_codes.h"
#include "tests/support/machine_fixture.h"

namespace {

// The code the program writes in `column` for rate `index`, or -1 when the field keeps its code.
int translate(int16_t family, uint16_t column, uint16_t index)
{
    return code_of_rate(family, column, index);
}

// Takes the code before the column, the reverse of rate_of_code's order.
uint16_t rate_of(int16_t family, uint16_t code, uint16_t column)
{
    return rate_of_code(family, column, code);
}

// What the screen offers, [column][rate index], written out here: family 0 (before the
// 1600x1200 adjustment), families 1 and 3, family 2, family 4.
const int OFFERED_FAMILY0[6][6] = {{0, 1, 0, 1, 1, 0}, {1, 1, 0, 1, 1, 0}, {0, 1, 1, 0, 1, 1},
                                   {0, 1, 0, 1, 1, 1}, {0, 1, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 1}};
const int OFFERED_FAMILY1_3[6][6] = {{1, 0, 1, 1, 1, 0}, {1, 0, 1, 1, 1, 0}, {1, 1, 0, 1, 1, 1},
                                     {1, 0, 1, 1, 0, 1}, {1, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 1}};
const int OFFERED_FAMILY2[6][6] = {{1, 0, 1, 1, 1, 0}, {1, 0, 1, 1, 1, 1}, {1, 1, 0, 1, 1, 1},
                                   {1, 0, 1, 1, 1, 1}, {1, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 1}};
const int OFFERED_FAMILY4[6][6] = {{1, 0, 1, 1, 1, 0}, {1, 0, 1, 1, 1, 0}, {1, 1, 0, 1, 1, 1},
                                   {1, 0, 0, 1, 0, 1}, {1, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 1}};
// Indexed by family, with families 1 and 3 sharing one table.
const int (*const OFFERED[5])[6] = {OFFERED_FAMILY0, OFFERED_FAMILY1_3, OFFERED_FAMILY2, OFFERED_FAMILY1_3,
                                    OFFERED_FAMILY4};

// A state for the family with row_1600 at 5, the sixth row the tables cover, and every other
// member zero.
RefreshState state_of(int16_t family)
{
    RefreshState state = {};
    state.family = family;
    state.row_1600 = 5;
    return state;
}

}  // namespace

// The fixture supplies the emulated machine that install_chip and identify_chip work on.
class RefreshCodesTest : public MachineTest {};

TEST_F(RefreshCodesTest, EveryTranslatedRateComesBackUnchanged)
{
    for (int16_t family = 0; family <= 4; ++family) {
        for (uint16_t column = 0; column < 4; ++column)
            for (uint16_t index = 0; index < 6; ++index) {
                // Only indexes that get a code are checked, and the code read back must give the
                // same index.
                int code = translate(family, column, index);
                if (code >= 0) {
                    EXPECT_EQ(rate_of(family, uint16_t(code), column), index)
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
    // A rewrite is a code that reads as an index whose translation writes a different code: in
    // family 0, column 0, code 5 reads as index 4, which writes code 2.
    for (const Rewrite& r : rewrites) {
        for (uint16_t code : r.codes)
            EXPECT_EQ(translate(r.family, r.column, rate_of(r.family, code, r.column)), r.becomes)
                << "family " << r.family << " column " << r.column << " code " << code;
    }
}

TEST_F(RefreshCodesTest, EveryOfferedRateReachesTheChip)
{
    // Families 0, 1 and 2 translate exactly the offered indexes; 3 and 4 some more.
    for (int16_t family = 0; family <= 4; ++family) {
        RefreshState state = state_of(family);
        for (uint16_t column = 0; column < 4; ++column)
            for (uint16_t index = 0; index < 6; ++index) {
                // The offer comes from the state, while the translation depends only on family,
                // column and index, so the two are compared for each column and index.
                bool offered = rate_offered(&state, column, index);
                bool translated = translate(family, column, index) >= 0;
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
    // In family 0, column 0, code 5 reads as index 4, and index 4 writes code 2, so code 5 does
    // not survive a round trip.
    EXPECT_EQ(rate_of(0, 5, 0), 4);
    EXPECT_EQ(translate(0, 0, 4), 2);
    EXPECT_EQ(translate(0, 0, 0), -1) << "56Hz at 640x480 has no code in family 0";

    // In family 1, column 3, code 1 reads as index 5, which writes code 2.
    EXPECT_EQ(rate_of(1, 1, 3), 5);
    EXPECT_EQ(translate(1, 3, 5), 2);

    // In family 2, code 0 in column 1 reads as index 5, and index 5 writes it back as 0.
    EXPECT_EQ(rate_of(2, 0, 1), 5);
    EXPECT_EQ(translate(2, 1, 5), 0);

    EXPECT_EQ(rate_of(4, 2, 3), 2);

    for (int16_t family = 0; family <= 4; ++family) {
        // Index 5 writes code 0 in column 2 for every family, and in column 3 for every family but
        // 1, which writes 2.
        EXPECT_EQ(translate(family, 2, 5), 0);
        EXPECT_EQ(translate(family, 3, 5), family == 1 ? 2 : 0);
        for (uint16_t column = 0; column < 4; ++column) {
            EXPECT_EQ(translate(family, column, 6), -1) << "an index above 5 keeps the code";
            EXPECT_EQ(translate(family, column, 7), -1);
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
        // For a code the family's table does not list, the rate index returned equals the column:
        // family 1, column 1, code 0 gives 1.
        for (uint16_t code : u.codes)
            EXPECT_EQ(rate_of(u.family, code, u.column), u.column) << "family " << u.family << " code " << code;
    }
}

TEST_F(RefreshCodesTest, EachFamilyOffersItsOwnRates)
{
    for (int16_t family = 0; family <= 4; ++family) {
        RefreshState state = state_of(family);
        // The screen's six columns are checked here, two more than the four that translation
        // covers.
        for (uint16_t column = 0; column < 6; ++column)
            for (uint16_t index = 0; index < 6; ++index)
                EXPECT_EQ(rate_offered(&state, column, index), OFFERED[family][column][index] == 1)
                    << "family " << family << " column " << column << " index " << index;
    }

    // A chip that drives 1600x1200 at 60 Hz: family 0, with only rate index 1 there.
    install_chip("30=d2,38=48");
    RefreshState state = state_of(0);
    // identify_chip reads the installed chip, and family 0 keeps its number, but column 5 changes
    // from offering only index 5, as in OFFERED_FAMILY0, to offering index 1.
    identify_chip(&state);
    EXPECT_EQ(state.family, 0);
    EXPECT_TRUE(rate_offered(&state, 5, 1)) << "family 0 with the adjustment";
    EXPECT_FALSE(rate_offered(&state, 5, 5));
    // Column 0 still matches the unadjusted table.
    EXPECT_TRUE(rate_offered(&state, 0, 1));
}
