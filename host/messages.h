// How the Linux program speaks for itself: one line on standard error, "vrateset: ...".
#pragma once

#include <string>

namespace host {

// A short, printable excerpt of outside text (an option value, a line of a file) for a
// message, in quotation marks: bytes outside printable ASCII shown as \xNN, cut to `most`
// characters with "...".
std::string quote(const std::string& text, size_t most = 60);
// The same without the quotation marks.
std::string excerpt(const std::string& text, size_t most = 60);

// Says `message` and ends with exit code 64 (nothing the run changed is kept).
[[noreturn]] void fail(const std::string& message);

void warn(const std::string& message);

}  // namespace host
