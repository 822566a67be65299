/*
 * Parses command-line words against a table of OptionSpec. Each word is an operand, "--", or an
 * option after "-" or "--" whose name is looked up among all names of all specs. An option is
 * recorded under its spec's first name, so aliases are queried by one name. A value follows "=" or
 * comes from the next word. Only the first error is kept, and unknown names are gathered and
 * reported together at the end, and only when nothing else failed.
 */
#include "cli/argument_parser.h"

#include "romdata/image_messages.h"

#include <algorithm>

namespace varnel {

namespace {

const OptionSpec* findOption(std::span<const OptionSpec> options, std::string_view name) {
    for (const OptionSpec& option : options) {
        // Names are compared exactly, and the first spec holding the name wins.
        if (std::find(option.names.begin(), option.names.end(), name) != option.names.end()) {
            return &option;
        }
    }
    return nullptr;
}

// An option's name or an argument in a message: a name is whatever bytes were typed.
std::string shown(std::string_view text) {
    return image_messages::displayPath(std::string(text));
}

}  // namespace

bool ParsedArguments::isSet(std::string_view name) const {
    return !found(name).empty();
}

// Returns every occurrence of the canonical name in command-line order, as pointers into `options`
// that stay valid while `options` is unchanged.
std::vector<const FoundOption*> ParsedArguments::found(std::string_view name) const {
    std::vector<const FoundOption*> all;
    for (const FoundOption& option : options) {
        if (option.name == name) {
            all.push_back(&option);
        }
    }
    return all;
}

ParsedArguments parseArguments(std::span<char* const> arguments, std::span<const OptionSpec> options) {
    ParsedArguments parsed;
    std::vector<std::string> unknown;
    bool onlyOperands = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // A lone "-", any word after "--" and any word not starting with '-' are operands.
        if (onlyOperands || argument.size() < 2 || argument[0] != '-') {
            parsed.positional.emplace_back(argument);
            continue;
        }
        if (argument == "--") {
            onlyOperands = true;
            continue;
        }
        // One or two dashes work alike. For example, "--out=a.bps" gives the word "out=a.bps" and
        // the name "out", and "-o" gives "o".
        const std::string_view word = argument.substr(argument.starts_with("--") ? 2 : 1);
        const std::size_t equals = word.find('=');
        const std::string_view name = word.substr(0, equals);
        const OptionSpec* option = findOption(options, name);
        if (option == nullptr) {
            unknown.push_back(shown(name));
            continue;
        }
        FoundOption found{option->names.front(), std::nullopt};
        if (!option->takesValue) {
            // A value given to an option without one is an error, yet the option is still recorded
            // below.
            if (equals != std::string_view::npos && parsed.error.empty()) {
                parsed.error =
                    "Unexpected value after '" + shown(argument.substr(0, argument.find('='))) + "'.";
            }
        } else if (equals != std::string_view::npos) {
            found.value = std::string(word.substr(equals + 1));
        } else if (i + 1 == arguments.size()) {
            if (parsed.error.empty()) {
                parsed.error = "Missing value after '" + shown(argument) + "'.";
            }
        } else if (!(option->operandMayFollowDoubleDash && std::string_view(arguments[i + 1]) == "--")) {
            // Otherwise the next word is taken as the value even when it starts with '-'. For
            // example, "-o -x" makes "-x" the value.
            found.value = std::string(arguments[++i]);
        }
        parsed.options.push_back(std::move(found));
    }
    // One unknown name gives "Unknown option 'x'."; two give "Unknown options: x, y."
    if (parsed.error.empty() && unknown.size() == 1) {
        parsed.error = "Unknown option '" + unknown.front() + "'.";
    } else if (parsed.error.empty() && unknown.size() > 1) {
        parsed.error = "Unknown options: ";
        for (std::size_t i = 0; i < unknown.size(); ++i) {
            parsed.error += (i > 0 ? ", " : "") + unknown[i];
        }
        parsed.error += ".";
    }
    return parsed;
}

}  // namespace varnel
