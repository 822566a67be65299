// --make-patch and --apply-patch as a CI job meets them, through the real programs: the patch made turns the
// original into the image byte for byte, applying changes exactly the patched bytes, and every refusal of
// "Export Patch..." and "Apply Patch..." leaves every file as it was.

#include "romdata/level_record.h"
#include "tests/cli/program_run.h"
#include "tests/support/image_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace varnel {
namespace {

namespace fs = std::filesystem;
using test::contains;
using test::Program;
using test::ProgramResult;
using test::ProgramRun;
using test::TempDir;
using Bytes = std::vector<std::uint8_t>;

// The demo image with a boss moved, a door changed and a layout column changed: the edits a patch carries.
struct Images {
    // The demo image as written, before any edit.
    fs::path original;
    // The same image with each byte in `edits` changed, written as a file of its own.
    fs::path edited;
    Bytes originalBytes;
    Bytes editedBytes;
    // Maps each changed offset to its new byte. Tests compare it with test::changedBytes to show
    // that a patch changed those bytes and no others.
    std::map<std::size_t, std::uint8_t> edits;
};

// Each of the four bytes is XORed with 0x21, which always changes it; for example, 0x40 becomes
// 0x61. The "changed 4 bytes" the apply test expects is one byte per offset.
Images writeImages(const TempDir& dir) {
    Images images;
    images.original = test::writeDemoImage(dir, "original.nes");
    images.originalBytes = test::readFile(images.original);
    images.editedBytes = images.originalBytes;
    for (const std::size_t offset : {levelRecordBase(1, 3) + kBossOffset, std::size_t{0x18731},
                                     std::size_t{0x18732}, std::size_t{0x160EE + 5}}) {
        // at() throws if the demo image is shorter than an offset, so a wrong offset fails loudly
        // instead of writing out of bounds.
        images.edits[offset] = static_cast<std::uint8_t>(images.originalBytes.at(offset) ^ 0x21);
        images.editedBytes.at(offset) = images.edits[offset];
    }
    images.edited = dir / "edited.nes";
    test::writeFile(images.edited, images.editedBytes);
    return images;
}

// Turns bytes into a string, so a patch can be checked with starts_with and compared with captured
// standard output.
std::string asText(const Bytes& bytes) {
    return {bytes.begin(), bytes.end()};
}

// Every test in this suite runs once for each program named in the instantiation at the end of the
// file.
class PatchCommands : public testing::TestWithParam<Program> {
protected:
    // `how` is taken by value and only its arguments are replaced, so a caller can set standard
    // input or other fields and pass the arguments separately.
    ProgramResult run(std::vector<std::string> arguments, ProgramRun how = {}) const {
        how.arguments = std::move(arguments);
        return test::runProgram(GetParam().path, how);
    }
    // Each error message must begin with this name and ": ".
    std::string name() const { return GetParam().name; }
};

// The format is chosen from the output file's extension. "EDITS.BPS" checks that an upper-case
// extension still gives a BPS patch.
TEST_P(PatchCommands, APatchMadeTurnsTheOriginalIntoTheImageByteForByte) {
    const struct {
        const char* out;
        const char* magic;
        const char* format;
    } cases[] = {{"edits.ips", "PATCH", "IPS"}, {"edits.bps", "BPS1", "BPS"}, {"EDITS.BPS", "BPS1", "BPS"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.out);
        const TempDir dir;
        const Images images = writeImages(dir);
        const fs::path patch = dir / c.out;
        const ProgramResult made =
            run({"--make-patch", images.original.string(), images.edited.string(), patch.string()});
        ASSERT_EQ(made.status, 0) << made.err;
        // A successful --make-patch prints nothing on either stream.
        EXPECT_EQ(made.out + made.err, "");
        // "PATCH" starts an IPS file and "BPS1" starts a BPS file, so this shows which format was
        // written.
        EXPECT_TRUE(asText(test::readFile(patch)).starts_with(c.magic));
        EXPECT_EQ(test::readFile(images.original), images.originalBytes) << "both images are only read";
        EXPECT_EQ(test::readFile(images.edited), images.editedBytes);

        // The patch is applied to a fresh copy, so the original stays available for the
        // comparisons after this.
        const fs::path copy = dir / "copy.nes";
        test::writeFile(copy, images.originalBytes);
        const ProgramResult applied = run({"--apply-patch", patch.string(), copy.string()});
        ASSERT_EQ(applied.status, 0) << applied.err;
        EXPECT_EQ(applied.out, std::string("The ") + c.format + " patch " + patch.string() +
                                   " changed 4 bytes of " + copy.string() + ".\n");
        // The copy must differ from the original at exactly the four edited offsets, with the
        // edited values.
        EXPECT_EQ(test::changedBytes(images.originalBytes, test::readFile(copy)), images.edits);

        // Applied again, an IPS patch finds its bytes in place; a BPS patch knows its source by its CRC32.
        const ProgramResult again = run({"--apply-patch", patch.string(), copy.string()});
        // IPS records only write fixed bytes, so a second apply finds them already there and
        // writes nothing. A BPS patch checks its source, and the copy is now the edited image, so
        // the second apply is refused with status 2.
        if (std::string(c.format) == "IPS") {
            EXPECT_EQ(again.status, 0) << again.err;
            EXPECT_EQ(again.out, copy.string() + " already holds what " + patch.string() +
                                     " puts there. Nothing was written.\n");
        } else {
            EXPECT_EQ(again.status, 2);
            EXPECT_TRUE(contains(again.err, "the patch was made for another image")) << again.err;
        }
        // In both cases the copy stays the edited image.
        EXPECT_EQ(test::readFile(copy), images.editedBytes);
    }
}

// A patch written by hand from the IPS format's description: one record of two bytes at 0x18720.
TEST_P(PatchCommands, AHandWrittenPatchChangesExactlyItsBytes) {
    const TempDir dir;
    const fs::path image = test::writeDemoImage(dir, "demo.nes");
    const Bytes before = test::readFile(image);
    // XORing with 0x5A and with 0xA5 ensures each new byte differs from the byte it replaces.
    const auto a = static_cast<std::uint8_t>(before.at(0x18720) ^ 0x5A);
    const auto b = static_cast<std::uint8_t>(before.at(0x18721) ^ 0xA5);
    // IPS layout: "PATCH", a 3-byte big-endian offset (0x01 0x87 0x20 is 0x018720), a 2-byte
    // big-endian length (0x0002), that many data bytes, then "EOF".
    const Bytes patch = {'P', 'A', 'T', 'C', 'H', 0x01, 0x87, 0x20, 0x00, 0x02, a, b, 'E', 'O', 'F'};
    const fs::path file = dir / "hand.ips";
    test::writeFile(file, patch);
    const ProgramResult r = run({"--apply-patch", file.string(), image.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    // Only the record's two offsets may change, to exactly the record's bytes.
    EXPECT_EQ(test::changedBytes(before, test::readFile(image)),
              (std::map<std::size_t, std::uint8_t>{{0x18720, a}, {0x18721, b}}));
}

TEST_P(PatchCommands, TheStandardStreamsCarryThePatchBothWays) {
    const TempDir dir;
    const Images images = writeImages(dir);
    const fs::path file = dir / "edits.bps";
    // The patch written to a file is the reference that the stdout copy must match.
    ASSERT_EQ(run({"--make-patch", images.original.string(), images.edited.string(), file.string()}).status,
              0);
    const ProgramResult piped =
        run({"--make-patch", images.original.string(), images.edited.string(), "-", "--format=bps"});
    ASSERT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.out, asText(test::readFile(file)));
    // "-" means standard output here, never a file of that name.
    EXPECT_FALSE(fs::exists(dir / "-"));

    ProgramRun fed;
    // The patch made above is fed back on standard input, and "-" as the patch path reads it. The
    // message then names "standard input" instead of a path.
    fed.input = piped.out;
    const ProgramResult applied = run({"--apply-patch", "-", images.original.string()}, fed);
    ASSERT_EQ(applied.status, 0) << applied.err;
    EXPECT_EQ(applied.out,
              "The BPS patch standard input changed 4 bytes of " + images.original.string() + ".\n");
    // The original itself was patched here, so it must now equal the edited image.
    EXPECT_EQ(test::readFile(images.original), images.editedBytes);
}

// Each refusal of "Export Patch...": status 2, the reason naming the file, no patch written, both images as
// they were.
TEST_P(PatchCommands, MakingAPatchIsRefusedAsTheExportRefusesIt) {
    const TempDir dir;
    const Images images = writeImages(dir);
    const std::string original = images.original.string();
    const std::string edited = images.edited.string();
    // A symlink to the original under a patch name: writing the patch through it would overwrite
    // the original.
    fs::create_symlink(images.original, dir / "link.ips");
    // A valid image under an .ips name: a patch must not replace it just because its name fits.
    const fs::path third = test::writeDemoImage(dir, "third.ips");
    const Bytes thirdBytes = test::readFile(third);
    const fs::path notImage = dir / "notes.nes";
    // As long as the image but all 'x', so only its content can make it "not an iNES image".
    test::writeFile(notImage, Bytes(images.originalBytes.size(), 'x'));
    const fs::path shorter = dir / "shorter.nes";
    test::writeFile(shorter, Bytes(images.originalBytes.begin(), images.originalBytes.end() - 16));
    Bytes trainer = images.editedBytes;
    // Bit 0x04 of header byte 6 is the iNES trainer flag.
    trainer[6] |= 0x04;
    const fs::path withTrainer = dir / "trainer.nes";
    test::writeFile(withTrainer, trainer);
    // No case may create this file; this is checked after every case.
    const std::string out = (dir / "out.ips").string();

    const struct {
        const char* what;
        std::vector<std::string> arguments;
        std::string told;
    } cases[] = {
        {"over the image",
         {original, edited, edited},
         "The patch cannot be written over " + edited + ": that is one of the two images it is made from."},
        {"over the original",
         {original, edited, original},
         "The patch cannot be written over " + original + ": that is one of the two images it is made from."},
        {"over a link to the original",
         {original, edited, (dir / "link.ips").string()},
         "that is one of the two images it is made from"},
        {"over another image", {original, edited, third.string()}, "it holds an iNES image"},
        {"no format", {original, edited, (dir / "out.patch").string()}, "names no patch format"},
        {"formats that disagree",
         {original, edited, out, "--format=bps"},
         "names an IPS patch, but --format asks for bps"},
        {"standard output without a format",
         {original, edited, "-"},
         "--make-patch writes to standard output only with --format=ips or --format=bps."},
        {"an original that is no image", {notImage.string(), edited, out}, "is not an iNES image"},
        {"images of two lengths", {shorter.string(), edited, out}, "they differ in length"},
        {"nothing to patch", {original, original, out}, "there is no change to put in a patch"},
        {"an image with a trainer", {original, withTrainer.string(), out}, "holds a 512-byte trainer"},
        {"an original with a trainer", {withTrainer.string(), original, out}, "holds a 512-byte trainer"},
        {"a missing original", {(dir / "missing.nes").string(), edited, out}, "does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gives only the three paths and options; the command is put in front here.
        std::vector<std::string> arguments = {"--make-patch"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const ProgramResult r = run(arguments);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        // Whichever program is under test, its error begins with its own name.
        EXPECT_TRUE(r.err.starts_with(name() + ": ")) << r.err;
        EXPECT_TRUE(contains(r.err, c.told)) << r.err;
        // Every file a case could touch is checked after every case: no output written, all three
        // images unchanged, and the link still a link, not replaced by a regular file.
        EXPECT_FALSE(fs::exists(out));
        EXPECT_FALSE(fs::exists(dir / "out.patch"));
        EXPECT_EQ(test::readFile(images.original), images.originalBytes);
        EXPECT_EQ(test::readFile(images.edited), images.editedBytes);
        EXPECT_EQ(test::readFile(third), thirdBytes);
        EXPECT_TRUE(fs::is_symlink(dir / "link.ips"));
    }
}

// Each refusal of "Apply Patch...": the whole patch is checked before the first byte is written.
TEST_P(PatchCommands, ApplyingAPatchIsRefusedAsTheApplyRefusesIt) {
    const TempDir dir;
    const fs::path image = test::writeDemoImage(dir, "demo.nes");
    const Bytes before = test::readFile(image);
    // Writes `bytes` under `name` in the temporary folder and returns the path as the command line
    // takes it.
    const auto patchFile = [&](const char* name, const Bytes& bytes) {
        test::writeFile(dir / name, bytes);
        return (dir / name).string();
    };
    // A good record before the faulty one, so that a partial write would show.
    const std::string truncated = patchFile(
        "truncated.ips",
        {'P', 'A', 'T', 'C', 'H', 0x01, 0x87, 0x20, 0x00, 0x01, 0x77, 0x01, 0x87, 0x30, 0x00, 0x05, 0x01});
    // The second record writes 'X' at offset 0, over the first byte of the iNES header magic, so
    // the patched image is no longer an iNES image.
    const std::string headless =
        patchFile("headless.ips", {'P',  'A',  'T',  'C',  'H',  0x01, 0x87, 0x20, 0x00, 0x01,
                                   0x77, 0x00, 0x00, 0x00, 0x00, 0x01, 'X',  'E',  'O',  'F'});
    // A single record at offset 6 sets the trainer flag in header byte 6 and keeps its other bits.
    const std::string trainer =
        patchFile("trainer.ips", {'P', 'A', 'T', 'C', 'H', 0x00, 0x00, 0x06, 0x00, 0x01,
                                  static_cast<std::uint8_t>(before[6] | 0x04), 'E', 'O', 'F'});
    // The second record is at 0xFFFFF0 (16,777,200), which this case expects to lie past the end
    // of the demo image.
    const std::string beyond =
        patchFile("beyond.ips", {'P',  'A',  'T',  'C',  'H',  0x01, 0x87, 0x20, 0x00, 0x01,
                                 0x77, 0xFF, 0xFF, 0xF0, 0x00, 0x01, 0x01, 'E',  'O',  'F'});
    // Five bytes of text, which start neither an IPS patch nor a BPS patch.
    const std::string text = patchFile("notes.txt", {'h', 'e', 'l', 'l', 'o'});
    const fs::path notImage = dir / "notes.nes";
    test::writeFile(notImage, Bytes(before.size(), 'x'));

    const struct {
        const char* what;
        std::string patch;
        fs::path image;
        std::string told;
    } cases[] = {
        {"a truncated patch", truncated, image, "the patch is truncated"},
        {"a patch that removes the header", headless, image, "the patched image is not an iNES image"},
        {"a patch that adds a trainer", trainer, image, "the patched image holds a 512-byte trainer"},
        {"a record beyond the image", beyond, image, "Cannot apply " + beyond + " to " + image.string()},
        {"no patch at all", text, image, "it is neither an IPS patch"},
        {"the image as its own patch", image.string(), image, "it is neither an IPS patch"},
        {"a missing patch", (dir / "missing.ips").string(), image, "does not exist"},
        {"an image that is no image", truncated, notImage, "is not an iNES image"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ProgramResult r = run({"--apply-patch", c.patch, c.image.string()});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(r.err.starts_with(name() + ": ")) << r.err;
        EXPECT_TRUE(contains(r.err, c.told)) << r.err;
        // Every case except the first three puts a good record before the faulty part, so any
        // partial write would show here as a changed demo image.
        EXPECT_EQ(test::readFile(image), before);
    }
}

// Runs the suite against both programs, naming each instance by its program.
INSTANTIATE_TEST_SUITE_P(BothPrograms, PatchCommands,
                         testing::Values(test::kEditorProgram, test::kCommandsProgram),
                         [](const auto& tested) { return test::programTestName(tested.param); });

}  // namespace
}  // namespace varnel
