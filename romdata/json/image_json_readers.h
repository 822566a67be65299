#pragma once

#include "romdata/image_data.h"

#include <optional>
#include <string_view>

// The two readings of a text that imageDataFromJson (image_json.h) chooses between, for the tests that hold
// them to each other: whatever the quick one takes, the exact one takes the same.
namespace varnel::image_json {

// simdjson's: the data, or nothing for a text it refuses, without saying why.
std::optional<ImageData> readQuickly(std::string_view text);

// nlohmann's parser's: the data, or an ImageJsonError that says where and why.
ImageData readExactly(std::string_view text);

}  // namespace varnel::image_json
