// The AUTOEXEC.BAT update on any file content, with the program's name and the word taken from
// the input too: no crash or undefined behaviour; no line moves: every line keeps its line end,
// and one that changes is a line COMMAND.COM runs the program from (pc/batch_command.h) that now
// holds the word, as long as it was or just long enough for the word; every such line holds the
// word afterwards; the bytes after a Ctrl-Z stay; a line appended at the end holds the word; a
// second update with the same word writes nothing; no temporary file stays.
//   input: word (2 bytes, little-endian), name length (1 byte, 1..8), the name, the file
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/harness.h"
#include "host/messages.h"
#include "pc/batch_command.h"
#include "pc/dos_drive.h"
#include "platform/host/native_machine.h"
#include "pc_facts/services.h"
#include "refresh/autoexec.h"
#include "tests/support/files.h"

namespace {

struct Line {
    std::string text, end;   // end: "\r\n", "\n" or "" (the last line)
};

// Lines as DOS reads the file, with their line ends: CR LF or LF end one, Ctrl-Z ends the
// batch (`rest` gets the Ctrl-Z and all after it).
std::vector<Line> lines_of(const std::string& bytes, std::string& rest)
{
    size_t stop = bytes.find('\x1A');
    rest = stop == std::string::npos ? "" : bytes.substr(stop);
    std::string text = bytes.substr(0, stop);
    std::vector<Line> lines;
    Line line;
    for (char c : text) {
        if (c == '\n') {
            line.end = "\n";
            if (!line.text.empty() && line.text.back() == '\r') {
                line.text.pop_back();
                line.end = "\r\n";
            }
            lines.push_back(line);
            line = Line{};
        } else {
            line.text += c;
        }
    }
    if (!line.text.empty())
        lines.push_back(line);
    return lines;
}

// The line names the program and holds the word as its last word (among the first 127
// characters, as text up to a NUL byte, which ends a string for the program as for DOS).
bool holds_word(const std::string& line, const std::string& name, uint16_t word)
{
    std::string text = pc::upper_case(line.substr(0, 127));
    text = text.substr(0, text.find('\0'));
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

// Whether COMMAND.COM runs the program `name` from the line, with room for the word in the
// characters it keeps.
bool dos_runs_program(const std::string& line, const std::string& name, uint16_t word)
{
    std::string text = line.substr(0, 127);
    text = text.substr(0, text.find('\0'));
    pc::BatchCommand command = pc::parse_batch_command(text);
    char digits[8];
    size_t word_end = command.word_start + command.word.size() + 1 + size_t(std::snprintf(digits, sizeof digits, "%x", word));
    return pc::runs_program(command, name) && word_end <= 127;
}

void report(const std::string& name, uint16_t word, const std::string& before, const std::string& after)
{
    std::fprintf(stderr, "name %s word %x\nbefore: %s\nafter:  %s\n", host::quote(name).c_str(), word,
                 host::quote(before, 500).c_str(), host::quote(after, 500).c_str());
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
    name = pc::upper_case(name);
    std::string before(reinterpret_cast<const char*>(data + 3 + name_length), size - 3 - name_length);

    std::string drive = fuzz::fresh_drive();
    std::string autoexec = drive + "/AUTOEXEC.BAT";
    write_text_file(autoexec, before);
    auto machine = fuzz::fresh_machine(pc::RegisterImage{}, drive);
    native::reset_program_state();
    native::attach(machine.get());
    const std::string path = "C:\\UTIL\\" + name + ".COM";   // as DOS started it
    bool updated = update_autoexec(name.c_str(), path.c_str(), word);
    std::string after = read_text_file(autoexec);
    fuzz::check(access((drive + "/TMP.$$$").c_str(), F_OK) != 0, "TMP.$$$ stays");
    fuzz::check(access((drive + "/T.$$$").c_str(), F_OK) != 0, "T.$$$ stays");
    if (!updated) {
        fuzz::check(after == before, "a failed update changed the file");
        return 0;
    }

    // No line moves: the same lines with the same line ends, each unchanged or holding the word
    // in its old length (or in no more than the word needs), then perhaps one appended line.
    std::string old_rest, new_rest;
    std::vector<Line> old_lines = lines_of(before, old_rest), new_lines = lines_of(after, new_rest);
    bool ok = old_rest == new_rest && new_lines.size() >= old_lines.size() && new_lines.size() <= old_lines.size() + 1;
    bool has_word = false;
    for (size_t i = 0; ok && i < new_lines.size(); ++i) {
        const Line& now = new_lines[i];
        has_word = has_word || holds_word(now.text, name, word);
        if (i == old_lines.size()) {   // appended: a whole line, and the last one before the end
            ok = now.end == "\r\n" && i + 1 == new_lines.size() && holds_word(now.text, name, word);
            break;
        }
        const Line& was = old_lines[i];
        // The last old line gains a CR LF when a line is appended after it.
        bool end_kept = now.end == was.end || (was.end.empty() && now.end == "\r\n" && new_lines.size() > old_lines.size());
        bool runs = dos_runs_program(was.text, name, word);
        ok = end_kept && (now.text == was.text || runs) && (!runs || holds_word(now.text, name, word)) &&
             (now.text == was.text ||
              (holds_word(now.text, name, word) &&
               (now.text.size() == was.text.size() || (now.text.size() > was.text.size() && now.text.back() != ' '))));
    }
    if (!ok || !has_word)
        report(name, word, before, after);
    fuzz::check(ok, "a line moved, lost its line end, changed without holding the word, or is a line DOS runs the "
                    "program from without the word (or not one and changed)");
    fuzz::check(has_word, "no line holds the word");

    // The same word again: nothing to write.
    machine->interrupt_trace.clear();
    machine->trace_interrupts = true;
    bool updated_again = update_autoexec(name.c_str(), path.c_str(), word);
    machine->trace_interrupts = false;
    std::string again = read_text_file(autoexec);
    if (again != after)
        report(name, word, after, again);
    fuzz::check(updated_again && again == after, "a second update changed the file");
    for (auto [number, ax] : machine->interrupt_trace) {
        uint8_t function = uint8_t(ax >> 8);
        bool writes = number == INT_DOS && (function == DOS_CREATE || function == DOS_WRITE || function == DOS_RENAME ||
                                            function == DOS_DELETE);
        if (writes)
            report(name, word, before, after);
        fuzz::check(!writes, "a second update with the same word wrote");
    }
    return 0;
}
