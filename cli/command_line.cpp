/*
 * Turns the program's arguments into one outcome: help or version text, a command run with its
 * operands, a usage error, or a request to start the editor. runCommandLine builds the option
 * table from the verbs (and, for the editor, Qt's own options) and parses it. It then decides in a
 * fixed order: parse error, --help, --version, the single verb, --format, then the operands. Help
 * and version therefore win over any command given with them. Every usage error goes through
 * usageError, so it ends with a hint to --help.
 */
#include "cli/command_line.h"

#include "cli/argument_parser.h"
#include "cli/command_context.h"
#include "cli/command_help.h"
#include "cli/command_verbs.h"
#include "cli/exit_status.h"
#include "romdata/image_messages.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace varnel {

namespace {

constexpr const char* kApplicationName = "Varnel Dungeon Editor";

// The options QGuiApplication and QApplication read for themselves from the same arguments: accepted by the
// editor, so that its windows start with them, and left out of the help.
constexpr std::array<std::string_view, 12> kQtValueOptions = {
    "platform",        "platformpluginpath", "platformtheme", "plugin",
    "qwindowgeometry", "qwindowicon",        "qwindowtitle",  "session",
    "display",         "geometry",           "style",         "stylesheet"};
constexpr std::array<std::string_view, 2> kQtFlags = {"reverse", "widgetcount"};

std::vector<OptionSpec> optionsOf(CommandProgram program) {
    // Each verb is an option whose value is its first operand, and that operand may instead follow
    // "--". For --check IMAGE, IMAGE arrives as the option's value.
    std::vector<OptionSpec> options = {{{"help", "h"}}, {{"version", "v"}}, {{"format"}, true}};
    for (const Verb& verb : verbs()) {
        options.push_back({{verb.name}, true, true});
    }
    if (program == CommandProgram::Editor) {
        for (const std::string_view name : kQtValueOptions) {
            options.push_back({{name}, true});
        }
        for (const std::string_view name : kQtFlags) {
            options.push_back({{name}});
        }
    }
    return options;
}

int usageError(const CommandContext& context, const std::string& message) {
    return trouble(context, message + "\nTry '" + context.program + " --help'.");
}

// Help and version: what a script reads, so output that cannot be written is a failure, not a silent 0.
int print(const CommandContext& context, const std::string& text) {
    if (const int error = writeText(context.out, text)) {
        return trouble(context, "write error: " + image_messages::reason(error));
    }
    return kExitClean;
}

std::string joined(const std::vector<std::string_view>& words, std::string_view last) {
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i) {
        // Example: {"text", "json"} with last " or " gives "text or json", and three words give
        // "a, b or c".
        text += i == 0 ? "" : i + 1 == words.size() ? std::string(last) : ", ";
        text += words[i];
    }
    return text;
}

// The --format the command was given, empty when none was (each command has its own default); a usage error
// for one the command does not write.
std::optional<std::string> formatFor(const ParsedArguments& parsed, const Verb* verb,
                                     const CommandContext& context, int& status) {
    // This returns an empty string, not nullopt, when no --format is given. nullopt therefore
    // means only that a usage error was already told and status set.
    const auto given = parsed.found("format");
    if (given.empty()) {
        return std::string();
    }
    std::string error;
    if (given.size() > 1) {
        error = "--format is given more than once.";
    } else if (verb == nullptr || verb->formats.empty()) {
        error = "--format goes with --check or --make-patch.";
    } else if (std::find(verb->formats.begin(), verb->formats.end(), *given[0]->value) ==
               verb->formats.end()) {
        error = "--format for --" + std::string(verb->name) + " is " + joined(verb->formats, " or ") +
                ", not \"" + image_messages::displayPath(*given[0]->value) + "\".";
    } else {
        return *given[0]->value;
    }
    status = usageError(context, error);
    return std::nullopt;
}

}  // namespace

// Only the last path component of argv[0] is shown, escaped by displayPath. An empty name, as from
// an argv[0] that ends in a slash, falls back to the program's own name.
std::string programName(int argc, char** argv, CommandProgram program) {
    const std::string fallback =
        program == CommandProgram::Editor ? "varnel-dungeon-editor" : "varnel-dungeon";
    if (argc < 1 || argv == nullptr || argv[0] == nullptr) {
        return fallback;
    }
    const std::string name = std::filesystem::path(argv[0]).filename().string();
    return name.empty() ? fallback : image_messages::displayPath(name);
}

const char* commandsWithoutDisplay() {
    return "--check, --export, --import, --make-patch, --apply-patch, --help and --version";
}

std::optional<int> runCommandLine(int argc, char** argv, CommandProgram program, EditorStart& start) {
    const CommandContext context{programName(argc, argv, program)};
    const std::vector<OptionSpec> options = optionsOf(program);
    const ParsedArguments parsed =
        parseArguments(argc > 1 ? std::span<char* const>(argv + 1, static_cast<std::size_t>(argc - 1))
                                : std::span<char* const>(),
                       options);
    if (!parsed.error.empty()) {
        return usageError(context, parsed.error);
    }
    if (parsed.isSet("help")) {
        return print(context, helpText(context.program, program));
    }
    if (parsed.isSet("version")) {
        return print(context, std::string(kApplicationName) + " " + VARNEL_VERSION + "\n");
    }
    // Each verb that was set counts once. A second, different verb is a usage error naming both,
    // while the same verb given twice is caught further down.
    const Verb* chosen = nullptr;
    for (const Verb& verb : verbs()) {
        if (!parsed.isSet(verb.name)) {
            continue;
        }
        if (chosen != nullptr) {
            return usageError(context, "--" + std::string(chosen->name) + " and --" + std::string(verb.name) +
                                           " cannot be given together.");
        }
        chosen = &verb;
    }
    if (chosen == nullptr && program == CommandProgram::CommandsOnly) {
        return usageError(context,
                          "a command is needed: --check, --export, --import, --make-patch or "
                          "--apply-patch (the editor's windows are varnel-dungeon-editor's).");
    }
    int status = kExitTrouble;
    const std::optional<std::string> format = formatFor(parsed, chosen, context, status);
    if (!format) {
        return status;
    }
    // With no verb, which here can only happen for the editor, at most one positional names the
    // image to open. Returning nullopt tells the caller to start the windows.
    if (chosen == nullptr) {
        if (parsed.positional.size() > 1) {
            return usageError(context, "only one image can be opened.");
        }
        // The image is reset first, so a value the caller left in start does not survive when no
        // PATH is given.
        start.image.reset();
        if (!parsed.positional.empty()) {
            start.image = parsed.positional.front();
        }
        return std::nullopt;
    }
    const auto given = parsed.found(chosen->name);
    if (given.size() > 1) {
        return usageError(context, "--" + std::string(chosen->name) + " is given more than once.");
    }
    std::vector<std::string> words;
    // The verb's own value counts as its first operand. When that operand came after "--", the
    // value is absent and every operand comes from the positionals.
    if (given[0]->value) {
        words.push_back(*given[0]->value);
    }
    words.insert(words.end(), parsed.positional.begin(), parsed.positional.end());
    // Example: "--export a.nes" gives one word against two operands, a usage error that shows
    // "--export IMAGE OUT.json".
    if (words.size() != chosen->operands.size()) {
        return usageError(context,
                          "--" + std::string(chosen->name) + " is used as \"" + verbUsage(*chosen) + "\".");
    }
    std::vector<CommandArgument> operands;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const StandardStream stream = chosen->operands[i].stream;
        // "-" is a standard stream only for an operand that allows one; for any other operand it
        // is refused.
        if (words[i] != "-") {
            operands.push_back({words[i], image_messages::displayPath(words[i])});
        } else if (stream != StandardStream::None) {
            operands.push_back(
                {words[i], stream == StandardStream::Input ? "standard input" : "standard output", true});
        } else {
            return usageError(context,
                              "--" + std::string(chosen->name) + " takes " +
                                  std::string(chosen->operands[i].name) +
                                  " as a file, never as - (a standard stream); a file named - is ./-.");
        }
    }
    return chosen->run(operands, *format, context);
}

}  // namespace varnel
