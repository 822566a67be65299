#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace varnel {

// An option a program takes: its spellings ("h", "help": -h, --help and -help alike), and whether a value
// follows it.
struct OptionSpec {
    std::vector<std::string_view> names;  // the first is the name the option is found under
    bool takesValue = false;
    // A command whose first operand may also come after "--", so that `--check -- -lead.nes` checks the file
    // whose name begins with a dash: then the option has no value and the operand is the first positional.
    bool operandMayFollowDoubleDash = false;
};

// An option as given: the first of its spellings, and its value when it takes one.
struct FoundOption {
    std::string_view name;
    std::optional<std::string> value;
};

// The arguments read against the options, in the order given.
struct ParsedArguments {
    std::vector<FoundOption> options;
    std::vector<std::string> positional;
    std::string error;  // why the arguments make no sense, as a sentence; empty when they do

    bool isSet(std::string_view name) const;
    std::vector<const FoundOption*> found(std::string_view name) const;
};

// Reads `arguments` (without the program's name) as GNU and Qt programs do: "--name" or "-name" (a word after
// one dash is a long option too), a value after '=' or in the next argument, "-" alone an operand, and
// everything after "--" an operand. Unknown options and a missing value are errors; the values and operands
// are the bytes given, whatever their encoding.
ParsedArguments parseArguments(std::span<char* const> arguments, std::span<const OptionSpec> options);

}  // namespace varnel
