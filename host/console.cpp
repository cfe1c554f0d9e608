/*
 * Writes the emulated PC's console output to the host's standard output or standard error,
 * dropping each CR that stands directly before an LF.
 */
#include "host/console.h"

#include <unistd.h>

#include <cerrno>
#include <string>

#include "pc_facts/services.h"

namespace host {

namespace {

void write_all(int fd, const char* text, size_t length)
{
    while (length > 0) {
        ssize_t put = ::write(fd, text, length);
        // An interrupted write is retried. Any other error, or a write of nothing, drops the rest
        // of the text.
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return;   // output to a closed terminal is lost, as on DOS
        text += put;
        length -= static_cast<size_t>(put);
    }
}

}  // namespace

void show_on_terminal(uint16_t handle, const char* text, size_t length)
{
    std::string shown;
    // Only a CR followed by LF in the same buffer is dropped: "A\r\nB\r" becomes "A\nB\r". A CR at
    // the end of one call is kept even if the next call starts with LF.
    for (size_t i = 0; i < length; ++i)
        if (!(text[i] == '\r' && i + 1 < length && text[i + 1] == '\n'))
            shown += text[i];
    // Handle DOS_STDERR goes to the host's stderr. Every other handle goes to stdout.
    write_all(handle == DOS_STDERR ? STDERR_FILENO : STDOUT_FILENO, shown.data(), shown.size());
}

}  // namespace host
