// What VRATESET.COM and VRATETST.COM make the CPU do, counted on the emulated 386: instructions,
// port accesses (bytes through IN and OUT) and video-memory accesses (bytes), for VRATESET's
// boot-time form, for building its selection screen up to the display switched on, for
// VRATETST 1024 up to its pattern shown (the measuring begins: the timer is programmed), and for
// VRATETST's report; and from them an estimate for a 33 MHz 386 with its video on the ISA bus,
// beside the machine's own time, which adds what the BIOS waits for (the monitor's EDID over
// DDC takes 12 ms).
//   com_counts BUILD_DIR [--profile]   (--profile: where the instructions went, by function)
#include <sys/wait.h>
#include <unistd.h>

#include <cxxabi.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>
#include <cstdlib>
#include <string>

#include "host/chip_presets.h"
#include "host/launcher.h"
#include "pc/machine.h"
#include "pc_facts/ports.h"

namespace {

// The model of the old machine the estimate is for.
const double CLOCK_HZ = 33e6;            // a 386DX at 33 MHz
const double CLOCKS_PER_INSTRUCTION = 5;  // compiled 16-bit code with 32-bit prefixes, no cache
const double PORT_ACCESS_S = 1.0e-6;     // one byte through an 8 MHz ISA bus cycle with wait states
const double VIDEO_ACCESS_S = 0.5e-6;    // one byte of video memory on an ISA VGA card

host::ComCounts counts;
const char* what = "";
std::string map_folder;   // with --profile: where the linker maps are, to name where the instructions went
std::string map_file;     // the map of the program being counted
uint64_t per_offset[0x10000];
pc::Machine* machine_counted = nullptr;

// The functions that ran the most instructions, by the linker map's symbols.
void print_profile()
{
    // Every function has a section of its own (.text.NAME): its address, size and mangled name.
    std::ifstream map(map_file);
    std::vector<std::pair<unsigned, std::string>> symbols;
    std::string line, pending;
    while (std::getline(map, line)) {
        std::istringstream words(line);
        std::string first, address;
        words >> first;
        if (first.rfind(".text.", 0) == 0) {
            pending = first.substr(6);
            if (!(words >> address))
                continue;   // the address is on the next line
        } else if (!pending.empty() && first.rfind("0x", 0) == 0) {
            address = first;
        } else {
            pending.clear();
            continue;
        }
        int status = 0;
        char* readable = abi::__cxa_demangle(pending.c_str(), nullptr, nullptr, &status);
        symbols.emplace_back(unsigned(std::stoul(address, nullptr, 16)), status == 0 ? readable : pending);
        std::free(readable);
        pending.clear();
    }
    std::sort(symbols.begin(), symbols.end());
    std::map<std::string, uint64_t> by_function;
    for (unsigned offset = 0; offset < 0x10000; ++offset) {
        if (per_offset[offset] == 0)
            continue;
        auto after = std::upper_bound(symbols.begin(), symbols.end(), std::make_pair(offset, std::string("\xff")));
        by_function[after == symbols.begin() ? "?" : std::prev(after)->second] += per_offset[offset];
    }
    std::vector<std::pair<uint64_t, std::string>> ranked;
    for (auto& [name, n] : by_function)
        ranked.emplace_back(n, name);
    std::sort(ranked.rbegin(), ranked.rend());
    for (size_t i = 0; i < ranked.size() && i < 15; ++i)
        std::printf("    %10llu  %s\n", (unsigned long long)ranked[i].first, ranked[i].second.c_str());
}

void report()
{
    double seconds = double(counts.instructions) * CLOCKS_PER_INSTRUCTION / CLOCK_HZ +
                     double(counts.port_accesses) * PORT_ACCESS_S + double(counts.video_accesses) * VIDEO_ACCESS_S;
    std::printf("%-34s %10llu instructions %9llu port bytes %9llu video bytes %7llu interrupts  ~%.3f s on a 386/33"
                " (machine time %.3f s)\n",
                what, (unsigned long long)counts.instructions, (unsigned long long)counts.port_accesses,
                (unsigned long long)counts.video_accesses, (unsigned long long)counts.interrupts, seconds,
                double(machine_counted->bus_ps) / 1e12);
    if (!map_file.empty())
        print_profile();
    std::fflush(stdout);
    _exit(0);
}

// Stands in for the person: at the program's first wait for input the screen is ready.
class ReadyAtFirstWait : public pc::FrontEnd {
public:
    void idle(pc::Machine&) override { report(); }
    uint32_t time_of_day(pc::Machine&) override { return 0; }
};

// Runs program NAME.COM with `tail` until its first wait for input or its end, or with
// `until_timer` until it first programs timer channel 0.
void count(const std::string& build, const std::string& name, const char* title, const std::string& tail,
           const std::string& drive, bool until_timer = false)
{
    pid_t child = fork();
    if (child == 0) {
        what = title;
        if (!map_folder.empty())
            map_file = map_folder + "/" + name + ".map";
        static pc::Machine machine;
        machine_counted = &machine;
        pc::RegisterImage chip{};
        std::string error;
        host::parse_chip_spec("family1", chip, error);
        machine.crtc.install(chip);
        machine.drive_c = pc::DosDrive(drive);
        static ReadyAtFirstWait person;
        if (until_timer)
            machine.port_written = [](uint16_t port, uint8_t value) {
                if (port == PIT_COMMAND && (value & PIT_SELECT_CHANNEL) == PIT_CHANNEL0_SELECT)
                    report();
            };
        counts.count_instructions = true;
        if (!map_file.empty())
            counts.per_offset = per_offset;
        host::Launch launch;
        launch.program.com_file = build + "/" + name + ".COM";
        launch.program.cpu_module = build + "/vrateset-com.so";
        launch.program.counts = &counts;
        launch.program_path = "C:\\" + name + ".COM";
        launch.tail = tail;
        launch.front_end = &person;
        launch.console = [](uint16_t, const char*, size_t) {};
        launch.exit = [](uint8_t) { report(); };
        host::launch(machine, launch);
    }
    int status = 0;
    waitpid(child, &status, 0);
}

}  // namespace

int main(int argc, char** argv)
{
    std::string build = argc > 1 ? argv[1] : "build";
    if (argc > 2 && std::string(argv[2]) == "--profile")
        map_folder = build + "/dos";
    char folder[] = "/tmp/vrateset-bench-XXXXXX";
    if (mkdtemp(folder) == nullptr)
        return 1;
    std::ofstream(std::string(folder) + "/AUTOEXEC.BAT", std::ios::binary) << "@ECHO OFF\r\nVRATESET 5a37\r\n";
    std::printf("model: %.0f MHz, %.1f clocks an instruction, %.1f us a port byte, %.1f us a video byte\n",
                CLOCK_HZ / 1e6, CLOCKS_PER_INSTRUCTION, PORT_ACCESS_S * 1e6, VIDEO_ACCESS_S * 1e6);
    std::fflush(stdout);   // before the runs' processes take a copy of the buffer
    count(build, "VRATESET", "VRATESET 5a3c (the boot-time form)", " 5a3c", folder);
    count(build, "VRATESET", "selection screen to display on", "", folder);
    count(build, "VRATETST", "VRATETST 1024 to the pattern shown", " 1024", folder, true);
    count(build, "VRATETST", "VRATETST's report (crt17 monitor)", "", folder);
    for (const char* name : {"AUTOEXEC.BAT", "TMP.$$$", "T.$$$"})
        unlink((std::string(folder) + "/" + name).c_str());
    rmdir(folder);
    return 0;
}
