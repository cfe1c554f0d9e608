#include "pc/batch_interpreter.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "pc/batch_file.h"
#include "pc/dos.h"

namespace pc {

namespace {

// COMMAND.COM's environment when CONFIG.SYS gives no SHELL /E: 256 bytes for its strings
// (each NAME=value and its NUL) and the NUL that ends them.
const size_t ENVIRONMENT_BYTES = 256;
const char DEFAULT_PROMPT[] = "$P$G";   // MS-DOS 6's prompt when PROMPT is not set
const size_t LABEL_LENGTH = 8;          // GOTO compares this much of a label
const char CRLF[] = "\r\n";

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string trim_blanks(const std::string& s)
{
    size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return "";
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// The label a GOTO names or a label line holds: up to a blank or delimiter, its first 8
// characters, in upper case.
std::string label_name(const std::string& text)
{
    size_t end = 0;
    while (end < text.size() && !is_blank(text[end]) && std::strchr("=;,+<>|", text[end]) == nullptr)
        ++end;
    return upper_case(text.substr(0, std::min(end, LABEL_LENGTH)));
}

// The program's arguments, from the text after its word: blanks and tabs separate them, a pipe
// hands the rest to another command, and redirections (with their file) are left out.
std::vector<std::string> program_arguments(const std::string& text)
{
    std::string rest = text.substr(0, text.find('|'));
    std::vector<std::string> words;
    size_t i = 0;
    while (i < rest.size()) {
        while (i < rest.size() && is_blank(rest[i]))
            ++i;
        size_t start = i;
        while (i < rest.size() && !is_blank(rest[i]))
            ++i;
        if (i > start)
            words.push_back(rest.substr(start, i - start));
    }
    std::vector<std::string> args;
    for (size_t k = 0; k < words.size(); ++k) {
        const std::string& word = words[k];
        if (word[0] == '>' || word[0] == '<') {   // a redirection, with its file in the next word if apart
            if (word.find_first_not_of("<>") == std::string::npos)
                ++k;
            continue;
        }
        size_t redirection = word.find_first_of("<>");
        args.push_back(word.substr(0, redirection));
        if (redirection != std::string::npos && word.find_first_not_of("<>", redirection) == std::string::npos)
            ++k;   // "3>" then its file
    }
    return args;
}

}  // namespace

BatchInterpreter::BatchInterpreter(const DosDrive& drive, std::string batch_path, std::string program,
                                   std::string extension, std::function<void(const std::string&)> console)
    : drive_(drive), batch_path_(std::move(batch_path)), program_(std::move(program)),
      extension_(std::move(extension)), console_(std::move(console))
{
    environment_.emplace_back("COMSPEC", "C:\\COMMAND.COM");
}

bool BatchInterpreter::set_variable(const std::string& name, const std::string& value)
{
    std::vector<std::pair<std::string, std::string>> changed;
    for (const auto& variable : environment_)
        if (variable.first != name)
            changed.push_back(variable);
    if (!value.empty())
        changed.emplace_back(name, value);   // a variable set again moves to the end, as in DOS
    size_t bytes = 1;
    for (const auto& [n, v] : changed)
        bytes += n.size() + 1 + v.size() + 1;
    if (bytes > ENVIRONMENT_BYTES)
        return false;
    environment_ = std::move(changed);
    return true;
}

std::string BatchInterpreter::variable(const std::string& name) const
{
    for (const auto& [n, v] : environment_)
        if (n == name)
            return v;
    return "";
}

// %% is one %; %0 the batch file's path as it was started, %1 to %9 its parameters (none at
// boot); %NAME% the variable, or nothing. A % without a closing one is dropped, and the text
// after it stays, as MS-DOS 6 does.
std::string BatchInterpreter::expand(const std::string& text) const
{
    std::string result;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            result += text[i];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '%') {
            result += '%';
            ++i;
        } else if (i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
            if (text[i + 1] == '0')
                result += batch_path_;
            ++i;
        } else {
            size_t close = text.find('%', i + 1);
            if (close == std::string::npos)
                continue;
            result += variable(upper_case(text.substr(i + 1, close - i - 1)));
            i = close;
        }
    }
    return result;
}

// The prompt's $ codes that say something without a clock: $P the current folder (the root of
// C:), $N the drive, $G > $L < $B | $Q = $$ $ $_ a line end, $E Escape, $H a backspace. The
// time, date and version codes print nothing here; an unknown code prints nothing, as in DOS.
std::string BatchInterpreter::prompt() const
{
    std::string codes = variable("PROMPT");
    if (codes.empty())
        codes = DEFAULT_PROMPT;
    std::string text;
    for (size_t i = 0; i < codes.size(); ++i) {
        if (codes[i] != '$' || i + 1 == codes.size()) {
            text += codes[i];
            continue;
        }
        switch (std::toupper(static_cast<unsigned char>(codes[++i]))) {
        case 'P': text += "C:\\"; break;
        case 'N': text += "C"; break;
        case 'G': text += '>'; break;
        case 'L': text += '<'; break;
        case 'B': text += '|'; break;
        case 'Q': text += '='; break;
        case '$': text += '$'; break;
        case '_': text += CRLF; break;
        case 'E': text += '\x1B'; break;
        case 'H': text += '\b'; break;
        default: break;
        }
    }
    return text;
}

bool BatchInterpreter::exists(const std::string& name) const
{
    // On drive C: only; a device name (NUL, CON ...) is there in every folder that exists.
    if (name.size() >= 2 && name[1] == ':' && std::toupper(static_cast<unsigned char>(name[0])) != 'C')
        return false;
    if (device_named(name) != 0) {
        size_t split = name.find_last_of("\\:");
        DosDrive::Place place;
        return drive_.resolve(name.substr(0, split == std::string::npos ? 0 : split + 1) + "X", place) == 0;
    }
    return drive_.has_file(name);
}

bool BatchInterpreter::holds(const IfCondition& condition) const
{
    bool result = false;
    switch (condition.kind) {
    case IfCondition::ERRORLEVEL:   // the number as atoi reads it: true from that exit code up
        result = errorlevel >= std::atoi(condition.first.c_str());
        break;
    case IfCondition::EXIST:
        result = exists(condition.first);
        break;
    case IfCondition::EQUAL:        // exactly, letter case included
        result = condition.first == condition.second;
        break;
    }
    return result != condition.negated;
}

BatchInterpreter::Step BatchInterpreter::failed(const std::string& message)
{
    console_(message + CRLF);
    Step step;
    step.kind = Step::FAILED;
    step.why = message;
    return step;
}

bool BatchInterpreter::go_to(const std::string& label, uint64_t& next) const
{
    uint64_t offset = 0;
    for (;;) {
        BatchRead read;
        if (read_batch_line(drive_, batch_path_, offset, read) != 0 || !read.found)
            return false;
        size_t first = read.text.find_first_not_of(" \t");
        if (first != std::string::npos && read.text[first] == ':' && label_name(read.text.substr(first + 1)) == label) {
            next = read.next;
            return true;
        }
        if (read.last)
            return false;
        offset = read.next;
    }
}

BatchInterpreter::Step BatchInterpreter::internal(const BatchCommand& command, uint64_t& next)
{
    Step done;
    done.kind = Step::DONE;
    const std::string& name = command.internal;
    const std::string& arguments = command.arguments;
    if (name == "REM")
        return Step{};
    if (arguments.find_first_of("<>|") != std::string::npos) {
        Step step;
        step.kind = Step::NOT_RUN;
        step.why = "a redirection or pipe of DOS's own command";
        return step;
    }
    std::string text = trim_blanks(arguments);
    if (name == "ECHO") {
        // The character after ECHO separates it from its text: "ECHO." is an empty line.
        if (text.empty())
            console_(std::string("ECHO is ") + (echo ? "on" : "off") + CRLF);
        else if (upper_case(text) == "ON" || upper_case(text) == "OFF")
            echo = upper_case(text) == "ON";
        else
            console_(arguments.substr(1) + CRLF);
        return done;
    }
    if (name == "SET") {
        size_t start = arguments.find_first_not_of(" \t");
        if (start == std::string::npos) {
            for (const auto& [n, v] : environment_)
                console_(n + "=" + v + CRLF);
            return done;
        }
        size_t equals = arguments.find('=', start);
        if (equals == std::string::npos || equals == start)
            return failed("Syntax error");
        if (!set_variable(upper_case(arguments.substr(start, equals - start)), arguments.substr(equals + 1)))
            return failed("Out of environment space");
        return done;
    }
    if (name == "PATH" || name == "PROMPT") {
        std::string value = trim_blanks(arguments.substr(arguments.find_first_not_of(" \t=") == std::string::npos
                                                             ? arguments.size()
                                                             : arguments.find_first_not_of(" \t=")));
        if (name == "PATH" && value.empty()) {
            std::string path = variable("PATH");
            console_(path.empty() ? std::string("No Path") + CRLF : "PATH=" + path + CRLF);
            return done;
        }
        if (name == "PATH")
            value = value == ";" ? "" : upper_case(value);   // PATH ; clears it; DOS keeps it in upper case
        if (!set_variable(name, value))
            return failed("Out of environment space");
        return done;
    }
    if (name == "GOTO") {
        size_t start = arguments.find_first_not_of(" \t=;,");
        std::string target = start == std::string::npos ? "" : arguments.substr(start);
        if (!target.empty() && target[0] == ':')
            target = target.substr(1);
        if (!go_to(label_name(target), next)) {
            Step step = failed("Label not found");
            step.ends_batch = true;
            return step;
        }
        return done;
    }
    if (name == "IF")
        return failed("Syntax error");
    Step step;
    step.kind = Step::NOT_RUN;
    step.why = "one of DOS's own commands, which this model does not carry out";
    return step;
}

// The file DOS would run for a command word: in the current folder (the root of C:) and then
// in each folder of PATH, as .COM, .EXE or .BAT (with an extension, only that one); "" if none.
std::string BatchInterpreter::find_program_file(const std::string& word) const
{
    size_t split = word.find_last_of("\\:");
    std::string name = upper_case(word.substr(split == std::string::npos ? 0 : split + 1));
    size_t dot = name.find('.');
    std::vector<std::string> extensions = {".COM", ".EXE", ".BAT"};
    if (dot != std::string::npos) {
        std::string given = name.substr(dot);
        if (given != ".COM" && given != ".EXE" && given != ".BAT")
            return "";
        extensions = {given};
        name = name.substr(0, dot);
    }
    std::vector<std::string> folders;
    if (split != std::string::npos) {
        folders.push_back(word.substr(0, split + 1));
    } else {
        folders.push_back("C:\\");
        std::string path = variable("PATH");
        size_t start = 0;
        while (start <= path.size()) {
            size_t end = path.find(';', start);
            std::string folder = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (!folder.empty())
                folders.push_back(folder.back() == '\\' || folder.back() == ':' ? folder : folder + "\\");
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
    }
    for (const std::string& folder : folders)
        for (const std::string& extension : extensions)
            if (name.find_first_of("*?") == std::string::npos && exists(folder + name + extension))
                return upper_case(folder + name + extension);
    return "";
}

BatchInterpreter::Step BatchInterpreter::external(const BatchCommand& command, const std::string& line)
{
    if (runs_program(command, program_)) {
        Step step;
        step.kind = Step::PROGRAM;
        std::string path = upper_case(command.word);
        if (path.size() < 2 || path[1] != ':')
            path = (path[0] == '\\' ? "C:" : "C:\\") + path;
        if (path.find('.', path.find_last_of('\\')) == std::string::npos)
            path += "." + extension_;
        step.program_path = path;
        step.args = program_arguments(line.substr(command.word_start + command.word.size()));
        return step;
    }
    std::string file = find_program_file(command.word);
    if (file.empty())
        return failed("Bad command or file name");
    Step step;
    step.kind = Step::NOT_RUN;
    step.why = file.compare(file.size() - 4, 4, ".BAT") == 0 ? "a batch file on drive C:, " + file
                                                              : "a program on drive C:, " + file;
    return step;
}

BatchInterpreter::Step BatchInterpreter::run_line(const std::string& text, uint64_t& next)
{
    if (parse_batch_command(text).label)
        return Step{};   // a label is neither echoed nor expanded
    std::string line = expand(text);
    BatchCommand command = parse_batch_command(line);
    if (echo && !command.quiet && !trim_blanks(line).empty())
        console_(CRLF + prompt() + line + CRLF);
    if (command.syntax_error)
        return failed("Syntax error");
    for (const IfCondition& condition : command.conditions)
        if (!holds(condition)) {
            Step done;
            done.kind = Step::DONE;
            return done;
        }
    if (command.word.empty()) {
        Step step;
        step.kind = command.conditions.empty() ? Step::NOTHING : Step::DONE;
        return step;
    }
    if (!command.internal.empty())
        return internal(command, next);
    return external(command, line);
}

}  // namespace pc
