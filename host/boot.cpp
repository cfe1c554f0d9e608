#include "host/boot.h"

#include <cctype>

namespace host {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Splits the text into words at blanks and tabs.
std::vector<std::string> words_of(const std::string& text)
{
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && is_blank(text[i]))
            ++i;
        size_t start = i;
        while (i < text.size() && !is_blank(text[i]))
            ++i;
        if (i > start)
            words.push_back(text.substr(start, i - start));
    }
    return words;
}

}  // namespace

std::vector<std::string> batch_file_lines(const std::string& contents)
{
    std::vector<std::string> lines;
    std::string line;
    size_t end = contents.find('\x1A');
    std::string text = contents.substr(0, end);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.push_back(line.substr(0, BATCH_LINE_MAX));
            line.clear();
        } else {
            line += text[i];
        }
    }
    if (!line.empty())
        lines.push_back(line.substr(0, BATCH_LINE_MAX));
    return lines;
}

BatchLine classify_batch_line(const std::string& line, const std::string& program, const std::string& default_extension)
{
    BatchLine result;
    result.text = line;
    std::string rest = line;
    size_t first = rest.find_first_not_of(" \t");
    if (first == std::string::npos)
        return result;
    rest = rest.substr(first);
    if (rest[0] == '@')
        rest = rest.substr(1);
    // A pipe hands the rest to another command.
    rest = rest.substr(0, rest.find('|'));
    std::vector<std::string> words = words_of(rest);
    size_t command = 0;
    // LH / LOADHIGH start the program that follows their own /switches.
    if (command < words.size() && (upper(words[0]) == "LH" || upper(words[0]) == "LOADHIGH")) {
        command = 1;
        while (command < words.size() && words[command][0] == '/')
            ++command;
    }
    if (command >= words.size())
        return result;

    std::string path = words[command];
    if (path.find_first_of("<>") != std::string::npos)
        return result;
    std::string name = path.substr(path.find_last_of("\\:") == std::string::npos ? 0 : path.find_last_of("\\:") + 1);
    std::string extension;
    size_t dot = name.find('.');
    if (dot != std::string::npos) {
        extension = upper(name.substr(dot + 1));
        name = name.substr(0, dot);
    }
    if (upper(name) != program || !(extension.empty() || extension == "EXE" || extension == "COM"))
        return result;

    result.runs_program = true;
    std::string dos_path = upper(path);
    if (dos_path.size() < 2 || dos_path[1] != ':')
        dos_path = (dos_path[0] == '\\' ? "C:" : "C:\\") + dos_path;
    if (extension.empty())
        dos_path += "." + default_extension;
    result.program_path = dos_path;
    for (size_t i = command + 1; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word[0] == '>' || word[0] == '<') {   // a redirection, with its file in the next word if apart
            if (word.find_first_not_of("<>") == std::string::npos)
                ++i;
            continue;
        }
        result.args.push_back(word);
    }
    return result;
}

}  // namespace host
