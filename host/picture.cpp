/*
 * Turns the emulated VGA's current state into a Picture of palette indexes, and writes pictures as
 * palette PNGs. take_picture reads the mode's pixels and palette. When the monitor refuses the
 * signal, it draws a synthetic out-of-range screen with the BIOS 8x16 font instead; in text mode
 * or with the display off, it leaves the default black picture. write_png encodes entirely in
 * memory through libpng's write callbacks, then hands the bytes to write_file_atomically.
 */
#include "host/picture.h"

#include "host/messages.h"
#include "host/state_files.h"
#include "pc/bios_fonts.h"

#include <png.h>

#include <cstdio>
#include <cstring>

namespace host {

namespace {

// These palette indexes are used only by the out-of-range picture, whose palette sets just these
// two entries; every other pixel stays index 0, which is black.
const uint8_t BOX = 1, TEXT = 15;   // colours of the monitor's box: blue, with white text and frame
const int GLYPH_WIDTH = 8, GLYPH_HEIGHT = 16, MARGIN = 12;

void draw_glyphs(Picture& picture, int x, int y, const std::string& text)
{
    for (size_t i = 0; i < text.size(); ++i)
        for (int row = 0; row < GLYPH_HEIGHT; ++row) {
            // The font holds 16 bytes per character code, and bit 7 of each row byte is the
            // leftmost pixel. Nothing is clipped, so the text must fit inside the picture.
            uint8_t bits = pc::BIOS_FONT_8X16[uint8_t(text[i]) * GLYPH_HEIGHT + row];
            for (int column = 0; column < GLYPH_WIDTH; ++column)
                if (bits & (0x80 >> column))
                    picture.pixels[size_t(y + row) * size_t(picture.width) + size_t(x + int(i) * GLYPH_WIDTH + column)] =
                        TEXT;
        }
}

// What a monitor shows out of its range: black, and its own small box saying why.
Picture out_of_range(int width, int height, const pc::Machine::VideoSignal& signal)
{
    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.colours = 16;
    picture.palette[BOX] = pc::Rgb{0, 0, 170};
    picture.palette[TEXT] = pc::Rgb{255, 255, 255};
    picture.pixels.assign(size_t(width) * size_t(height), 0);
    char frequencies[64];
    std::snprintf(frequencies, sizeof frequencies, "H %.1f kHz  V %.1f Hz", signal.khz, signal.hz);
    const std::string lines[2] = {"Out of range", frequencies};
    // The box is sized by the frequency line, the longer of the two. "H 80.0 kHz  V 75.0 Hz" has
    // 21 characters, giving 21*8+24 = 192 by 2*16+36 = 68 pixels, centred at left 224, top 206 in
    // a 640x480 picture.
    int box_width = int(lines[1].size()) * GLYPH_WIDTH + 2 * MARGIN, box_height = 2 * GLYPH_HEIGHT + 3 * MARGIN;
    int left = (width - box_width) / 2, top = (height - box_height) / 2;
    for (int y = top; y < top + box_height; ++y)
        for (int x = left; x < left + box_width; ++x) {
            // Draws a one-pixel frame in the text colour around a box filled with the box colour.
            bool frame = y == top || y == top + box_height - 1 || x == left || x == left + box_width - 1;
            picture.pixels[size_t(y) * size_t(width) + size_t(x)] = frame ? TEXT : BOX;
        }
    for (int i = 0; i < 2; ++i) {
        int text_width = int(lines[i].size()) * GLYPH_WIDTH;
        // Each line is centred in the box. The rows start MARGIN below the top and are one glyph
        // height plus MARGIN apart, so "Out of range" (96 pixels wide) starts 48 pixels in from
        // the edge of a 192-pixel box.
        draw_glyphs(picture, left + (box_width - text_width) / 2, top + MARGIN + i * (GLYPH_HEIGHT + MARGIN), lines[i]);
    }
    return picture;
}

}  // namespace

Picture take_picture(const pc::Machine& machine)
{
    Picture picture;
    const pc::Vga& vga = machine.vga;
    if (!machine.monitor_takes_signal())
        return out_of_range(vga.graphics ? vga.mode.width : SCREEN_WIDTH, vga.graphics ? vga.mode.height : SCREEN_HEIGHT,
                            machine.video_signal());
    if (!vga.graphics || !machine.video_bios.display_on)
        return picture;   // black
    picture.width = vga.mode.width;
    picture.height = vga.mode.height;
    // 8 bits per pixel is the packed 256-colour case; any other depth is treated as 16 colours.
    picture.colours = vga.mode.bits == 8 ? 256 : 16;
    for (int i = 0; i < picture.colours; ++i)
        picture.palette[size_t(i)] = vga.colour(uint8_t(i));
    picture.pixels.assign(size_t(picture.width) * size_t(picture.height), 0);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            picture.pixels[size_t(y) * size_t(picture.width) + size_t(x)] = vga.pixel(x, y);
    return picture;
}

namespace {

void append_to(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void no_flush(png_structp) {}

}  // namespace

bool write_png(const std::string& path, const Picture& picture, std::string& error)
{
    // Made in memory, then put in place as the machine's own files are: through a fresh
    // temporary file, so a link planted at `path` is replaced, never followed.
    std::string bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // libpng reports errors by a longjmp back to this setjmp, so a failure in any later libpng
    // call re-enters this branch, frees both structures and returns false.
    if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
        error = "cannot write " + quote(path, 200) + ": libpng failed";
        return false;
    }
    png_set_write_fn(png, &bytes, append_to, no_flush);
    png_set_IHDR(png, info, png_uint_32(picture.width), png_uint_32(picture.height), 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color colours[256];
    for (int i = 0; i < picture.colours; ++i)
        colours[i] = {picture.palette[size_t(i)].r, picture.palette[size_t(i)].g, picture.palette[size_t(i)].b};
    png_set_PLTE(png, info, colours, picture.colours);
    png_write_info(png, info);
    for (int y = 0; y < picture.height; ++y)
        png_write_row(png, const_cast<png_bytep>(&picture.pixels[size_t(y) * size_t(picture.width)]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return write_file_atomically(path, bytes, error);
}

}  // namespace host
