// Export refuses, with a message naming the file at fault, the pairs of images it cannot make a patch of.

#include "romdata/image_access.h"
#include "romdata/patches/ips_patch.h"
#include "romdata/patches/patch_files.h"
#include "tests/support/image_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace varnel {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using PatchBytes = std::vector<std::uint8_t>;

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// namesOriginal chooses which of the two paths error.path() must equal: the unmodified image, or
// else the edited one.
struct ExportRefusal {
    const char* name;
    PatchFormat format;
    // Makes the pair: the modified image at `image`, the unmodified one at `original`.
    std::function<void(const TempDir& dir, const fs::path& image, const fs::path& original)> arrange;
    bool namesOriginal;  // the refusal is about the unmodified image, or else about the open one
    std::vector<const char*> says;
};

// The original is a copy of the image's bytes with one change applied, so the two files differ
// only where `change` acts.
void writeEdited(const fs::path& image, const fs::path& original,
                 const std::function<void(PatchBytes&)>& change) {
    PatchBytes bytes = test::readFile(image);
    change(bytes);
    test::writeFile(original, bytes);
}

const ExportRefusal kExportRefusals[] = {
    {"an original that is not an iNES image",
     PatchFormat::Bps,
     [](const TempDir&, const fs::path& image, const fs::path& original) {
         // The fourth byte is the last one of the iNES signature, so changing it is enough for the
         // original to stop being an iNES image.
         writeEdited(image, original, [](PatchBytes& b) { b[3] = 0x1B; });
     },
     true,
     {"is not an iNES image", "Choose the unmodified image"}},
    {"an original shorter than a header",
     PatchFormat::Ips,
     [](const TempDir&, const fs::path&, const fs::path& original) {
         // Only the four signature bytes are written, too short for a whole header.
         test::writeFile(original, {'N', 'E', 'S', 0x1A});
     },
     true,
     {"is not an iNES image"}},
    {"an original one byte longer",
     PatchFormat::Ips,
     [](const TempDir&, const fs::path& image, const fs::path& original) {
         // Appending one byte makes the original 131089 bytes against the image's 131088. The
         // message must name both lengths.
         writeEdited(image, original, [](PatchBytes& b) { b.push_back(0); });
     },
     true,
     {"has 131088 bytes and the unmodified image", "has 131089", "they differ in length"}},
    {"an original one byte shorter",
     PatchFormat::Bps,
     [](const TempDir&, const fs::path& image, const fs::path& original) {
         writeEdited(image, original, [](PatchBytes& b) { b.pop_back(); });
     },
     true,
     {"they differ in length"}},
    {"the same image twice",
     PatchFormat::Ips,
     [](const TempDir&, const fs::path& image, const fs::path& original) { fs::copy_file(image, original); },
     false,
     {"holds the same bytes as", "there is no change to put in a patch"}},
    {"an original that does not exist",
     PatchFormat::Ips,
     [](const TempDir&, const fs::path&, const fs::path&) {},
     true,
     {"does not exist"}},
    {"an IPS patch of an image beyond 16 MiB",
     PatchFormat::Ips,
     [](const TempDir&, const fs::path& image, const fs::path& original) {
         // Both files are given kIpsMaxImageSize + 1 = 16777217 bytes. The original is written
         // before the last byte changes, so the only difference lies just beyond the first 16 MiB.
         PatchBytes bytes = test::readFile(image);
         bytes.resize(kIpsMaxImageSize + 1);
         test::writeFile(original, bytes);
         bytes.back() = 1;
         test::writeFile(image, bytes);
     },
     false,
     {"Cannot make an IPS patch of", "only the first 16 MiB", "has 16777217 bytes",
      "Export a BPS patch instead"}},
};

// Each case gets a fresh directory. The original path exists only if arrange writes it, which is
// how the "does not exist" case is made.
TEST(PatchFiles, ExportRefusesWhatItCannotMakeAPatchOf) {
    for (const ExportRefusal& r : kExportRefusals) {
        SCOPED_TRACE(r.name);
        TempDir dir;
        const fs::path image = test::writeDemoImage(dir, "edited.nes");
        const fs::path original = dir / "original.nes";
        r.arrange(dir, image, original);
        try {
            exportPatch(image, original, r.format);
            ADD_FAILURE() << "made a patch";
        } catch (const ImageError& error) {
            const std::string message = error.what();
            // The path the error carries must be the file at fault, and that path must also appear
            // in the message text.
            EXPECT_EQ(error.path(), r.namesOriginal ? original : image);
            EXPECT_TRUE(contains(message, error.path().string())) << message;
            for (const char* part : r.says) {
                EXPECT_TRUE(contains(message, part)) << message;
            }
        }
    }
}

}  // namespace
}  // namespace varnel
