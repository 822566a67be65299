/*
 * Holds the table of commands the command line offers and renders each one as its usage text. Each
 * Verb pairs its operand names with whether "-" may stand for a standard stream, its --format
 * values, its help paragraph, and a captureless lambda that passes the operands by position to the
 * command's runner. runCommandLine checks the operand count against this table before calling run,
 * so each lambda indexes operands without checking.
 */
#include "cli/command_verbs.h"

#include "cli/check_command.h"
#include "cli/exchange_commands.h"
#include "cli/patch_commands.h"

#include <array>
#include <string>

namespace varnel {

std::span<const Verb> verbs() {
    using enum StandardStream;
    // This function-local static is built once on the first call, so the returned span stays valid
    // for the program's life and its string_views point at literals.
    static const std::array<Verb, 5> all = {{
        {"check",
         {{"IMAGE"}},
         {"text", "json"},
         "Checks the dungeons of IMAGE and prints one line per finding, in the form compilers use "
         "(IMAGE: 1st Quest Level 4: room 13: error: the boss room 13 cannot be reached from the entrance "
         "71). With --format=json it prints one JSON document instead, giving for each finding its severity, "
         "room set, quest and level, room, side, the code of the rule (such as boss-unreachable) and the "
         "sentence. The image is only read.",
         [](std::span<const CommandArgument> operands, std::string_view format,
            const CommandContext& context) {
             // Any format other than "json" means text, including the empty string given when
             // --format is absent.
             return runCheck(operands[0], format == "json" ? CheckFormat::Json : CheckFormat::Text, context);
         }},
        {"export",
         {{"IMAGE"}, {"OUT.json", Output}},
         {},
         "Writes the rooms, levels and layouts of IMAGE as text to OUT.json, whole or not at all. OUT.json "
         "is never an image: the image itself, or any file that holds one, is refused. The image is only "
         "read.",
         [](std::span<const CommandArgument> operands, std::string_view, const CommandContext& context) {
             return runExport(operands[0], operands[1], context);
         }},
        {"import",
         {{"IN.json", Input}, {"IMAGE"}},
         {},
         "Checks the whole of IN.json, then writes the bytes of IMAGE that differ from it, in place, and "
         "tells how many changed.",
         [](std::span<const CommandArgument> operands, std::string_view, const CommandContext& context) {
             return runImport(operands[0], operands[1], context);
         }},
        {"make-patch",
         {{"ORIGINAL"}, {"IMAGE"}, {"OUT.ips|OUT.bps", Output}},
         {"ips", "bps"},
         "Writes to OUT an IPS or BPS patch that turns ORIGINAL, the unmodified image, into IMAGE, whole or "
         "not at all. OUT's extension names the format, or --format=ips or --format=bps when OUT is -. OUT "
         "is "
         "never one of the two images, nor any other image.",
         [](std::span<const CommandArgument> operands, std::string_view format,
            const CommandContext& context) {
             // The format is passed through as given, possibly empty, whereas the other verbs that
             // take no --format ignore it.
             return runMakePatch(operands[0], operands[1], operands[2], format, context);
         }},
        {"apply-patch",
         {{"PATCH", Input}, {"IMAGE"}},
         {},
         "Checks the whole of PATCH (IPS or BPS) against IMAGE, then writes the bytes it changes into IMAGE, "
         "in place, and tells how many changed.",
         [](std::span<const CommandArgument> operands, std::string_view, const CommandContext& context) {
             return runApplyPatch(operands[0], operands[1], context);
         }},
    }};
    return all;
}

std::string verbUsage(const Verb& verb) {
    std::string usage = "--" + std::string(verb.name);
    // Example: make-patch gives "--make-patch ORIGINAL IMAGE OUT.ips|OUT.bps", with one space
    // before each operand.
    for (const Operand& operand : verb.operands) {
        usage += " ";
        usage += operand.name;
    }
    return usage;
}

}  // namespace varnel
