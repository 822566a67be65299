#pragma once

#include "cli/command_context.h"

#include <cstdint>
#include <optional>
#include <string>

namespace varnel {

// The whole of an input a command reads (a text, a patch): the file the operand names, or standard input for
// "-", a FIFO or a pipe as well as a regular file. Anything longer than `largest` bytes is refused unread, as
// a name given by mistake; `what` says in that refusal what was expected ("the text of an image"). An empty
// optional once the reason has been told on the error stream.
std::optional<std::string> readInput(const CommandArgument& input, std::uint64_t largest,
                                     std::string_view what, const CommandContext& context);

}  // namespace varnel
