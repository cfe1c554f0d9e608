// The AUTOEXEC.BAT update on any file content, with the program's name and the word taken from
// the input too: no crash or undefined behaviour; every line that does not carry the name comes
// out with the same text; the word is in the file afterwards; a second update with the same
// word writes nothing; no temporary file stays.
//   input: word (2 bytes, little-endian), name length (1 byte, 1..8), the name, the file
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/harness.h"
#include "host/messages.h"
#include "platform/host/host_machine.h"
#include "platform/pc_services.h"
#include "tests/support/files.h"
#include "tests/support/program_globals.h"
#include "vrateset/driver.h"
#include "vrateset/globals.h"

namespace {

std::string upper(std::string s)
{
    for (char& c : s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Lines as DOS reads the file: CR LF or LF end one, Ctrl-Z ends the file.
std::vector<std::string> lines_of(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::string text = bytes.substr(0, bytes.find('\x1A')), line;
    for (char c : text) {
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// The line names the program and ends in the word (as text up to a NUL byte, which ends a
// string for the program as for DOS).
bool holds_word(const std::string& line, const std::string& name, uint16_t word)
{
    std::string text = upper(line.substr(0, line.find('\0')));
    if (text.find(name) == std::string::npos)
        return false;
    size_t end = text.find_last_not_of(" \t\r");
    if (end == std::string::npos)
        return false;
    size_t start = text.find_last_of(" \t\r", end);
    std::string last = text.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1) + 1);
    if (last.empty() || last.size() > 4 || last.find_first_not_of("0123456789ABCDEF") != std::string::npos)
        return false;
    return std::stoul(last, nullptr, 16) == word;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    uint16_t word = uint16_t(data[0] | data[1] << 8);
    size_t name_length = 1 + data[2] % 8;
    if (size < 3 + name_length)
        return 0;
    std::string name(reinterpret_cast<const char*>(data + 3), name_length);
    // The name is what the program takes from its DOS path: a file name without its extension,
    // so no blank, control byte, dot, backslash or other character DOS keeps out of names.
    for (unsigned char c : name)
        if (c <= 0x20 || c == 0x7F || std::strchr("\"*+,./:;<=>?[\\]|", c) != nullptr)
            return 0;
    name = upper(name);
    if (name == "REM")
        return 0;   // COMMAND.COM's comment: a program of that name never runs from a batch line
    std::string before(reinterpret_cast<const char*>(data + 3 + name_length), size - 3 - name_length);

    std::string drive = fuzz::fresh_drive();
    std::string path = drive + "/AUTOEXEC.BAT";
    write_text_file(path, before);
    auto machine = fuzz::fresh_machine(pc::RegisterImage{}, drive);
    reset_program_globals();
    host::attach(machine.get());
    std::snprintf(pname, sizeof pname, "%s", name.c_str());
    R525b = word;

    ReadWriteAutoexec();
    std::string after = read_text_file(path);
    fuzz::check(access((drive + "/TMP.$$$").c_str(), F_OK) != 0, "TMP.$$$ stays");
    fuzz::check(access((drive + "/T.$$$").c_str(), F_OK) != 0, "T.$$$ stays");
    if (AutoexecFailed) {
        fuzz::check(after == before, "a failed update changed the file");
        return 0;
    }

    // Every line without the name, in order and unchanged.
    std::vector<std::string> old_lines = lines_of(before), new_lines = lines_of(after);
    size_t at = 0;
    bool has_word = false;
    for (const std::string& line : new_lines)
        has_word = has_word || holds_word(line, name, word);
    if (!has_word)
        std::fprintf(stderr, "name %s word %x\nbefore: %s\nafter:  %s\n", host::quote(name).c_str(), word,
                     host::quote(before, 500).c_str(), host::quote(after, 500).c_str());
    fuzz::check(has_word, "no line holds the word");
    for (const std::string& line : old_lines) {
        if (upper(line).find(name) != std::string::npos)
            continue;
        while (at < new_lines.size() && new_lines[at] != line)
            ++at;
        fuzz::check(at < new_lines.size(), "a line without the program's name was changed or lost");
        ++at;
    }

    // The same word again: nothing to write.
    machine->interrupt_trace.clear();
    machine->trace_interrupts = true;
    ReadWriteAutoexec();
    machine->trace_interrupts = false;
    std::string again = read_text_file(path);
    if (again != after)
        std::fprintf(stderr, "name %s\nbefore: %s\nafter:  %s\nagain:  %s\n", host::quote(name).c_str(),
                     host::quote(before, 500).c_str(), host::quote(after, 500).c_str(), host::quote(again, 500).c_str());
    fuzz::check(AutoexecFailed == 0 && again == after, "a second update changed the file");
    for (auto [number, ax] : machine->interrupt_trace) {
        uint8_t function = uint8_t(ax >> 8);
        bool writes = number == INT_DOS && (function == DOS_CREATE || function == DOS_WRITE || function == DOS_RENAME ||
                                            function == DOS_DELETE);
        if (writes)
            std::fprintf(stderr, "name %s word %x\nbefore: %s\nafter:  %s\n", host::quote(name).c_str(), word,
                         host::quote(before, 500).c_str(), host::quote(after, 500).c_str());
        fuzz::check(!writes, "a second update with the same word wrote");
    }
    return 0;
}
