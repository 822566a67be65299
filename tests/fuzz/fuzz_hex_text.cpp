// The clipboard's hexadecimal text of a record, on any text: it reads exactly what a plain reading of the
// accepted forms reads, never more than the limit, and a record's own text reads back as the record.

#include "romdata/codecs.h"
#include "romdata/hex_text.h"
#include "tests/fuzz/fuzzing.h"

#include <cctype>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using varnel::fuzz::require;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The accepted forms written out the simple way: split at blanks and commas, then words of two digits.
std::optional<Bytes> plainReading(std::string_view text, std::size_t count) {
    if (text.size() > varnel::kMaxHexTextSize) {
        return std::nullopt;
    }
    std::vector<std::string> words(1);
    for (const char c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (c == ',' || (code < 0x80 && std::isspace(code) != 0)) {
            if (!words.back().empty()) {
                words.emplace_back();
            }
        } else {
            words.back() += c;
        }
    }
    if (words.back().empty()) {
        words.pop_back();
    }
    if (words.size() != count) {
        return std::nullopt;
    }
    Bytes bytes;
    for (const std::string& word : words) {
        const auto digit = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
        if (word.size() != 2 || !digit(word[0]) || !digit(word[1])) {
            return std::nullopt;
        }
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(word, nullptr, 16)));
    }
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    varnel::fuzz::FuzzInput in(data, size);
    const std::size_t count = in.byte() % 14;  // rooms have 6 bytes, layouts 12
    const auto rest = in.rest();
    const std::string_view text(reinterpret_cast<const char*>(rest.data()), rest.size());

    const auto read = varnel::parseHexBytes(text, count);
    require(read == plainReading(text, count), "the text reads as its plain reading does");
    require(!read || text.size() <= varnel::kMaxHexTextSize, "no text longer than the limit is read");
    if (read) {
        std::string own;
        for (const std::uint8_t b : *read) {
            own += varnel::byteToHex(b) + " ";
        }
        require(varnel::parseHexBytes(own, count) == read, "the record's own text reads back as the record");
    }
    return 0;
}
