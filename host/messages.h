// How the Linux program speaks for itself: one line on standard error, "vrateset: ..." (or
// "vratetst: ...").
#pragma once

#include <string>

#include "host/exit_codes.h"

namespace host {

// A short, printable excerpt of outside text (an option value, a line of a file) for a
// message, in quotation marks: bytes outside printable ASCII shown as \xNN, cut to `most`
// characters with "...".
std::string quote(const std::string& text, size_t most = 60);
// The same without the quotation marks.
std::string excerpt(const std::string& text, size_t most = 60);

// The one way the Linux program ends on its own: says `message` on one line and ends with
// `code` (64 unless given; nothing the run changed is kept).
[[noreturn]] void fail(const std::string& message, int code = EXIT_HOST_ERROR);
// The same without the process's exit handlers, which could wait for ever (on a display that
// is gone, say): only write and _exit, so it may be called from any handler.
[[noreturn]] void fail_at_once(const char* message, int code);

void warn(const std::string& message);

// The name the messages begin with (default "vrateset").
void set_command_name(const char* name);

}  // namespace host
