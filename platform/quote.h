#pragma once
// Arguments echoed in error lines: whatever a user typed, the line stays one short line.
#include <cstddef>
#include <string>
#include <string_view>

namespace mb {

// The most bytes of an argument an error line shows before cutting it.
inline constexpr size_t kQuotedArgMaxBytes = 80;

// `text` in single quotes, safe to print on one line: control bytes and NULs as \xNN, a
// backslash as \\ and a quote as \'; past kQuotedArgMaxBytes it is cut (never inside a UTF-8
// character) and ends with "…' (N bytes)", N the full length.
std::string quoteArg(std::string_view text);

}  // namespace mb
