/*
 * Turns a check's findings into one JSON document for scripts. findingsJson writes a header of
 * counts from countFindings, then one line per finding. Every text value goes through jsonString,
 * which runs it through image_messages::displayPath and then escapes quotes and backslashes.
 * Fields that a finding lacks are written as null by orNull.
 */
#include "cli/findings_json.h"

#include "romdata/codecs.h"
#include "romdata/image_messages.h"
#include "romdata/level_record.h"
#include "romdata/room_set_cache.h"

namespace varnel {

namespace {

// Both arguments are always evaluated, so callers guard each dereference with their own ternary
// and pass an empty string when the field is absent.
std::string orNull(bool present, const std::string& json) {
    return present ? json : "null";
}

}  // namespace

std::string jsonString(std::string_view text) {
    // Every byte that is not UTF-8, or a control character, becomes the text "\xFF": then what is left is
    // text, and every control character is one displayPath has escaped.
    const std::string clean = image_messages::displayPath(std::string(text));
    std::string json = "\"";
    for (const char c : clean) {
        // Only quote and backslash need escaping here. A backslash that displayPath wrote is
        // doubled too, so its "\xFF" reaches the JSON as "\\xFF" and decodes back to the four
        // characters.
        if (c == '"' || c == '\\') {
            json += '\\';
        }
        json += c;
    }
    return json + "\"";
}

std::string findingsJson(std::string_view image, std::span<const DungeonFinding> findings) {
    const FindingCounts counts = countFindings(findings);
    std::string json = "{\n  \"image\": " + jsonString(image) +
                       ",\n  \"errors\": " + std::to_string(counts.errors) +
                       ",\n  \"warnings\": " + std::to_string(counts.warnings) +
                       ",\n  \"notes\": " + std::to_string(counts.notes) + ",\n  \"findings\": [";
    for (std::size_t i = 0; i < findings.size(); ++i) {
        const DungeonFinding& f = findings[i];
        json += i == 0 ? "\n" : ",\n";
        json += "    {\"severity\": " + jsonString(severityName(f.severity));
        json += ", \"code\": " + jsonString(ruleCode(f.rule));
        json += ", \"roomSet\": " + std::to_string(f.set);
        json += ", \"roomSetName\": " + jsonString(roomSetCaption(f.set));
        json += ", \"quest\": " + std::to_string(questOfRoomSet(f.set));
        // Level and levelName both test f.level, so either both are null or both are filled.
        json += ", \"level\": " + orNull(f.level.has_value(), f.level ? std::to_string(f.level->level) : "");
        json += ", \"levelName\": " +
                orNull(f.level.has_value(),
                       f.level ? jsonString(levelTitle(f.level->quest, f.level->level)) : "");
        json += ", \"room\": " + orNull(f.room.has_value(), f.room ? jsonString(byteToHex(*f.room)) : "");
        json += ", \"side\": " + orNull(f.side.has_value(), f.side ? jsonString(sideName(*f.side)) : "");
        json += ", \"sentence\": " + jsonString(f.sentence) + "}";
    }
    // With no findings the array closes on the same line ("findings": []); otherwise the closing
    // bracket gets its own indented line.
    json += findings.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return json;
}

}  // namespace varnel
