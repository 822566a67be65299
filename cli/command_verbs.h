#pragma once

#include "cli/command_context.h"

#include <span>
#include <string_view>
#include <vector>

namespace varnel {

// What "-" stands for when it is given for an operand: nothing (the operand must name a file), standard
// input, or standard output.
enum class StandardStream { None, Input, Output };

// An operand of a command as the help names it ("IMAGE", "OUT.json").
struct Operand {
    std::string_view name;
    StandardStream stream = StandardStream::None;
};

// A command that runs without a window: an option followed by its operands, as --export IMAGE OUT.json.
struct Verb {
    std::string_view name;  // "export", given as --export
    std::vector<Operand> operands;
    std::vector<std::string_view> formats;  // the values --format may take with it
    std::string_view help;                  // what it does, for --help
    int (*run)(std::span<const CommandArgument> operands, std::string_view format,
               const CommandContext& context);
};

// Every command, in the order the help lists them.
std::span<const Verb> verbs();

// "--export IMAGE OUT.json", as usage messages and the help show a command.
std::string verbUsage(const Verb& verb);

}  // namespace varnel
