#pragma once

#include "cli/command_context.h"

#include <string_view>

namespace varnel {

// `--make-patch ORIGINAL IMAGE OUT`: the patch that turns ORIGINAL, the unmodified image, into IMAGE, under
// the refusals of "Export Patch...", written to OUT whole or not at all (standard output for "-"). The format
// is `format` ("ips" or "bps") when given, else OUT's extension. OUT is never one of the images nor any
// other image. Both images are only read.
int runMakePatch(const CommandArgument& original, const CommandArgument& image, const CommandArgument& out,
                 std::string_view format, const CommandContext& context);

// `--apply-patch PATCH IMAGE`: the whole patch (standard input for "-") is checked against IMAGE as
// "Apply Patch..." checks it, and only then are its bytes written, in one open. Tells on standard output what
// changed.
int runApplyPatch(const CommandArgument& patch, const CommandArgument& image, const CommandContext& context);

}  // namespace varnel
