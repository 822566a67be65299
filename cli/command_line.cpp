#include "cli/command_line.h"

#include "cli/check_command.h"
#include "cli/command_context.h"
#include "cli/exchange_commands.h"
#include "cli/exit_status.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFile>
#include <QStringList>

#include <array>
#include <string>
#include <vector>

namespace varnel {

namespace {

constexpr const char* kApplicationName = "Varnel Dungeon Editor";
constexpr const char* kProgramName = "varnel-dungeon-editor";

// A command that runs without a window: an option whose value is its first operand, followed by the
// arguments its further operands name (as --export IMAGE OUT.json would be).
struct Verb {
    const char* name;
    const char* valueName;
    std::vector<const char*> moreOperands;
    const char* description;
    int (*run)(const std::vector<CommandArgument>& operands, const CommandContext& context);
};

const std::array<Verb, 3>& verbs() {
    static const std::array<Verb, 3> all = {{
        {"check",
         "IMAGE",
         {},
         "Checks the dungeons of IMAGE and prints one line per finding. Exit status: 0 when there is no "
         "error, 1 when there is at least one, 2 when IMAGE cannot be checked.",
         [](const std::vector<CommandArgument>& operands, const CommandContext& context) {
             return runCheck(operands.front(), context);
         }},
        {"export",
         "IMAGE",
         {"OUT.json"},
         "Writes the rooms, levels and layouts of IMAGE as text to OUT.json. Exit status: 0 when it was "
         "written, 2 when it could not be.",
         [](const std::vector<CommandArgument>& operands, const CommandContext& context) {
             return runExport(operands.at(0), operands.at(1), context);
         }},
        {"import",
         "IN.json",
         {"IMAGE"},
         "Checks the whole of IN.json, then writes the bytes of IMAGE that differ from it. Exit status: 0 "
         "when IMAGE holds the text, 2 when nothing was written.",
         [](const std::vector<CommandArgument>& operands, const CommandContext& context) {
             return runImport(operands.at(0), operands.at(1), context);
         }},
    }};
    return all;
}

// The options QGuiApplication and QApplication read for themselves from the same arguments: accepted
// here, so that the editor starts with them, and left out of the help.
constexpr std::array<const char*, 12> kQtValueOptions = {
    "platform",        "platformpluginpath", "platformtheme", "plugin",
    "qwindowgeometry", "qwindowicon",        "qwindowtitle",  "session",
    "display",         "geometry",           "style",         "stylesheet"};
constexpr std::array<const char*, 2> kQtFlags = {"reverse", "widgetcount"};

// The arguments both as the system gave their bytes and as text for the parser: a file name that is not
// valid text still reaches the file it names.
class Arguments {
public:
    Arguments(int argc, char** argv) {
        for (int i = 0; i < argc; ++i) {
            raw_.emplace_back(argv[i]);
            text_.append(QString::fromLocal8Bit(argv[i]));
        }
        if (raw_.empty()) {  // the parser takes the first argument for the program's name
            raw_.emplace_back(kProgramName);
            text_.append(kProgramName);
        }
    }

    const QStringList& text() const { return text_; }

    std::string program() const {
        const std::string name = std::filesystem::path(raw_.front()).filename().string();
        return name.empty() ? kProgramName : name;
    }

    // The argument the parser read as `value`, whole or after the '=' of an option.
    CommandArgument argument(const QString& value) const {
        for (std::size_t i = 1; i < raw_.size(); ++i) {
            const QString& text = text_.at(static_cast<qsizetype>(i));
            if (text == value) {
                return {raw_[i], raw_[i]};
            }
            const std::string& raw = raw_[i];
            const auto equals = raw.find('=');
            if (text.startsWith('-') && equals != std::string::npos && text.endsWith("=" + value)) {
                const std::string bytes = raw.substr(equals + 1);
                if (QString::fromLocal8Bit(bytes.c_str()) == value) {
                    return {bytes, bytes};
                }
            }
        }
        const QByteArray encoded = QFile::encodeName(value);
        return {encoded.toStdString(), encoded.toStdString()};
    }

private:
    std::vector<std::string> raw_;
    QStringList text_;
};

void addOptions(QCommandLineParser& parser) {
    parser.setApplicationDescription(
        "Edits the dungeons of a \"The Legend of Varnel\" cartridge image (iNES).\n"
        "Without a command it starts the editor, with PATH open when one is given.");
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption(QCommandLineOption({"h", "help"}, "Shows this help."));
    parser.addOption(QCommandLineOption({"v", "version"}, "Shows the version."));
    for (const Verb& verb : verbs()) {
        parser.addOption(QCommandLineOption(verb.name, verb.description, verb.valueName));
    }
    for (const char* name : kQtValueOptions) {
        QCommandLineOption option(name, "", "value");
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : kQtFlags) {
        QCommandLineOption option(name, "");
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    parser.addPositionalArgument("PATH", "The image to open in the editor.", "[PATH]");
}

int usageError(const CommandContext& context, const std::string& message) {
    context.err << context.program << ": " << message << "\nTry '" << context.program << " --help'.\n";
    return kExitTrouble;
}

}  // namespace

std::optional<int> runCommandLine(int argc, char** argv, std::ostream& out, std::ostream& err,
                                  EditorStart& start) {
    const Arguments arguments(argc, argv);
    const CommandContext context{out, err, arguments.program()};
    QCommandLineParser parser;
    addOptions(parser);
    if (!parser.parse(arguments.text())) {
        return usageError(context, parser.errorText().toStdString());
    }
    if (parser.isSet("help")) {
        QString help = parser.helpText();
        help.replace("<executable_name>", QString::fromStdString(context.program));
        out << help.toStdString();
        out.flush();
        return kExitClean;
    }
    if (parser.isSet("version")) {
        out << kApplicationName << ' ' << VARNEL_VERSION << '\n';
        out.flush();
        return kExitClean;
    }
    const QStringList positional = parser.positionalArguments();
    const Verb* chosen = nullptr;
    for (const Verb& verb : verbs()) {
        if (!parser.isSet(verb.name)) {
            continue;
        }
        if (chosen != nullptr) {
            return usageError(context, std::string("--") + chosen->name + " and --" + verb.name +
                                           " cannot be given together.");
        }
        chosen = &verb;
    }
    if (chosen == nullptr) {
        if (positional.size() > 1) {
            return usageError(context, "only one image can be opened.");
        }
        start.image.reset();
        if (!positional.isEmpty()) {
            start.image = arguments.argument(positional.front()).path;
        }
        return std::nullopt;
    }
    const QStringList values = parser.values(chosen->name);
    if (values.size() > 1) {
        return usageError(context, std::string("--") + chosen->name + " is given more than once.");
    }
    if (positional.size() != static_cast<qsizetype>(chosen->moreOperands.size())) {
        std::string usage = std::string("--") + chosen->name + " " + chosen->valueName;
        for (const char* operand : chosen->moreOperands) {
            usage += std::string(" ") + operand;
        }
        return usageError(context, std::string("--") + chosen->name + " is used as \"" + usage + "\".");
    }
    std::vector<CommandArgument> operands = {arguments.argument(values.front())};
    for (const QString& value : positional) {
        operands.push_back(arguments.argument(value));
    }
    return chosen->run(operands, context);
}

}  // namespace varnel
