// The selection screen drawn in-process on the emulated PC, with helpers to check pixels.
#pragma once

#include <string>

#include "host/headless.h"
#include "tests/support/machine_fixture.h"
#include "vrateset/selection_screen.h"

class ScreenTest : public MachineTest {
protected:
    static constexpr int BLACK = 0, CYAN = 3, GREY = 7, DARK_GREY = 8, YELLOW = 14, WHITE = 15;
    RefreshState refresh = {};
    SelectionScreen screen = {};

    // Start-up as the program does it, then the screen without the display switched on.
    void start(const std::string& chip);
    // Runs the event loop with a script; returns 1 when it was left with Yes, 0 with No.
    // `delivered` receives how many actions the program took before it returned.
    uint16_t run_loop(const std::string& script, size_t* delivered = nullptr);

    int at(int x, int y) const { return machine.vga.pixel(x, y); }
    static int grid_x(int column) { return 85 + 90 * column; }
    static int grid_y(int row) { return 160 + 36 * row; }

    // Every set pixel of `text` in the 8x8 BIOS font, at scale 1, has `colour`.
    void expect_text(int x, int y, const std::string& text, int colour) const;
    void expect_raised(int x1, int y1, int xsize, int ysize) const;
    void expect_pressed(int x1, int y1, int xsize, int ysize) const;
    // The check mark's 34 pixels are yellow and the rest of its 8x12 cell is not.
    void expect_mark(int x, int y) const;
    void expect_no_mark(int x, int y) const;
};
