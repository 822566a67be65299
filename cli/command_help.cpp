/*
 * Builds the --help text in the order it prints: a synopsis line per command under a single
 * "Usage:" lead, a paragraph that depends on which program runs, then the commands, options and
 * exit statuses as indented entries. wrapped breaks a text at its spaces into lines of at most
 * kWidth columns. entry pads a name out to a fixed column and hands its description to wrapped, so
 * each description starts at the same column.
 */
#include "cli/command_help.h"

#include "cli/command_verbs.h"

namespace varnel {

namespace {

// This is the widest line of the help. A single word longer than this still stays whole, because
// wrapped only breaks between words and never before the first word after a line start.
constexpr std::size_t kWidth = 79;

// `text` in lines of at most kWidth columns, the first after `first`, the others indented as far.
std::string wrapped(std::string_view first, std::string_view text) {
    const std::string indent(first.size(), ' ');
    std::string result(first);
    std::size_t column = first.size();
    bool lineStart = true;
    while (!text.empty()) {
        const std::size_t space = text.find(' ');
        const std::string_view word = text.substr(0, space);
        text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
        // Example: at column 75, a five-letter word would need 75 + 1 + 5 = 81 > 79 columns, so it
        // starts a new line at the indent's column instead.
        if (!lineStart && column + 1 + word.size() > kWidth) {
            result += "\n" + indent;
            column = indent.size();
            lineStart = true;
        }
        if (!lineStart) {
            result += ' ';
            ++column;
        }
        result += word;
        column += word.size();
        lineStart = false;
    }
    return result + "\n";
}

// "  --check IMAGE" padded to the column where the descriptions start, or on a line of its own when longer.
std::string entry(std::string_view name, std::string_view text, std::size_t column = 24) {
    std::string head = "  " + std::string(name);
    // Example: with column 24, "  --check IMAGE" is 15 long and 15 + 2 ≤ 24, so it is padded to
    // 24. A head of 23 or more characters would leave fewer than two spaces before the text, so it
    // goes on a line of its own.
    if (head.size() + 2 > column) {
        return head + "\n" + wrapped(std::string(column, ' '), text);
    }
    head.resize(column, ' ');
    return wrapped(head, text);
}

}  // namespace

std::string helpText(std::string_view program, CommandProgram kind) {
    const bool editor = kind == CommandProgram::Editor;
    const std::string name(program);
    std::string help;
    std::string lead = "Usage: ";
    // These spaces are as wide as "Usage: ", so every later synopsis line aligns under the first
    // program name.
    const std::string more(lead.size(), ' ');
    // The editor's plain [PATH] form comes first, and lead becomes spaces so that "Usage:" appears
    // only once.
    if (editor) {
        help += lead + name + " [PATH]\n";
        lead = more;
    }
    for (const Verb& verb : verbs()) {
        std::string line = lead + name + " " + verbUsage(verb);
        // This reads formats[0] and formats[1], so a verb with a --format list needs at least two
        // values. The format moves to an indented line of its own when appending it would pass
        // kWidth.
        if (!verb.formats.empty()) {
            const std::string format =
                "[--format=" + std::string(verb.formats[0]) + "|" + std::string(verb.formats[1]) + "]";
            line += line.size() + 1 + format.size() > kWidth ? "\n" + more + "    " + format : " " + format;
        }
        help += line + "\n";
        lead = more;
    }
    help += more + name + " --help | --version\n\n";
    help += wrapped("", "Edits the dungeons of a \"The Legend of Varnel\" cartridge image (iNES).");
    if (editor) {
        help +=
            wrapped("",
                    "Without a command it starts the editor, with PATH open when one is given; the editor's "
                    "windows need a display. The commands need none.");
    } else {
        help += wrapped("",
                        "These are the editor's commands, which need no display; the editor's windows are "
                        "started by varnel-dungeon-editor.");
    }
    help += "\nCommands:\n";
    for (const Verb& verb : verbs()) {
        help += entry(verbUsage(verb), verb.help);
    }
    help += "\nOptions:\n";
    help += entry("--format=FORMAT",
                  "The form of the output: text or json for --check (text unless given), ips or bps for "
                  "--make-patch (OUT's extension unless given).");
    help += entry("-h, --help", "Shows this help.");
    help += entry("-v, --version", "Shows the version.");
    help += entry("--",
                  "Ends the options: every argument after it is an operand, even one that begins with a "
                  "dash (--check -- -lead.nes).");
    help += "\n";
    help +=
        wrapped("",
                "An output (OUT.json, OUT.ips|OUT.bps) given as - is standard output, and an input (IN.json, "
                "PATCH) given as - is standard input. An image is always a file, read and written in "
                "place; a file named - is ./-.");
    help += "\nExit status:\n";
    // Exit statuses are one digit, so their descriptions start at column 5 rather than the default
    // 24.
    constexpr std::size_t kStatusColumn = 5;
    help += entry("0",
                  editor ? "The command did its work, and --check found no error; or the editor was closed."
                         : "The command did its work, and --check found no error.",
                  kStatusColumn);
    help += entry("1", "--check found at least one error.", kStatusColumn);
    help += entry("2",
                  "A usage error, or the command could not do its work: a file that could not be read or "
                  "written, an image the editor cannot edit, a text or patch that is refused. The message on "
                  "standard error says what, if anything, was written.",
                  kStatusColumn);
    return help;
}

}  // namespace varnel
