// The emulated mouse driver and keyboard buffer, as interrupt 0x33 and the buffer see them.
#include <gtest/gtest.h>

#include "pc/keyboard.h"
#include "pc/mouse_driver.h"

namespace {
// Fills AX to DX, runs the driver's interrupt 0x33 handler on them and returns the registers as
// the handler left them. All other registers start at zero.
CpuRegisters call(pc::MouseDriver& mouse, uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0)
{
    CpuRegisters r{};
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    mouse.handle(r);
    return r;
}
}  // namespace

// Function 0 resets, 1 shows and 2 hides, with a counter where zero means shown. Reset leaves -1.
// A show at 0 stays 0. The traced steps are: show to 0, show still 0, hide to -1, hide to -2, show
// to -1 (still hidden), show to 0.
TEST(MouseDriver, ShowAndHideKeepACounter)
{
    pc::MouseDriver mouse;
    EXPECT_EQ(call(mouse, 0).ax, 0xFFFF) << "installed";
    EXPECT_FALSE(mouse.cursor_shown()) << "hidden after a reset";
    call(mouse, 1);
    EXPECT_TRUE(mouse.cursor_shown());
    call(mouse, 1);
    call(mouse, 2);
    EXPECT_FALSE(mouse.cursor_shown()) << "a show on a shown cursor does not count";
    call(mouse, 2);
    call(mouse, 1);
    EXPECT_FALSE(mouse.cursor_shown()) << "two hides need two shows";
    call(mouse, 1);
    EXPECT_TRUE(mouse.cursor_shown());
}

// Function 5 with the button in BX returns that button's press count in BX and the position of the
// last press in CX and DX.
TEST(MouseDriver, PressDataCountsPressesAndKeepsTheLatest)
{
    pc::MouseDriver mouse;
    call(mouse, 0);
    EXPECT_EQ(call(mouse, 5, 0).bx, 0);
    mouse.press_left(10, 20);
    mouse.press_left(30, 40);
    CpuRegisters r = call(mouse, 5, 0);
    EXPECT_EQ(r.bx, 2);
    EXPECT_EQ(r.cx, 30);
    EXPECT_EQ(r.dx, 40);
    EXPECT_EQ(call(mouse, 5, 0).bx, 0) << "the query clears the count";
    mouse.press_left(1, 1);
    // The query for button 1 leaves the left button's count alone, as the next query still finds
    // its one press.
    EXPECT_EQ(call(mouse, 5, 1).bx, 0) << "the right button had no presses";
    EXPECT_EQ(call(mouse, 5, 0).bx, 1);
}

TEST(MouseDriver, LimitsConfineThePointer)
{
    pc::MouseDriver mouse;
    call(mouse, 0);
    // Function 7 sets the horizontal range from CX and DX, and function 8 sets the vertical one.
    call(mouse, 7, 0, 0, 635);
    call(mouse, 8, 0, 475, 0);   // given in either order
    // A press at 639,479 is clamped to the maxima set above, 635 and 475.
    mouse.press_left(639, 479);
    CpuRegisters r = call(mouse, 5, 0);
    EXPECT_EQ(r.cx, 635);
    EXPECT_EQ(r.dx, 475);
}

TEST(MouseDriver, WithoutADriverTheInterruptChangesNothing)
{
    pc::MouseDriver mouse;
    // With installed false, reset reports AX 0 and a show request leaves the cursor hidden.
    mouse.installed = false;
    EXPECT_EQ(call(mouse, 0).ax, 0) << "reset reports no mouse";
    call(mouse, 1);
    EXPECT_FALSE(mouse.cursor_shown());
}

// The keyboard buffer is first in, first out; hit reports whether any key is waiting.
TEST(Keyboard, KeysComeOutInTheOrderTyped)
{
    pc::Keyboard keyboard;
    EXPECT_FALSE(keyboard.hit());
    keyboard.press(27);
    keyboard.press('a');
    EXPECT_TRUE(keyboard.hit());
    EXPECT_EQ(keyboard.read(), 27);
    EXPECT_EQ(keyboard.read(), 'a');
    EXPECT_FALSE(keyboard.hit());
}
