#pragma once

#include "cli/command_context.h"

namespace varnel {

// `--check IMAGE`: the dungeon check of the image as the file holds it, one line per finding on `out` in the
// form compilers use. kExitFindings when there is an error among them, else kExitClean, whatever the
// warnings and notes; kExitTrouble, told on `err` naming the file, when the image cannot be read or is no
// image the editor could edit. The image is only read.
int runCheck(const CommandArgument& image, const CommandContext& context);

}  // namespace varnel
