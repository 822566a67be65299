// How messages show a file name: a name that holds a terminal's control characters must reach the terminal as
// text, and still say exactly which bytes it holds.

#include "romdata/image_messages.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

TEST(DisplayPath, ControlCharactersAreShownAsTheirBytes) {
    const struct {
        std::string path;
        std::string shown;
    } cases[] = {
        {"/tmp/\x1B[2Jclear.nes", "/tmp/\\x1B[2Jclear.nes"},
        {"/tmp/bell\x07.nes", "/tmp/bell\\x07.nes"},
        {"/tmp/two\nlines\r.nes", "/tmp/two\\x0Alines\\x0D.nes"},
        {"/tmp/tab\t.nes", "/tmp/tab\\x09.nes"},
        {"/tmp/del\x7F.nes", "/tmp/del\\x7F.nes"},
        {std::string("/tmp/nul\0.nes", 13), "/tmp/nul\\x00.nes"},
        {"/tmp/csi\xC2\x9B"
         "2J.nes",
         "/tmp/csi\\xC2\\x9B2J.nes"},                        // C1, as UTF-8: a terminal's CSI
        {"/tmp/nbsp\xC2\xA0.nes", "/tmp/nbsp\xC2\xA0.nes"},  // the first character after C1 is text
        {"/tmp/\xFF\x1B.nes", "/tmp/\\xFF\\x1B.nes"},        // not UTF-8, then a control
        {"/tmp/caf\xC3\xA9 ~!.nes", "/tmp/caf\xC3\xA9 ~!.nes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(image_messages::displayPath(c.path), c.shown);
    }
}

}  // namespace
}  // namespace varnel
