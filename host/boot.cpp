#include "host/boot.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "host/machine_dir.h"
#include "host/messages.h"
#include "host/launcher.h"
#include "pc/batch_file.h"
#include "platform/command_line.h"
#include "host/exit_codes.h"
#include "pc_facts/services.h"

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

void boot(pc::Machine& machine, MachineDir& machine_dir, const std::string& program, const std::string& extension,
          const ProgramStarter& start)
{
    const char AUTOEXEC[] = "C:\\AUTOEXEC.BAT";
    std::string error;
    machine.crtc.power_cycle();
    if (!machine_dir.save(machine, error))
        fail(error);

    int last_status = 0;
    uint64_t offset = 0;
    for (bool first = true;; first = false) {
        pc::BatchRead read;
        if (uint16_t dos_error = pc::read_batch_line(machine.drive_c, AUTOEXEC, offset, read)) {
            if (first && dos_error == DOS_ERROR_FILE_NOT_FOUND)
                std::fprintf(stderr, "boot: no C:\\AUTOEXEC.BAT\n");
            else if (first)
                std::fprintf(stderr, "boot: C:\\AUTOEXEC.BAT is not run: DOS error %u\n", unsigned(dos_error));
            else
                std::fprintf(stderr, "boot: Batch file missing\n");   // COMMAND.COM's words
            break;
        }
        if (!read.found)
            break;
        offset = read.next;
        BatchLine line = classify_batch_line(read.text, program, extension);
        if (!line.runs_program) {
            std::fprintf(stderr, "boot: skipped: %s\n", excerpt(line.text, BATCH_LINE_MAX).c_str());
        } else {
            std::fprintf(stderr, "boot: runs:    %s\n", excerpt(line.text, BATCH_LINE_MAX).c_str());
            std::fflush(nullptr);
            pid_t child = fork();
            if (child < 0)
                fail("cannot start a process for the boot line");
            if (child == 0) {
                prctl(PR_SET_PDEATHSIG, SIGKILL);   // a boot line does not outlive the boot
                start(line.program_path, command_tail(line.args).substr(0, COMMAND_TAIL_MAX));
                std::_Exit(EXIT_HOST_ERROR);
            }
            int status = 0;
            while (waitpid(child, &status, 0) < 0) {
            }
            if (!WIFEXITED(status))
                fail("the boot line ended abnormally: " + quote(read.text));
            last_status = WEXITSTATUS(status);
            if (last_status == EXIT_HOST_ERROR)
                std::exit(EXIT_HOST_ERROR);
            if (!machine_dir.reload(machine, error))
                fail(error);
        }
        if (read.last)
            break;
    }
    std::exit(last_status);
}

}  // namespace host
