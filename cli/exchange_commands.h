#pragma once

#include "cli/command_context.h"

namespace varnel {

// `--export IMAGE OUT.json`: the text form of the image's rooms, levels and layouts (docs/image-json.md),
// written to OUT.json as a whole or not at all, or to standard output for "-". OUT.json is never the image
// nor any other image, and a FIFO or a device is written into, never replaced. The image is only read.
int runExport(const CommandArgument& image, const CommandArgument& text, const CommandContext& context);

// `--import IN.json IMAGE`: the whole text (standard input for "-") is checked before the image is touched;
// then the bytes that differ are written into IMAGE in one open, under the editor's file rules. Tells on
// standard output how many bytes changed.
int runImport(const CommandArgument& text, const CommandArgument& image, const CommandContext& context);

}  // namespace varnel
