// The string and number conversions the program relies on, with C library semantics.
#include <gtest/gtest.h>

#include <cstdarg>

#include "platform/text.h"

TEST(Text, HexScanReadsLikePercentXAndRefusesWhatDoesNotFitSixteenBits)
{
    struct Case {
        const char* text;
        uint16_t consumed, value;
    };
    // The consumed count includes leading whitespace, the sign and any 0x prefix. "0x" alone reads
    // just the 0. "10000" does not fit and consumes nothing. A minus wraps modulo 65536, so "-1"
    // gives 0xFFFF and " -0x10" gives 0xFFF0.
    for (Case c : {Case{"3", 1, 3}, Case{"3x", 1, 3}, Case{"ffff", 4, 0xFFFF}, Case{"FFFF", 4, 0xFFFF},
                   Case{"  5a3c", 6, 0x5a3c}, Case{"\t0x1f!", 5, 0x1f}, Case{"0x", 1, 0}, Case{"000000a", 7, 10},
                   Case{"10000", 0, 0}, Case{"x", 0, 0}, Case{"", 0, 0}, Case{"g1", 0, 0},
                   Case{"+3", 2, 3}, Case{"-1", 2, 0xFFFF}, Case{"-0", 2, 0}, Case{" -0x10", 6, 0xFFF0},
                   Case{"+", 0, 0}, Case{"-x", 0, 0}, Case{"--1", 0, 0}, Case{"-10000", 0, 0}}) {
        uint16_t value = 0;
        EXPECT_EQ(scan_hex16(c.text, &value), c.consumed) << c.text;
        // The value is checked only when characters were consumed.
        if (c.consumed > 0) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

TEST(Text, DecimalConversionStopsAtTheFirstOtherCharacter)
{
    struct Case {
        const char* text;
        int32_t value;
    };
    // A leading space, leading zeros and a minus are accepted, conversion stops at the first other
    // character, and no digits at all gives 0.
    for (Case c : {Case{"640", 640}, Case{"0640", 640}, Case{"64a", 64}, Case{"a00", 0}, Case{"", 0},
                   Case{" 12", 12}, Case{"-5", -5}, Case{"1280x", 1280}})
        EXPECT_EQ(dec_to_int(c.text), c.value) << c.text;
}

namespace {
// Wraps the variable arguments in a va_list for format_text, with room for 63 characters and the
// terminator.
std::string format(const char* f, ...)
{
    char out[64];
    va_list args;
    va_start(args, f);
    format_text(out, sizeof out, f, args);
    va_end(args);
    return out;
}
}  // namespace

TEST(Text, FormattingSubset)
{
    EXPECT_EQ(format("%s %x", "VRATESET", 0x3a5c), "VRATESET 3a5c");
    EXPECT_EQ(format("%x|%X|%u|%d", 0, 0xab, 65535u, -12), "0|AB|65535|-12");
    EXPECT_EQ(format("%02x=%02x %5s%%", 0x2e, 0x1, "ab"), "2e=01    ab%");
    char tiny[4];
    va_list none{};
    // The buffer of 4 holds three characters and the terminator, and the return value is the count
    // written. The string has no conversions, so the empty va_list is never read.
    EXPECT_EQ(format_text(tiny, sizeof tiny, "abcdef", none), 3) << "cut to the buffer, terminated";
    EXPECT_STREQ(tiny, "abc");
}
