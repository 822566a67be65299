// The level the level dialog has open and the layout the column editor shows: which the document opens,
// what their saves write (whole-file diffs on the demo image) and their histories. Then records as the
// clipboard carries them: the editor's own type first, else exactly six (or twelve) words of two
// hexadecimal digits.

#include "document/image_document.h"
#include "document/record_clipboard.h"
#include "romdata/hex_text.h"
#include "tests/document/flipped_records.h"
#include "tests/support/image_fixture.h"

#include <QMimeData>
#include <QObject>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace varnel {
namespace {

namespace fs = std::filesystem;
using test::flipped;
using test::TempDir;
using Bytes = std::vector<std::uint8_t>;
using Changes = std::map<std::size_t, std::uint8_t>;
using Lines = std::vector<std::string>;

// Connects the level and layout signals in the constructor and opens the demo image in SetUp, so
// each test sees the signals from its own calls; emitted() drains them.
class Records : public ::testing::Test {
protected:
    Records() {
        QObject::connect(&doc, &ImageDocument::levelChanged, &context, [this](int quest, int level) {
            seen.push_back("level " + std::to_string(quest) + " " + std::to_string(level));
        });
        QObject::connect(&doc, &ImageDocument::layoutChanged, &context,
                         [this](int layout) { seen.push_back("layout " + std::to_string(layout)); });
    }
    void SetUp() override { doc.open(image); }
    // The level and layout signals since the last call.
    Lines emitted() { return std::exchange(seen, {}); }

    // dir must be declared before image, since image's initializer writes the demo image into it.
    TempDir dir;
    fs::path image = test::writeDemoImage(dir);
    ImageDocument doc;
    QObject context;
    Lines seen;
};

TEST_F(Records, EachSetOpensItsOwnLevelsWhoseSavesNeverWriteTheGamesBytes) {
    const std::size_t secondQuest[] = {0x1817F, 0x181EF, 0x181B8, 0x18265, 0x1822C,
                                       0x182A8, 0x18327, 0x182E8, 0x1836A};
    for (int set = 1; set <= 4; ++set) {
        doc.chooseRoomSet(set);
        // Sets 1 and 2 belong to quest 1 and sets 3 and 4 to quest 2; odd sets offer levels 1 to 6
        // and even sets 7 to 9, so levels 0 and 10 are refused in every set.
        const int quest = set <= 2 ? 1 : 2;
        const bool laterLevels = set % 2 == 0;
        for (int level = 0; level <= 10; ++level) {
            SCOPED_TRACE(testing::Message() << "set " << set << " level " << level);
            if (laterLevels ? level < 7 || level > 9 : level < 1 || level > 6) {
                // The open level is captured so that a refused openLevel can be shown to leave it
                // unchanged.
                const std::optional<LevelId> before =
                    doc.openLevel() ? std::optional(doc.openLevel()->id) : std::nullopt;
                EXPECT_THROW(doc.openLevel(level), std::invalid_argument);
                EXPECT_EQ(doc.openLevel() ? std::optional(doc.openLevel()->id) : std::nullopt, before);
                continue;
            }
            const auto index = static_cast<std::size_t>(level - 1);
            // Quest 1 records lie 0xFC apart from 0x19435; quest 2's come from the table, for
            // example set 4 level 8 starting at 0x182E8.
            const std::size_t base = quest == 1 ? 0x19435 + 0xFC * index : secondQuest[index];
            const Bytes before = test::readFile(image);
            doc.openLevel(level);
            ASSERT_EQ(doc.openLevel()->id, (LevelId{quest, level}));
            EXPECT_EQ(doc.openLevel()->record.itemTiles[0], before[base]);
            EXPECT_EQ(doc.openLevel()->record.boss, before[base + 21]);
            EXPECT_EQ(doc.openLevel()->record.map[15], before[base + 37]);
            doc.editLevel(flipped(doc.openLevel()->record), "Everything");
            EXPECT_TRUE(doc.levelModified());
            doc.saveLevel();
            Changes expected;
            // The save covers the 38 bytes from base (map[15] sits at base + 37), but bytes 4, 5,
            // 8 and 9 within them are never written.
            for (std::size_t i = 0; i < 38; ++i) {
                if (i != 4 && i != 5 && i != 8 && i != 9) {
                    expected[base + i] = static_cast<std::uint8_t>(before[base + i] ^ 0xFF);
                }
            }
            EXPECT_EQ(test::changedBytes(before, test::readFile(image)), expected);
            EXPECT_FALSE(doc.levelModified());
        }
    }
}

TEST_F(Records, LevelEditsMergeAndUndoAcrossASaveAndClosingDropsThem) {
    doc.chooseRoomSet(4);
    doc.openLevel(8);
    const LevelRecord start = doc.openLevel()->record;
    LevelRecord edited = start;
    // Discards the signals from opening the level, so the count below covers only the edits.
    emitted();
    for (const std::uint8_t boss : {std::uint8_t{0x11}, std::uint8_t{0x12}}) {
        edited.boss = boss;
        // The same MergeKey makes the history fold both boss edits into one command.
        doc.editLevel(edited, "Boss", MergeKey::Boss);
    }
    EXPECT_EQ(doc.levelHistory().count(), 1);
    EXPECT_TRUE(doc.levelModified());
    doc.levelHistory().undo();
    EXPECT_EQ(doc.openLevel()->record, start);
    EXPECT_FALSE(doc.levelModified());
    doc.levelHistory().redo();
    doc.saveLevel();
    EXPECT_FALSE(doc.levelModified());
    doc.levelHistory().undo();
    EXPECT_TRUE(doc.levelModified());
    // Six signals: two edits, undo, redo, save and the second undo. Undoing past the save marks
    // the level modified again, because the file now holds the edited record.
    EXPECT_EQ(emitted(), Lines(6, "level 2 8"));

    doc.closeLevel();
    EXPECT_FALSE(doc.openLevel());
    EXPECT_EQ(doc.levelHistory().count(), 0);
    // Closing emits once more and empties the history.
    EXPECT_EQ(emitted(), Lines{"level 2 8"});
}

TEST_F(Records, OnlyTheCurrentLayoutIsSavedAndRoomsAreDrawnFromWhatWasSaved) {
    const Bytes untouched = test::readFile(image);
    // No layout is loaded yet, so there is nothing to save and the call returns false.
    EXPECT_FALSE(doc.saveLayout());
    doc.loadLayout(4, LayoutLoad::ShowOnly);
    EXPECT_FALSE(doc.openLayout()->current) << "layout 04 is only shown";
    doc.editLayout(flipped(doc.openLayout()->codes), "Column 1");
    EXPECT_FALSE(doc.saveLayout());
    EXPECT_EQ(test::readFile(image), untouched);

    for (const int layout : {0, 0x13, 41}) {
        SCOPED_TRACE(layout);
        const auto number = static_cast<std::uint8_t>(layout);
        // For layout 0x13 the codes start at 0x160EE + 12 × 19 = 0x161D2.
        const std::size_t base = 0x160EE + 12 * static_cast<std::size_t>(layout);
        const Bytes before = test::readFile(image);
        doc.loadLayout(layout, LayoutLoad::MakeCurrent);
        const LayoutColumns original = doc.openLayout()->codes;
        // The iterator offset is cast to a signed type before being added to begin().
        EXPECT_TRUE(std::equal(original.begin(), original.end(), before.begin() + static_cast<long>(base)));
        const LayoutColumns edited = flipped(original);
        doc.editLayout(edited, "Column 1");
        EXPECT_TRUE(doc.layoutModified());
        EXPECT_EQ(doc.layoutColumns(number), original) << "rooms show the codes the image holds";
        // Showing another layout leaves this one current, and its unsaved edit is not saved by the
        // call below.
        doc.loadLayout(5, LayoutLoad::ShowOnly);
        EXPECT_FALSE(doc.saveLayout()) << "the layout shown is not the current one";

        // Reshowing the current layout and editing it again makes the shown and current layouts
        // the same, so the save writes exactly those twelve codes.
        doc.loadLayout(layout, LayoutLoad::ShowOnly);
        doc.editLayout(edited, "Column 1");
        emitted();
        EXPECT_TRUE(doc.saveLayout());
        Changes expected;
        for (std::size_t i = 0; i < 12; ++i) {
            expected[base + i] = edited[i];
        }
        EXPECT_EQ(test::changedBytes(before, test::readFile(image)), expected);
        EXPECT_EQ(doc.layoutColumns(number), edited);
        EXPECT_FALSE(doc.layoutModified());
        EXPECT_EQ(emitted(), Lines{"layout " + std::to_string(layout)});
    }
    const LayoutColumns shown = doc.openLayout()->codes;
    // The failed load must leave layout 41 shown with its codes unchanged.
    EXPECT_THROW(doc.loadLayout(42, LayoutLoad::MakeCurrent), std::out_of_range);
    EXPECT_EQ(doc.openLayout()->shown, 41);
    EXPECT_EQ(doc.openLayout()->codes, shown);
}

// Four signals are expected: two edits, one undo and one redo; 10 is 0x0A in decimal.
TEST_F(Records, LayoutEditsMergeAndUndoAndLoadingALayoutDropsThem) {
    doc.loadLayout(0x0A, LayoutLoad::MakeCurrent);
    const LayoutColumns start = doc.openLayout()->codes;
    LayoutColumns edited = start;
    emitted();
    for (const std::uint8_t code : {std::uint8_t{0x21}, std::uint8_t{0x22}}) {
        edited[4] = code;
        doc.editLayout(edited, "Column 5", MergeKey::Stair0);  // any key: merging is the history's
    }
    EXPECT_EQ(doc.layoutHistory().count(), 1);
    EXPECT_TRUE(doc.layoutModified());
    doc.layoutHistory().undo();
    EXPECT_EQ(doc.openLayout()->codes, start);
    EXPECT_FALSE(doc.layoutModified());
    doc.layoutHistory().redo();
    EXPECT_EQ(doc.openLayout()->codes, edited);
    EXPECT_EQ(emitted(), Lines(4, "layout 10"));

    // Reloading the same layout drops the merged edit and its history but keeps the layout
    // current.
    doc.loadLayout(0x0A, LayoutLoad::ShowOnly);
    EXPECT_EQ(doc.layoutHistory().count(), 0);
    EXPECT_EQ(doc.openLayout()->codes, start) << "the unsaved edit is discarded";
    EXPECT_EQ(doc.openLayout()->current, 0x0A);
}

// Clipboard data carrying only plain text, without the editor's own type, so a reader must parse
// the text.
std::unique_ptr<QMimeData> textData(const char* text) {
    auto data = std::make_unique<QMimeData>();
    data->setText(QString::fromUtf8(text));
    return data;
}

TEST(RecordClipboard, ARoomTravelsAsItsSixBytesInTableOrderAndAsText) {
    const RoomRecord room{0xA6, 0x80, 0x86, 0xD2, 0xE3, 0x25};
    const std::unique_ptr<QMimeData> data(roomMimeData(room));
    EXPECT_EQ(data->data(kRoomMimeType), QByteArray("\xA6\x80\x86\xD2\xE3\x25"));
    EXPECT_EQ(data->text().toStdString(), "A6 80 86 D2 E3 25");
    EXPECT_EQ(roomFromMimeData(data.get()), room);
    EXPECT_EQ(roomFromMimeData(textData("A6 80 86 D2 E3 25").get()), room);
    // A room's data is not accepted as a layout.
    EXPECT_EQ(layoutFromMimeData(data.get()), std::nullopt);
}

TEST(RecordClipboard, ALayoutTravelsAsItsTwelveCodesAndAsText) {
    const LayoutColumns codes{0x00, 0x01, 0x02, 0x0F, 0x10, 0x7F, 0x80, 0x99, 0xA0, 0xC3, 0xFE, 0xFF};
    const std::unique_ptr<QMimeData> data(layoutMimeData(codes));
    EXPECT_EQ(data->data(kLayoutMimeType).size(), 12);
    EXPECT_EQ(data->text().toStdString(), "00 01 02 0F 10 7F 80 99 A0 C3 FE FF");
    EXPECT_EQ(layoutFromMimeData(data.get()), codes);
    EXPECT_EQ(layoutFromMimeData(textData("00 01 02 0F 10 7F 80 99 A0 C3 FE FF").get()), codes);
    EXPECT_EQ(roomFromMimeData(data.get()), std::nullopt);
}

TEST(RecordClipboard, TheEditorsOwnTypeComesFirstAndAWrongSizedOneFallsBackToTheText) {
    const RoomRecord own{1, 2, 3, 4, 5, 6};
    const std::unique_ptr<QMimeData> data(roomMimeData(own));
    data->setText(QStringLiteral("11 12 13 14 15 16"));
    EXPECT_EQ(roomFromMimeData(data.get()), own);

    // A five-byte payload of the editor's own type is ignored, and the text is read in its place.
    data->setData(kRoomMimeType, QByteArray("\x01\x02\x03\x04\x05", 5));
    EXPECT_EQ(roomFromMimeData(data.get()), (RoomRecord{0x11, 0x12, 0x13, 0x14, 0x15, 0x16}));
    data->setText(QStringLiteral("no room"));
    EXPECT_EQ(roomFromMimeData(data.get()), std::nullopt);
}

// Blanks mean space, tab, newline, carriage return, vertical tab and form feed; commas may also
// lead or trail. Digits may be either case, but a word must be exactly two digits, with no prefix
// or sign.
TEST(RecordClipboard, TextIsSixWordsOfTwoHexadecimalDigitsApartByBlanksOrCommas) {
    const RoomRecord room{0xA6, 0x80, 0x86, 0xD2, 0xE3, 0x25};
    const struct {
        const char* text;
        std::optional<RoomRecord> read;
    } cases[] = {
        {"A6,80,86,D2,E3,25", room},
        {"  A6, 80,\t86\nD2 ,E3  25\n", room},
        {",A6 80 86 D2 E3 25,", room},
        {"a6 80 86 d2 e3 25", room},
        {"A6 80 86 D2 E3", std::nullopt},
        {"A6 80 86 D2 E3 25 00", std::nullopt},
        {"", std::nullopt},
        {"A6 80 86 D2 E3 G5", std::nullopt},
        {"A6 80 86 D2 E3 5", std::nullopt},
        {"A6 80 86 D2 E3 025", std::nullopt},
        {"A6 80 86 D2 E3 0x25", std::nullopt},
        {"A6;80;86;D2;E3;25", std::nullopt},
        {"A6 80 86 D2 E3 +5", std::nullopt},
        {"\r\nA6\v80\f86\r\nD2 E3 25", room},
        {"A6 80 86 D2 E3\u00A025", std::nullopt},  // a no-break space is no blank
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        EXPECT_EQ(roomFromMimeData(textData(c.text).get()), c.read);
    }
    // Both a null pointer and data holding no text yield nothing.
    EXPECT_EQ(roomFromMimeData(nullptr), std::nullopt);
    EXPECT_EQ(roomFromMimeData(std::make_unique<QMimeData>().get()), std::nullopt);
}

// Pasting a clipboard of megabytes is refused at once, as any text longer than a record's could be.
TEST(RecordClipboard, TextLongerThanARecordsCouldBeIsRefused) {
    const QString room = QStringLiteral("A6 80 86 D2 E3 25");
    // Pads the room's text with spaces to exactly kMaxHexTextSize characters, the longest text
    // accepted; one more character is refused even though it is a blank.
    const QString longest = room + QString(static_cast<qsizetype>(kMaxHexTextSize) - room.size(), ' ');
    QMimeData data;
    data.setText(longest);
    EXPECT_EQ(roomFromMimeData(&data), (RoomRecord{0xA6, 0x80, 0x86, 0xD2, 0xE3, 0x25}));
    data.setText(longest + ' ');
    EXPECT_EQ(roomFromMimeData(&data), std::nullopt);
    // A megabyte of newlines before a valid record is refused by its length alone, for rooms and
    // layouts alike.
    data.setText(QString(1 << 20, '\n') + room);
    EXPECT_EQ(roomFromMimeData(&data), std::nullopt);
    data.setText(QString(1 << 20, '\n') + QStringLiteral("00 01 02 03 04 05 06 07 10 11 12 13"));
    EXPECT_EQ(layoutFromMimeData(&data), std::nullopt);
}

}  // namespace
}  // namespace varnel
