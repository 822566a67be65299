#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// How a message repeats what it took from a text: a key, a name, a value or a parser's own report may hold
// anything at all, an escape sequence that clears the terminal, a NUL that would end the message, or ten
// megabytes. Each of these makes such a piece safe to print.
namespace varnel::json_reading {

// The most of a text that a message repeats, in bytes, before it cuts it short with "...".
inline constexpr std::size_t kLongestShown = 40;

// `text` as a JSON string in quotes, every control character escaped ("\u001b"), cut after kLongestShown
// bytes (never within a character) with "..." after the closing quote.
std::string quoted(std::string_view text);

// One key of a JSON pointer: "~" and "/" escaped as pointers require ("a/b" becomes "a~1b"), control
// characters and the backslash as in quoted(), cut short as quoted() cuts.
std::string pointerKey(std::string_view key);

// Any message: control characters (C0, DEL and C1) escaped as in quoted() and bytes that are not UTF-8 as
// "\xFF", everything else as it is. Text already made safe passes unchanged.
std::string safeToPrint(std::string_view message);

// A parser's report, which repeats what it last read in quotes ("last read: '...'"): that part cut short too.
std::string shortenedReport(std::string_view report);

}  // namespace varnel::json_reading
