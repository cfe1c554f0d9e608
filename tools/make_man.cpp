// Builds a man page from its template and the DOS manual, so that the forms, rate tables, exit
// codes and the AUTOEXEC.BAT line are written once (docs/manual/*.TXT).
//   make_man TEMPLATE MANUAL_FOLDER VERSION DATE OUTPUT
// The template is roff. Besides @VERSION@ and @DATE@ it takes two directives, each a roff
// comment line of its own:
//   .\"@manual FILE SECTION   the section of docs/manual/FILE with that title, as roff
//                             (SECTION * is the text before the first section)
//   .\"@include FILE          FILE (beside the template) as it is
//
// The manual's plain text is read as blocks separated by blank lines. A section title is a line
// underlined with dashes. In a block:
//   - "TERM   text" lines (two or more blanks after the term), continued by lines indented to
//     where the text starts, are a list of terms (.TP); lines indented further are examples;
//   - lines at the left margin, each followed by indented lines, are terms with their text;
//   - a block that starts at the left margin otherwise is a paragraph;
//   - anything else (a table, an indented example or list) is kept as it is set (.nf).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

[[noreturn]] void fail(const std::string& message)
{
    std::cerr << "make_man: " << message << "\n";
    std::exit(1);
}

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        fail("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

size_t indent_of(const std::string& line)
{
    size_t n = line.find_first_not_of(' ');
    return n == std::string::npos ? line.size() : n;
}

// Text as roff shows it: backslashes and minus signs escaped, no request at a line's start.
std::string roff(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    if (!out.empty() && (out[0] == '.' || out[0] == '\''))
        out = "\\&" + out;
    return out;
}

std::string trimmed(const std::string& line)
{
    size_t start = line.find_first_not_of(' ');
    return start == std::string::npos ? "" : line.substr(start);
}

// The lines of section `title` of a manual ("*": before the first section).
std::vector<std::string> section(const std::vector<std::string>& manual, const std::string& title)
{
    auto underline = [&](size_t i) {
        return i + 1 < manual.size() && manual[i + 1].size() >= 3 &&
               manual[i + 1].find_first_not_of('-') == std::string::npos;
    };
    // The document's own title (underlined with '=') and its underline come first.
    size_t start = 2, end = manual.size();
    if (title != "*") {
        start = manual.size();
        for (size_t i = 0; i < manual.size(); ++i)
            if (manual[i] == title && underline(i)) {
                start = i + 2;
                break;
            }
        if (start == manual.size())
            fail("no section \"" + title + "\"");
    }
    for (size_t i = start; i < manual.size(); ++i)
        if (underline(i)) {
            end = i;
            break;
        }
    return std::vector<std::string>(manual.begin() + long(start), manual.begin() + long(end));
}

// "TERM   text": the term and the column the text starts at; false for another line.
bool term_line(const std::string& line, std::string& term, size_t& text_column)
{
    size_t start = indent_of(line);
    size_t gap = line.find("  ", start);
    if (start == line.size() || gap == std::string::npos)
        return false;
    size_t text = line.find_first_not_of(' ', gap);
    if (text == std::string::npos)
        return false;
    term = line.substr(start, gap - start);
    text_column = text;
    return true;
}

// A list of terms: every line a term at the first line's column of text, or indented at least
// to it. Returns false (and nothing) for a block of another kind.
bool put_term_list(const std::vector<std::string>& block, std::string& out)
{
    std::string term;
    size_t column = 0;
    if (!term_line(block[0], term, column) || column < 4)
        return false;
    size_t term_indent = indent_of(block[0]);
    for (const std::string& line : block) {
        std::string t;
        size_t c = 0;
        bool continued = indent_of(line) >= column;
        if (!continued && !(indent_of(line) == term_indent && term_line(line, t, c) && c == column))
            return false;
    }
    bool in_example = false;
    for (const std::string& line : block) {
        size_t indent = indent_of(line);
        if (indent < column) {
            term_line(line, term, column);
            if (in_example)
                out += ".fi\n";
            in_example = false;
            out += ".TP\n\\fB" + roff(term) + "\\fR\n" + roff(trimmed(line.substr(column))) + "\n";
        } else if (indent > column) {
            if (!in_example)
                out += ".nf\n";
            in_example = true;
            out += std::string(indent - column, ' ') + roff(trimmed(line)) + "\n";
        } else {
            if (in_example)
                out += ".fi\n";
            in_example = false;
            out += roff(trimmed(line)) + "\n";
        }
    }
    if (in_example)
        out += ".fi\n";
    return true;
}

std::string block_to_roff(const std::vector<std::string>& block)
{
    std::string out;
    if (put_term_list(block, out))
        return out;
    bool table = false;   // columns set apart by runs of blanks
    for (const std::string& line : block)
        table = table || trimmed(line).find("   ") != std::string::npos;
    // Lines at the margin, each followed by indented lines: terms with their text.
    bool tagged = !table && indent_of(block[0]) == 0 && indent_of(block.back()) > 0;
    for (size_t i = 0; i + 1 < block.size(); ++i)
        tagged = tagged && (indent_of(block[i]) > 0 || indent_of(block[i + 1]) > 0);
    if (tagged) {
        for (const std::string& line : block)
            out += indent_of(line) == 0 ? ".TP\n" + roff(line) + "\n" : roff(trimmed(line)) + "\n";
        return out;
    }
    if (!table && indent_of(block[0]) == 0) {
        out = ".PP\n";
        for (const std::string& line : block)
            out += roff(trimmed(line)) + "\n";
        return out;
    }
    out = ".PP\n.nf\n";
    for (const std::string& line : block)
        out += (line.empty() ? "" : roff(line)) + "\n";
    return out + ".fi\n";
}

std::string section_to_roff(const std::vector<std::string>& lines)
{
    std::string out;
    std::vector<std::string> block;
    auto flush = [&] {
        if (!block.empty())
            out += block_to_roff(block);
        block.clear();
    };
    for (const std::string& line : lines) {
        if (trimmed(line).empty())
            flush();
        else
            block.push_back(line);
    }
    flush();
    return out;
}

void replace_all(std::string& text, const std::string& from, const std::string& to)
{
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 6)
        fail("usage: make_man TEMPLATE MANUAL_FOLDER VERSION DATE OUTPUT");
    std::string template_path = argv[1], manual_folder = argv[2], version = argv[3], date = argv[4];
    std::string template_folder = template_path.substr(0, template_path.rfind('/') + 1);
    std::string page;
    const std::string MANUAL = ".\\\"@manual ", INCLUDE = ".\\\"@include ";
    for (const std::string& line : lines_of(read_file(template_path))) {
        if (line.rfind(MANUAL, 0) == 0) {
            std::string rest = line.substr(MANUAL.size());
            size_t blank = rest.find(' ');
            if (blank == std::string::npos)
                fail("@manual needs a file and a section: " + line);
            page += section_to_roff(section(lines_of(read_file(manual_folder + "/" + rest.substr(0, blank))),
                                            rest.substr(blank + 1)));
        } else if (line.rfind(INCLUDE, 0) == 0) {
            page += read_file(template_folder + line.substr(INCLUDE.size()));
        } else {
            page += line + "\n";
        }
    }
    replace_all(page, "@VERSION@", version);
    replace_all(page, "@DATE@", date);
    std::string temporary = std::string(argv[5]) + ".new";
    std::ofstream(temporary, std::ios::binary) << page;
    if (std::rename(temporary.c_str(), argv[5]) != 0)
        fail(std::string("cannot write ") + argv[5]);
    return 0;
}
