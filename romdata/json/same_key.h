#pragma once

#include <string_view>

namespace varnel {

// Whether two keys of the text form are the same. Keys are short: comparing them here costs less than a call
// to memcmp.
constexpr bool sameKey(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace varnel
