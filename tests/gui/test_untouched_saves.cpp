// Opening a record and saving it without touching anything leaves the image byte for byte as it was, for
// every room, room set, level and layout, on images whose bytes are random behind a valid header: they hold
// what real images hold and the demo image does not (exits above 7F, item stashes whose second exit differs,
// special codes without a name, layout numbers that name no layout).

#include "tests/gui/editor_fixture.h"

#include "columns/column_editor.h"
#include "levels/level_dialog.h"
#include "roomeditor/room_editor.h"
#include "widgets/room_cell.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <random>

namespace varnel::test {
namespace {

using UntouchedSaveTest = EditorTest;

// Random bytes, long enough for every place the editor reads and writes, behind "NES" 0x1A and no trainer.
std::vector<std::uint8_t> randomImage(unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::uint8_t> bytes(0x20010);
    for (std::uint8_t& byte : bytes) {
        byte = static_cast<std::uint8_t>(random());
    }
    bytes[0] = 'N';
    bytes[1] = 'E';
    bytes[2] = 'S';
    bytes[3] = 0x1A;
    bytes[6] &= static_cast<std::uint8_t>(~0x04U);
    return bytes;
}

// How many rooms of the image are tunnels or item stashes with an exit byte above 7F: the property only
// means something if the random images hold such rooms.
int specialRoomsWithHighExits(const std::vector<std::uint8_t>& bytes) {
    int count = 0;
    for (int set = 1; set <= 4; ++set) {
        for (int room = 0; room < 128; ++room) {
            const std::uint8_t layout = bytes.at(roomByteOffset(set, 3, room)) & 0x3F;
            const bool special = layout == 0x3E || layout == 0x3F;
            if (special && (bytes.at(roomByteOffset(set, 0, room)) > 0x7F ||
                            bytes.at(roomByteOffset(set, 1, room)) > 0x7F)) {
                ++count;
            }
        }
    }
    return count;
}

TEST_F(UntouchedSaveTest, EveryRecordOpenedAndSavedLeavesARandomImageAsItWas) {
    static const char* const kSetItems[] = {"D1_1", "D1_2", "D2_1", "D2_2"};
    for (const unsigned seed : {1U, 22U, 333U}) {
        SCOPED_TRACE(seed);
        const std::filesystem::path image = dir / ("random" + std::to_string(seed) + ".nes");
        const std::vector<std::uint8_t> bytes = randomImage(seed);
        ASSERT_GE(specialRoomsWithHighExits(bytes), 4);
        writeFile(image, bytes);
        messages.clear();
        openRom(image);
        ASSERT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();

        int roomSaves = 0;
        int levelSaves = 0;
        for (int set = 1; set <= 4; ++set) {
            action(kSetItems[set - 1])->trigger();
            for (std::int16_t room = 0; room < 128; ++room) {
                QTest::mouseDClick(grid().cell(room), Qt::LeftButton);
                ASSERT_EQ(doc().openRoom()->room, room);
                action("Save_Cur_Menu")->trigger();
                ++roomSaves;
            }
            action("Save_Menu")->trigger();
            for (int level = 1; level <= 9; ++level) {
                if (!frame().levelItem(level)->isEnabled()) {
                    continue;
                }
                whenModal([](QWidget* dialog) {
                    QTest::mouseClick(dialog->findChild<QPushButton*>("okButton"), Qt::LeftButton);
                });
                frame().levelItem(level)->trigger();
                ++levelSaves;
            }
        }
        ASSERT_EQ(levelSaves, 18);

        action("Column_Editor_Menu")->trigger();
        ColumnEditor& columns = app.window<ColumnEditor>();
        auto* number = columns.findChild<QLineEdit*>("RoomNumber");
        for (int layout = 0; layout < 42; ++layout) {
            number->setText(QString("%1").arg(layout, 2, 16, QChar('0')).toUpper());
            QTest::mouseClick(columns.findChild<QPushButton*>("goButton"), Qt::LeftButton);
            QTest::mouseClick(columns.findChild<QPushButton*>("saveButton"), Qt::LeftButton);
        }
        QTest::mouseClick(columns.findChild<QPushButton*>("QuitButton"), Qt::LeftButton);

        EXPECT_EQ(messages.count(kRoomSaved), roomSaves) << messages.join("|").toStdString();
        EXPECT_EQ(messages.count(kRoomSetSaved), 4);
        EXPECT_EQ(messages.count(kLevelSaved), levelSaves);
        EXPECT_EQ(messages.count(kLayoutSaved), 42);
        EXPECT_EQ(messages.size(), roomSaves + 4 + levelSaves + 42);
        EXPECT_TRUE(changedBytes(bytes, readFile(image)).empty());
    }
}

}  // namespace
}  // namespace varnel::test
