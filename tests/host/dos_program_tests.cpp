// VRATESET.COM and VRATETST.COM as built: every instruction of their code is one a 386 has.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <regex>
#include <sstream>

#include "tests/support/run_program.h"

namespace {

// Takes the directory part of VRATESET_BINARY; the DOS programs' .COM files sit there and their
// linker maps in its dos subfolder.
std::string build_folder()
{
    std::string binary = VRATESET_BINARY;
    return binary.substr(0, binary.rfind('/'));
}

struct CodeRange {
    // end is start plus the section's size, so it is one past the last byte of code.
    unsigned start = 0, end = 0;                                 // addresses in the program's segment
    std::vector<std::pair<unsigned, std::string>> functions;     // start address, name
};

// The code's range and its functions, as the linker map gives them.
CodeRange code_of(const std::string& map_file)
{
    CodeRange code;
    std::ifstream map(map_file);
    std::string line, pending;
    bool in_map = false;
    std::smatch m;
    // Lines before the "Linker script and memory map" heading are skipped, so only the map proper
    // is parsed.
    while (std::getline(map, line)) {
        if (line.rfind("Linker script and memory map", 0) == 0)
            in_map = true;
        if (!in_map)
            continue;
        // The output section's line gives start and size: ".text 0x100 0x2a00" gives start 0x100,
        // end 0x2b00.
        if (std::regex_match(line, m, std::regex(R"(^\.text\s+0x([0-9a-f]+)\s+0x([0-9a-f]+).*)"))) {
            code.start = unsigned(std::stoul(m[1], nullptr, 16));
            code.end = code.start + unsigned(std::stoul(m[2], nullptr, 16));
        } else if (std::regex_match(line, m, std::regex(R"(^ \.text\.(\S+)\s*$)"))) {
            pending = m[1];
        } else if (std::regex_match(line, m, std::regex(R"(^ \.text\.(\S+)\s+0x([0-9a-f]+)\s+0x[0-9a-f]+\s.*)"))) {
            code.functions.emplace_back(unsigned(std::stoul(m[2], nullptr, 16)), m[1]);
            pending.clear();
        } else if (!pending.empty() && std::regex_match(line, m, std::regex(R"(^\s+0x([0-9a-f]+)\s+0x[0-9a-f]+\s.*)"))) {
            code.functions.emplace_back(unsigned(std::stoul(m[1], nullptr, 16)), pending);
            pending.clear();
        }
    }
    // Sorting by address lets function_at take the last start at or below an address as the
    // enclosing function.
    std::sort(code.functions.begin(), code.functions.end());
    return code;
}

// Scans every function and keeps the last one starting at or below the address; an address below
// all of them is named "the start-up".
std::string function_at(const CodeRange& code, unsigned address)
{
    std::string name = "the start-up";
    for (const auto& [start, function] : code.functions)
        if (start <= address)
            name = function;
    return name;
}

// Mnemonics of instructions a 386 does not have: the 486's and later processors', and the
// floating-point unit's (a 386 has none built in).
bool not_on_a_386(const std::string& mnemonic, const std::string& operands)
{
    static const char* const LATER[] = {"bswap", "cmpxchg", "cmpxchg8b", "xadd", "cpuid", "rdtsc", "rdtscp",
                                        "rdmsr", "wrmsr", "invd", "wbinvd", "invlpg", "rsm", "ud2", "sysenter",
                                        "sysexit", "syscall", "sysret", "rdpmc", "emms", "movbe", "popcnt"};
    for (const char* later : LATER)
        if (mnemonic == later)
            return true;
    // Any mnemonic starting with 'f' is counted as a floating-point-unit instruction.
    if (mnemonic.rfind("cmov", 0) == 0 || mnemonic.rfind("fcmov", 0) == 0 || mnemonic[0] == 'f')
        return true;
    // Operands naming MMX or SSE registers, or CR4, also mark an instruction a 386 lacks.
    return operands.find("%mm") != std::string::npos || operands.find("%xmm") != std::string::npos ||
           operands.find("%cr4") != std::string::npos;
}

}  // namespace

class DosProgram : public ::testing::TestWithParam<std::string> {};

TEST_P(DosProgram, EveryInstructionIsA386Instruction)
{
    const std::string build = build_folder(), name = GetParam();
    CodeRange code = code_of(build + "/dos/" + name + ".map");
    ASSERT_GT(code.end, code.start) << "no code range in the linker map";
    // Fewer than 40 functions would mean the map was only partly parsed.
    ASSERT_GE(code.functions.size(), 40u);
    // The .COM's first byte is at 0100h: file offset = address - 100h.
    char range[96];
    // objdump counts a flat binary from file offset 0, so the map's addresses lose 100h for the
    // range, and --adjust-vma adds it back so printed addresses match the map.
    std::snprintf(range, sizeof range, "--start-address=0x%x --stop-address=0x%x --adjust-vma=0x100",
                  code.start - 0x100, code.end - 0x100);
    RunResult dump = run_command({"/bin/sh", "-c", "objdump -D -b binary -m i8086 " + std::string(range) + " " + build + "/" +
                                                       name + ".COM"});
    ASSERT_EQ(dump.exit_code, 0) << dump.err;
    std::istringstream lines(dump.out);
    std::string line;
    size_t instructions = 0;
    std::smatch m;
    // Captures the address, skips prefixes (rep, lock, addr32, data32 and the cs to ss overrides),
    // then captures the mnemonic and its operands; lines holding only more bytes of a long
    // instruction have no second tab and do not match.
    const std::regex instruction(R"(^\s*([0-9a-f]+):\t[0-9a-f ]+\t(?:(?:rep[nez]*|lock|addr32|data32|[c-gs]s)\s+)*(\S+)\s*(.*))");
    while (std::getline(lines, line)) {
        if (!std::regex_match(line, m, instruction))
            continue;
        ++instructions;
        unsigned address = unsigned(std::stoul(m[1], nullptr, 16));
        EXPECT_FALSE(not_on_a_386(m[2], m[3])) << m[2] << " at " << std::hex << address << " in "
                                               << function_at(code, address) << ": " << line;
        // objdump prints "(bad)" where the bytes decode to no instruction.
        EXPECT_NE(std::string(m[2]), "(bad)") << "no instruction at all at " << std::hex << address << " in "
                                              << function_at(code, address);
    }
    // Over 2000 instructions shows the whole code range was disassembled, not a small part of it.
    EXPECT_GT(instructions, 2000u) << "the whole code was disassembled";
}

INSTANTIATE_TEST_SUITE_P(Both, DosProgram, ::testing::Values("VRATESET", "VRATETST"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });
