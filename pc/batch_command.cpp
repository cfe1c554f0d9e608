#include "pc/batch_command.h"

#include <cctype>
#include <cstring>

#include "pc/dos_drive.h"

namespace pc {

namespace {

// MS-DOS 6's internal commands.
const char* const INTERNAL_COMMANDS[] = {
    "BREAK", "CALL", "CD",  "CHCP",   "CHDIR", "CLS",   "COPY",  "CTTY",  "DATE",  "DEL",      "DIR",  "ECHO", "ERASE",
    "EXIT",  "FOR",  "GOTO", "IF",    "LH",    "LOADHIGH", "MD", "MKDIR", "PATH",  "PAUSE",    "PROMPT", "RD", "REM",
    "REN",   "RENAME", "RMDIR", "SET", "SHIFT", "TIME",  "TRUENAME", "TYPE", "VER", "VERIFY", "VOL",
};
// What ends an internal command's name in a command word.
const char NAME_DELIMITERS[] = " \t.=;,+/[]\"\\:<>|";

bool is_blank(char c) { return c == ' ' || c == '\t'; }

size_t skip_blanks(const std::string& line, size_t at)
{
    while (at < line.size() && is_blank(line[at]))
        ++at;
    return at;
}

// The end of the word at `at`: a blank, a tab, the end, or a redirection or pipe.
size_t word_end(const std::string& line, size_t at)
{
    while (at < line.size() && !is_blank(line[at]) && std::strchr("<>|", line[at]) == nullptr)
        ++at;
    return at;
}

// The word at `at` is `keyword` (any letter case), followed by a blank or a tab.
bool is_keyword(const std::string& line, size_t at, const char* keyword)
{
    size_t n = std::strlen(keyword);
    return at + n < line.size() && upper_case(line.substr(at, n)) == keyword && is_blank(line[at + n]);
}

// Reads one IF condition from `at` (just past "IF" and its blank); false for a syntax error.
bool read_condition(const std::string& line, size_t& at, IfCondition& condition)
{
    at = skip_blanks(line, at);
    if (is_keyword(line, at, "NOT")) {
        condition.negated = true;
        at = skip_blanks(line, at + 3);
    }
    for (auto [keyword, kind] : {std::pair{"ERRORLEVEL", IfCondition::ERRORLEVEL}, {"EXIST", IfCondition::EXIST}}) {
        if (is_keyword(line, at, keyword)) {
            condition.kind = kind;
            at = skip_blanks(line, at + std::strlen(keyword));
            size_t end = word_end(line, at);
            condition.first = line.substr(at, end - at);
            at = skip_blanks(line, end);
            return !condition.first.empty();
        }
    }
    // a==b: the first string ends at "==" (or at a blank before it); the second is a word.
    condition.kind = IfCondition::EQUAL;
    size_t end = at;
    while (end < line.size() && !is_blank(line[end]) && line.compare(end, 2, "==") != 0)
        ++end;
    condition.first = line.substr(at, end - at);
    size_t equals = skip_blanks(line, end);
    if (condition.first.empty() || line.compare(equals, 2, "==") != 0)
        return false;
    at = skip_blanks(line, equals + 2);
    end = word_end(line, at);
    condition.second = line.substr(at, end - at);
    at = skip_blanks(line, end);
    return !condition.second.empty();
}

}  // namespace

std::string internal_command_of(const std::string& text)
{
    for (const char* name : INTERNAL_COMMANDS) {
        size_t n = std::strlen(name);
        if (text.size() >= n && upper_case(text.substr(0, n)) == name &&
            (text.size() == n || std::strchr(NAME_DELIMITERS, text[n]) != nullptr))
            return name;
    }
    return "";
}

BatchCommand parse_batch_command(const std::string& line)
{
    BatchCommand command;
    size_t at = skip_blanks(line, 0);
    if (at < line.size() && line[at] == '@') {
        command.quiet = true;
        at = skip_blanks(line, at + 1);
    }
    if (at < line.size() && line[at] == ':') {
        command.label = true;
        return command;
    }
    while (is_keyword(line, at, "IF")) {
        IfCondition condition;
        at += 2;
        if (!read_condition(line, at, condition)) {
            command.syntax_error = true;
            return command;
        }
        command.conditions.push_back(condition);
    }
    if (is_keyword(line, at, "LH") || is_keyword(line, at, "LOADHIGH")) {
        at = skip_blanks(line, word_end(line, at));
        while (at < line.size() && line[at] == '/')   // /L:1 /S ...
            at = skip_blanks(line, word_end(line, at));
    }
    size_t end = word_end(line, at);
    command.word = line.substr(at, end - at);
    command.word_start = at;
    command.internal = internal_command_of(command.word);
    command.arguments = line.substr(command.internal.empty() ? end : at + command.internal.size());
    return command;
}

bool runs_program(const BatchCommand& command, const std::string& name)
{
    if (command.label || command.syntax_error || !command.internal.empty() || command.word.empty() ||
        command.word[0] == ':')
        return false;
    size_t slash = command.word.find_last_of("\\:");
    std::string last = upper_case(command.word.substr(slash == std::string::npos ? 0 : slash + 1));
    if (slash == std::string::npos && (name[0] == '@' || !internal_command_of(name).empty()))
        return false;   // typed without a path, such a name is DOS's own
    return last == name || last == name + ".COM" || last == name + ".EXE";
}

}  // namespace pc
