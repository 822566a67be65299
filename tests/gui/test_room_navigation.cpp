/*
 * Drives the room editor's navigation through its real widgets (the four direction buttons, the
 * jump box with its Go button, and Enter) and checks, after each move, that the screen shows the
 * expected room of set 1. The press and jump helpers act as a user does, with simulated clicks and
 * keys. showsRoom checks the room number, the caption, the jump box text, the controls against the
 * document's cached room, and the grid colours, all in one assertion. Each test opens a room with
 * openRoom first, and most end by requiring that the fixture's messages list stayed empty.
 */
#include "tests/gui/room_editor_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>
#include <optional>

namespace varnel::test {
namespace {

class RoomNavigationTest : public RoomEditorTest {
protected:
    void press(const char* button) {
        auto* target = inEditor<QPushButton>(button);
        // A corner hides the buttons that would leave the grid, so a click is sent only to a
        // button the user could see; ASSERT_TRUE in this void helper returns from the helper, not
        // from the test.
        ASSERT_TRUE(target->isVisible()) << button;
        QTest::mouseClick(target, Qt::LeftButton);
    }

    void jump(const QString& text) {
        auto* box = inEditor<QLineEdit>("RoomNoText");
        // The box is emptied before typing, and each character is then typed one at a time, so the
        // text goes through the box's own limits such as its maximum length of two.
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
        QTest::mouseClick(inEditor<QPushButton>("JumpButton"), Qt::LeftButton);
    }

    // The room on screen is `room` of set 1, as the cache holds it, marked green on the grid with every
    // other cell blue. The jump box shows its number, or `typed` where the user's text stays.
    ::testing::AssertionResult showsRoom(int room, std::optional<QString> typed = std::nullopt) {
        // The room number is checked first, so a wrong room is reported as such rather than as a
        // wrong caption.
        if (shownRoomNumber() != room) {
            return ::testing::AssertionFailure() << "room on screen " << shownRoomNumber();
        }
        // Both the caption and the jump box use byteToHex's two-digit form, so a typed "5" is
        // expected back in that form after the jump, not as it was typed.
        const QString number = QString::fromStdString(byteToHex(static_cast<std::uint8_t>(room)));
        if (caption(editor()) != "Room Editor: 1st Quest, Dungeon 1-6, Room " + number ||
            inEditor<QLineEdit>("RoomNoText")->text() != typed.value_or(number)) {
            return ::testing::AssertionFailure()
                   << "caption or number: " << caption(editor()).toStdString() << " / "
                   << inEditor<QLineEdit>("RoomNoText")->text().toStdString();
        }
        // This compares against the document's cached record, not the image file, so edits that a
        // move should have dropped show up here as a mismatch.
        if (auto shown = controlsShow(doc().roomSet().room(static_cast<std::int16_t>(room))); !shown) {
            return shown << "(the windows do not show the cached room)";
        }
        // All 128 cells are checked, and only the room's own cell may be green.
        for (std::int16_t cell = 0; cell < 128; ++cell) {
            const QColor expected = cell == room ? kCellGreen : kCellBlue;
            if (grid().cell(cell)->color() != expected) {
                return ::testing::AssertionFailure() << "cell " << cell << " has the wrong colour";
            }
        }
        return ::testing::AssertionSuccess();
    }
};

TEST_F(RoomNavigationTest, DirectionButtonsMoveToTheNeighbours) {
    // From 0x0F, at the east end of the top row, the steps make a closed square: south adds 0x10
    // to reach 0x1F, west subtracts 1 to reach 0x1E, north gives 0x0E, and east returns to 0x0F.
    openRoom(1, 0x0F);
    const std::pair<const char*, int> steps[] = {
        {"South_Button", 0x1F}, {"West_Button", 0x1E}, {"North_Button", 0x0E}, {"East_Button", 0x0F}};
    for (const auto& [button, room] : steps) {
        SCOPED_TRACE(button);
        press(button);
        EXPECT_TRUE(showsRoom(room));
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
}

// Round the edge of the grid: each corner hides the two buttons that would leave it, and no step wraps.
TEST_F(RoomNavigationTest, WalkingTheEdgeOfTheGridNeverLeavesIt) {
    openRoom(1, 0x00);
    struct Leg {
        const char* button;
        int steps;
        int corner;
        const char* hidden[2];
    };
    // Starting at 0x00, the legs go round the grid clockwise: 15 steps east to 0x0F, 7 south to
    // 0x7F, 15 west to 0x70 and 7 north back to 0x00. Each leg is one less than the grid's width
    // or height, and press requires the button to be visible on every step.
    const Leg legs[] = {
        {"East_Button", 15, 0x0F, {"North_Button", "East_Button"}},
        {"South_Button", 7, 0x7F, {"South_Button", "East_Button"}},
        {"West_Button", 15, 0x70, {"South_Button", "West_Button"}},
        {"North_Button", 7, 0x00, {"North_Button", "West_Button"}},
    };
    for (const Leg& leg : legs) {
        SCOPED_TRACE(leg.button);
        for (int i = 0; i < leg.steps; ++i) {
            press(leg.button);
        }
        EXPECT_TRUE(showsRoom(leg.corner));
        for (const char* name : {"North_Button", "South_Button", "West_Button", "East_Button"}) {
            // The names are compared as std::string, because comparing two const char* would
            // compare their addresses.
            const bool hidden = name == std::string(leg.hidden[0]) || name == std::string(leg.hidden[1]);
            // A button that would leave the corner must be both hidden and disabled, and every
            // other button both visible and enabled.
            EXPECT_EQ(inEditor(name)->isVisible(), !hidden) << name;
            EXPECT_EQ(inEditor(name)->isEnabled(), !hidden) << name;
        }
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
}

TEST_F(RoomNavigationTest, JumpLoadsTheTypedRoom) {
    openRoom(1, 0x33);
    // The cases cover lower-case hex, a single digit, a leading zero and room 0, and each jump
    // starts from the room the one before it loaded.
    const std::pair<const char*, int> good[] = {
        {"7f", 0x7F}, {"5", 0x05}, {"0A", 0x0A}, {"40", 0x40}, {"00", 0}};
    for (const auto& [text, room] : good) {
        SCOPED_TRACE(text);
        jump(text);
        EXPECT_TRUE(showsRoom(room));
    }
    // Enter in the box jumps as "Go" does.
    auto* box = inEditor<QLineEdit>("RoomNoText");
    box->selectAll();
    QTest::keyClicks(box, "21");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_TRUE(showsRoom(0x21));
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    // The limit of two characters is why no longer text is tried through jump.
    EXPECT_EQ(box->maxLength(), 2);
}

TEST_F(RoomNavigationTest, JumpToANumberOffTheGridIsRefusedAndTheRoomStays) {
    openRoom(1, 0x33);
    // Each text is refused: 0x80 and 0xFF lie past 0x7F, "G1" is not hex, and the empty, space-led
    // and signed texts are not a plain hex number. messages is cleared each time, so each attempt
    // must give exactly one message.
    for (const char* text : {"80", "G1", "", "FF", " 1", "-1"}) {
        SCOPED_TRACE(text);
        messages.clear();
        jump(text);
        EXPECT_EQ(messages, QStringList{"Not a valid room number"});
        // The refused text stays in the box, so showsRoom compares the box with the typed text,
        // not with "33".
        EXPECT_TRUE(showsRoom(0x33, QString(text))) << "the text stays as typed";
    }
}

// Moving never saves and never asks: every move, and a jump to the room on screen, shows the room as the
// cache holds it, and the image stays as it was.
TEST_F(RoomNavigationTest, MovingDiscardsUnsavedEdits) {
    // The image's bytes are read first to prove at the end that moving wrote nothing.
    const std::vector<std::uint8_t> before = readFile(image);
    openRoom(1, 0x33);
    const RoomRecord loaded = doc().roomSet().room(0x33);
    // The lambda makes three kinds of unsaved change: the next enemy through its list, shutters on
    // all four sides through editRoom, and the next layout number through changeRoomLayout. Its
    // ASSERT_FALSE only confirms that the screen no longer matches the cached record.
    const auto edit = [&] {
        auto* enemies = inProperties<QComboBox>("Monster_Combo");
        enemies->setCurrentIndex((enemies->currentIndex() + 1) % 128);
        RoomFields fields = shownRoom();
        for (const Side side : kSides) {
            fields.setDoor(side, DoorType::Shutters);
        }
        doc().editRoom(encodeRoomRecord(fields), "doors");
        doc().changeRoomLayout(static_cast<std::uint8_t>(((loaded.roomLayout & 0x3F) + 1) % 42));
        ASSERT_FALSE(controlsShow(loaded));
    };
    edit();
    // East and then West comes back to 0x33, so the room must come back as cached, not as edited.
    press("East_Button");
    press("West_Button");
    EXPECT_TRUE(showsRoom(0x33));
    edit();
    // A jump to the room already on screen reloads it from the cache as well.
    jump("33");
    EXPECT_TRUE(showsRoom(0x33));
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    EXPECT_TRUE(changedBytes(before, readFile(image)).empty());
}

TEST_F(RoomNavigationTest, MoveWhoseRoomCannotBeShownIsReportedAndTheRoomStays) {
    openRoom(1, 0x33);
    // With the image file deleted, the next move cannot show its room. The one message must name
    // the file's path, and the editor stays on 0x33.
    std::filesystem::remove(image);
    press("East_Button");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QString::fromStdString(image.string()))) << messages[0].toStdString();
    EXPECT_TRUE(showsRoom(0x33));
}

}  // namespace
}  // namespace varnel::test
