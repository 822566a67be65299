#pragma once

#include "romdata/check/dungeon_check.h"

#include <span>
#include <string>
#include <string_view>

namespace varnel {

// The findings of the check of `image` as one JSON document, for scripts and CI:
// {"image": ..., "errors": 1, "warnings": 0, "notes": 0, "findings": [{"severity": "error", "code":
// "boss-unreachable", "roomSet": 1, "roomSetName": ..., "quest": 1, "level": 4, "levelName": ..., "room":
// "13", "side": null, "sentence": ...}]}. Every finding has every field; one that does not apply is null.
std::string findingsJson(std::string_view image, std::span<const DungeonFinding> findings);

// `text` as a JSON string, quotes included. Bytes that are not UTF-8 are replaced, so the document stays
// JSON.
std::string jsonString(std::string_view text);

}  // namespace varnel
