#pragma once

#include "cli/command_context.h"

namespace varnel {

// How `--check` prints its findings: one line each in the form compilers use, or one JSON document.
enum class CheckFormat { Text, Json };

// `--check IMAGE`: the dungeon check of the image as the file holds it, on standard output. kExitFindings
// when there is an error among the findings, else kExitClean, whatever the warnings and notes; kExitTrouble,
// told on the error stream naming the file, when the image cannot be read or is no image the editor could
// edit, or when the findings cannot be written. The image is only read.
int runCheck(const CommandArgument& image, CheckFormat format, const CommandContext& context);

}  // namespace varnel
