#pragma once

#include "cli/command_line.h"

#include <string>
#include <string_view>

namespace varnel {

// What --help prints for `program` (the name it was started under): the synopsis with every operand, what
// each command does, the options, what "-" stands for, and the exit statuses.
std::string helpText(std::string_view program, CommandProgram kind);

}  // namespace varnel
