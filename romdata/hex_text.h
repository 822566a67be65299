#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace varnel {

// The longest text the hexadecimal form of a record is read from. A room is 17 characters, a layout 35;
// this leaves room for any spacing a person or another program puts between the bytes, and refuses at once a
// text that could never be a record (a pasted file of megabytes) before any work is done on it.
inline constexpr std::size_t kMaxHexTextSize = 1024;

// Exactly `count` bytes written as words of two hexadecimal digits, either case, apart by any number of
// blanks (space, tab, line feed, carriage return, vertical tab, form feed) or commas, which may also come
// before the first and after the last. Nothing for any other text: a word of one or three digits, a sign, a
// "0x", any other character (also outside ASCII), fewer or more words, or a text longer than
// kMaxHexTextSize.
std::optional<std::vector<std::uint8_t>> parseHexBytes(std::string_view text, std::size_t count);

}  // namespace varnel
