#pragma once

#include "romdata/codecs.h"
#include "romdata/layout_table.h"

namespace varnel {

// The state the windows share: the layout reader's buffer and flag, and the last byte split. The application
// owns one; each test makes its own.
struct Constants {
    LayoutReader layouts;
    ByteSplitter split;
};

}  // namespace varnel
