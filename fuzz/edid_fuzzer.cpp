// The monitor's EDID block as VRATETST reads it: any 128 bytes the monitor may send. The block
// is decoded on its own, then VRATETST's report runs on an emulated PC whose monitor sends it.
// Limits are taken only from a block with the header and a zero sum, and never inverted; the
// name and maker are printable; the report fits 80x25 and says that the limits are unknown
// exactly when they are.
//   input: a byte of flags (bit 0: mend the header, bit 1: mend the checksum), so that most
//   inputs pass the checks a random block fails, then the block (cut or padded with zeros)
#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "fuzz/harness.h"
#include "host/chip_presets.h"
#include "pc_facts/edid.h"
#include "vratetst/monitor_limits.h"

namespace {

bool printable(const char* text)
{
    for (; *text != '\0'; ++text)
        if (*text < ' ' || *text >= 0x7F)
            return false;
    return true;
}

// The report as DOS shows it: lines ended by CR LF.
void check_report(const std::string& out, bool known)
{
    size_t lines = 0, start = 0;
    for (size_t end; (end = out.find("\r\n", start)) != std::string::npos; start = end + 2, ++lines) {
        fuzz::check(out.find('\n', start) == end + 1, "a line ended by LF alone");
        fuzz::check(end - start <= 80, "a report line longer than 80 columns");
    }
    fuzz::check(start == out.size(), "a report that does not end with a line end");
    fuzz::check(lines <= 25, "a report longer than 25 lines");
    bool says_unknown = out.find("The monitor does not report its limits.\r\n") != std::string::npos;
    fuzz::check(says_unknown != known, "the report and the decoded block disagree on the limits");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    std::array<uint8_t, EDID_BLOCK_BYTES> block{};
    std::copy(data + 1, data + std::min(size, block.size() + 1), block.begin());
    if (data[0] & 1)
        std::copy(std::begin(EDID_HEADER), std::end(EDID_HEADER), block.begin());
    if (data[0] & 2) {
        uint8_t sum = 0;
        for (size_t i = 0; i + 1 < block.size(); ++i)
            sum = uint8_t(sum + block[i]);
        block[EDID_BLOCK_BYTES - 1] = uint8_t(-sum);   // the checksum byte
    }

    MonitorLimits limits;
    std::memset(&limits, 0xA5, sizeof limits);   // what the decoder leaves unset shows
    bool known = decode_edid(block.data(), &limits);
    fuzz::check(known == limits.known, "decode_edid's answer and limits.known disagree");
    if (known) {
        uint8_t sum = 0;
        for (uint8_t byte : block)
            sum = uint8_t(sum + byte);
        fuzz::check(std::equal(std::begin(EDID_HEADER), std::end(EDID_HEADER), block.begin()),
                    "limits from a block with a wrong header");
        fuzz::check(sum == 0, "limits from a block whose bytes do not sum to 0");
        fuzz::check(limits.min_khz != 0 && limits.min_khz <= limits.max_khz, "a horizontal range of nothing");
        fuzz::check(limits.min_hz != 0 && limits.min_hz <= limits.max_hz, "a vertical range of nothing");
        fuzz::check(std::memchr(limits.name, '\0', sizeof limits.name) != nullptr && printable(limits.name),
                    "a monitor name that is not a short printable text");
        fuzz::check(limits.maker[3] == '\0' && printable(limits.maker), "a maker that is not three letters");
    }

    static pc::RegisterImage chip = [] {
        pc::RegisterImage image{};
        std::string error;
        fuzz::check(host::parse_chip_spec(host::default_chip_preset(), image, error), "no default chip");
        return image;
    }();
    auto machine = fuzz::fresh_machine(chip, fuzz::fresh_drive());
    machine->monitor.edid_override.assign(block.begin(), block.end());
    fuzz::Outcome report = fuzz::run_program(*machine, {}, {}, "vratetst");
    fuzz::check(report.exit_code == 0, "the report ended with an exit code other than 0");
    check_report(report.out, known);
    return 0;
}
