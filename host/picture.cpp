#include "host/picture.h"

#include "host/messages.h"
#include "host/state_files.h"

#include <png.h>

#include <cstdio>
#include <cstring>

namespace host {

Picture take_picture(const pc::Machine& machine)
{
    Picture picture;
    const pc::Vga& vga = machine.vga;
    if (!vga.graphics || !machine.video_bios.display_on)
        return picture;   // black
    picture.width = vga.mode.width;
    picture.height = vga.mode.height;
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
