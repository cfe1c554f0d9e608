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
    for (uint8_t i = 0; i < 16; ++i)
        picture.palette[i] = machine.vga.colour(i);
    if (!machine.vga.graphics || !machine.video_bios.display_on) {
        picture.palette.fill({0, 0, 0});
        return picture;
    }
    for (int y = 0; y < Picture::HEIGHT; ++y)
        for (int x = 0; x < Picture::WIDTH; ++x)
            picture.pixels[size_t(y) * Picture::WIDTH + size_t(x)] = machine.vga.pixel(x, y);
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
    png_set_IHDR(png, info, Picture::WIDTH, Picture::HEIGHT, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color colours[16];
    for (int i = 0; i < 16; ++i)
        colours[i] = {picture.palette[size_t(i)].r, picture.palette[size_t(i)].g, picture.palette[size_t(i)].b};
    png_set_PLTE(png, info, colours, 16);
    png_write_info(png, info);
    for (int y = 0; y < Picture::HEIGHT; ++y)
        png_write_row(png, const_cast<png_bytep>(&picture.pixels[size_t(y) * Picture::WIDTH]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return write_file_atomically(path, bytes, error);
}

}  // namespace host
