// Build-time generator of the font tables: reads the VGA console fonts (PSF1 with a Unicode
// map) and writes them in code page 437 order as C++ arrays.
//   make_fonts FONT8.psf.gz FONT14.psf.gz FONT16.psf.gz BIOS_FONTS.cpp
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "pc_facts/services.h"

namespace {

// Unicode of each code page 437 character (0 shows as a blank cell).
const uint16_t CP437[256] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640,
    0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8, 0x2191, 0x2193,
    0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026,
    0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033,
    0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, 0x0040,
    0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047, 0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D,
    0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A,
    0x005B, 0x005C, 0x005D, 0x005E, 0x005F, 0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074,
    0x0075, 0x0076, 0x0077, 0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302, 0x00C7, 0x00FC,
    0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4,
    0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2,
    0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF,
    0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561,
    0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C,
    0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584,
    0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398,
    0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7,
    0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Characters some fonts carry under a look-alike code point.
const std::pair<uint16_t, uint16_t> ALIKE[] = {{0x25BA, 0x25B6}, {0x25C4, 0x25C0}, {0x2219, 0x00B7},
                                               {0x25AC, 0x25AE}, {0x00A0, 0x0020}};

std::vector<uint8_t> read_gzip(const std::string& path)
{
    gzFile file = gzopen(path.c_str(), "rb");
    if (file == nullptr)
        throw std::runtime_error("cannot open " + path);
    std::vector<uint8_t> data;
    uint8_t buffer[8192];
    int got;
    while ((got = gzread(file, buffer, sizeof buffer)) > 0)
        data.insert(data.end(), buffer, buffer + got);
    gzclose(file);
    if (got < 0)
        throw std::runtime_error("cannot read " + path);
    return data;
}

// The glyphs of a PSF1 font in code page 437 order, `count` of them.
std::vector<uint8_t> cp437_font(const std::string& path, unsigned height, unsigned count)
{
    std::vector<uint8_t> psf = read_gzip(path);
    const uint8_t PSF1_512 = 0x01, PSF1_HAS_TABLE = 0x02;
    if (psf.size() < 4 || psf[0] != 0x36 || psf[1] != 0x04)
        throw std::runtime_error(path + ": not a PSF1 font");
    unsigned glyphs = (psf[2] & PSF1_512) ? 512 : 256;
    unsigned size = psf[3];
    if (size != height || !(psf[2] & PSF1_HAS_TABLE))
        throw std::runtime_error(path + ": expected an 8x" + std::to_string(height) + " font with a Unicode map");
    size_t table = 4 + size_t(glyphs) * size;
    if (psf.size() < table)
        throw std::runtime_error(path + ": truncated");

    std::map<uint16_t, unsigned> glyph_of;
    unsigned glyph = 0;
    bool in_sequence = false;
    for (size_t i = table; i + 1 < psf.size() && glyph < glyphs; i += 2) {
        uint16_t code = uint16_t(psf[i] | (psf[i + 1] << 8));
        if (code == 0xFFFF) {
            ++glyph;
            in_sequence = false;
        } else if (code == 0xFFFE) {
            in_sequence = true;   // combining sequences: not single characters
        } else if (!in_sequence && !glyph_of.count(code)) {
            glyph_of[code] = glyph;
        }
    }

    std::vector<uint8_t> out(size_t(count) * height, 0);
    std::string missing;
    for (unsigned c = 1; c < count; ++c) {
        auto it = glyph_of.find(CP437[c]);
        for (const auto& [wanted, alike] : ALIKE)
            if (it == glyph_of.end() && CP437[c] == wanted)
                it = glyph_of.find(alike);
        if (it == glyph_of.end()) {   // stays a blank cell
            if ((c >= 0x20 && c < 0x7F) || c == GLYPH_HORIZONTAL_LINE)
                throw std::runtime_error(path + ": not a code page 437 font: no glyph for character " +
                                         std::to_string(c));
            missing += " " + std::to_string(c);
            continue;
        }
        std::copy_n(psf.begin() + 4 + long(it->second) * size, height, out.begin() + long(c) * height);
    }
    if (!missing.empty())
        std::fprintf(stderr, "make_fonts: %s has no glyph for%s (left blank)\n", path.c_str(), missing.c_str());
    return out;
}

void write_array(std::ofstream& out, const char* declaration, const std::vector<uint8_t>& bytes)
{
    out << declaration << " = {";
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i % 16 == 0)
            out << "\n   ";
        char hex[8];
        std::snprintf(hex, sizeof hex, " 0x%02X,", bytes[i]);
        out << hex;
    }
    out << "\n};\n";
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: make_fonts FONT8 FONT14 FONT16 BIOS_FONTS.cpp\n");
        return 64;
    }
    try {
        std::vector<uint8_t> font8 = cp437_font(argv[1], 8, 128);
        std::vector<uint8_t> font14 = cp437_font(argv[2], 14, 256);
        std::vector<uint8_t> font16 = cp437_font(argv[3], 16, 256);

        std::ofstream bios(argv[4]);
        bios << "// Generated by tools/make_fonts from the VGA console fonts; do not edit.\n"
                "#include \"pc/bios_fonts.h\"\n\nnamespace pc {\n\n";
        write_array(bios, "const uint8_t BIOS_FONT_8X16[256 * 16]", font16);
        write_array(bios, "const uint8_t BIOS_FONT_8X14[256 * 14]", font14);
        write_array(bios, "const uint8_t BIOS_FONT_8X8[128 * 8]", font8);
        bios << "\n}  // namespace pc\n";
        if (!bios)
            throw std::runtime_error("cannot write the generated sources");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_fonts: %s\n", e.what());
        return 1;
    }
    return 0;
}
