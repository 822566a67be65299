#include "tests/gui/room_editor_fixture.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>

#include <optional>

namespace varnel::test {
namespace {

// What the dialog looked like when it opened.
struct Opened {
    QString option;  // the selected option, empty for none
    bool soundEnabled = false;
    bool soundChecked = false;
};

// A click on an option or check box where it takes one: on its mark, not in the empty space after its
// caption.
void press(QAbstractButton* button) {
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

class DoorDialogTest : public RoomEditorTest {
protected:
    static Opened look(QWidget* dialog) {
        Opened seen;
        for (const char* name : {"D_O", "DW", "DF", "DB", "DL", "DS"}) {
            if (dialog->findChild<QRadioButton*>(name)->isChecked()) {
                seen.option = name;
            }
        }
        auto* sound = dialog->findChild<QCheckBox*>("SoundCheck");
        seen.soundEnabled = sound->isEnabled();
        seen.soundChecked = sound->isChecked();
        return seen;
    }

    // Clicks a picture of the room editor; in the dialog that opens, clicks `option` (if any), sets "Play
    // Sound" (if given) and presses "OK". Returns how the dialog opened, or nothing if none opened.
    std::optional<Opened> clickDoor(const char* picture, const char* option = nullptr,
                                    std::optional<bool> sound = std::nullopt) {
        std::optional<Opened> seen;
        whenModal([&](QWidget* modal) {
            if (modal != &doors()) {
                return;
            }
            seen = look(modal);
            focusedOnOpening =
                modal->focusWidget() != nullptr ? modal->focusWidget()->objectName() : QString();
            if (option != nullptr) {
                press(modal->findChild<QRadioButton*>(option));
            }
            auto* check = modal->findChild<QCheckBox*>("SoundCheck");
            if (sound && check->isChecked() != *sound) {
                press(check);
            }
            QTest::mouseClick(modal->findChild<QPushButton*>("okButton"), Qt::LeftButton);
        });
        QWidget* target = inEditor(picture);
        clickRoomAt(target->geometry().center());
        QApplication::processEvents();
        return seen;
    }

    QString focusedOnOpening;  // the control the keys started on when the dialog last opened
};

TEST_F(DoorDialogTest, DialogHasItsOptionsAndNoCloseButton) {
    DoorDialog& dialog = doors();
    EXPECT_EQ(dialog.windowTitle(), "Select Door");
    EXPECT_EQ(dialog.size(), QSize(308, 202));
    EXPECT_TRUE(dialog.isModal());
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowSystemMenuHint));
    const std::tuple<const char*, const char*, QPoint> controls[] = {
        {"D_O", "Opened Door", {32, 24}},
        {"DW", "Wall", {32, 64}},
        {"DF", "Fake Wall", {32, 104}},
        {"DB", "Bombable", {176, 24}},
        {"DL", "Locked", {176, 64}},
        {"DS", "Shutters", {176, 104}},
        {"SoundCheck", "Play Sound", {40, 152}},
        {"okButton", "OK", {184, 152}},
    };
    for (const auto& [name, caption, at] : controls) {
        auto* control = dialog.findChild<QAbstractButton*>(name);
        ASSERT_NE(control, nullptr) << name;
        EXPECT_EQ(control->text(), caption);
        EXPECT_EQ(control->pos(), at) << name;
        EXPECT_EQ(spokenName(control), caption);
    }
    EXPECT_EQ(dialog.findChild<QPushButton*>("okButton")->size(), QSize(57, 25));
}

// Each case opens its own room; the picture clicked, how the dialog opened, what the user chose, and the
// slot value and the side's pictures afterwards.
TEST_F(DoorDialogTest, ClickedSidePresetsTheDialogAndOkKeepsTheChoice) {
    struct Case {
        RoomRecord bytes;
        const char* picture;
        Opened opened;
        const char* choose;
        std::optional<bool> sound;
        int slot;
        std::uint8_t value;
        QStringList shown;
    };
    const Case cases[] = {
        // Door type 6 is shown as locked and becomes type 5 once confirmed, on every side.
        {{0xC4, 0x24, 0, 5, 0, 0}, "DN_L", {"DL", false, false}, nullptr, {}, 0, 0xA0, {"DN_L"}},
        {{0x18, 0x24, 0, 5, 0, 0}, "DS_L", {"DL", false, false}, nullptr, {}, 1, 0x14, {"DN_O", "DS_L"}},
        {{0x24, 0x38, 0, 5, 0, 0}, "DE_L", {"DL", false, false}, nullptr, {}, 2, 0x14, {"DE_L"}},
        {{0x24, 0xC4, 0, 5, 0, 0}, "DW_L", {"DL", false, false}, nullptr, {}, 3, 0xA0, {"DW_L"}},
        // North fake wall with sound, made silent.
        {{0x44, 0x24, 0, 5, 0, 0}, "DN_SE", {"DF", true, true}, nullptr, false, 0, 0x60, {"DN_SE"}},
        // South fake wall with sound (0x09: type 2, outer colour 1), kept; then one without.
        {{0x29, 0x24, 0, 5, 0, 0}, "DS_SE", {"DF", true, true}, nullptr, {}, 1, 0x08, {"DS_SE"}},
        {{0x2E, 0x24, 0, 5, 0, 0}, "DS_SE", {"DF", true, false}, nullptr, {}, 1, 0x0C, {"DS_SE"}},
        // East fake walls: the sound is the user's to change.
        {{0x24, 0x2A, 0, 5, 0, 0}, "DE_SE", {"DF", true, true}, nullptr, false, 2, 0x0C, {"DE_SE"}},
        {{0x24, 0x2C, 0, 5, 0, 0}, "DE_SE", {"DF", true, false}, nullptr, true, 2, 0x08, {"DE_SE"}},
        // West silent fake wall made loud.
        {{0x24, 0x64, 0, 5, 0, 0}, "DW_SE", {"DF", true, false}, nullptr, true, 3, 0x40, {"DW_SE"}},
        // A plain wall opens the dialog on "Wall"; "Bombable" shows the bombable door.
        {{0x24, 0x24, 0, 5, 0, 0}, "N_Wall", {"DW", false, false}, "DB", {}, 0, 0x80, {"DN_B"}},
        // A door turned into a wall shows no picture on that side.
        {{0x24, 0x00, 0, 5, 0, 0}, "DE_O", {"D_O", false, false}, "DW", {}, 2, 0x04, {"DW_O"}},
        {{0x30, 0x24, 0, 5, 0, 0}, "DS_B", {"DB", false, false}, "D_O", {}, 1, 0x00, {"DS_O"}},
        {{0x24, 0xA4, 0, 5, 0, 0}, "DW_L", {"DL", false, false}, "DS", {}, 3, 0xE0, {"DW_SH"}},
        {{0x24, 0x24, 0, 5, 0, 0}, "W_Wall", {"DW", false, false}, "DF", false, 3, 0x60, {"DW_SE"}},
        {{0x24, 0x24, 0, 5, 0, 0}, "S_Wall", {"DW", false, false}, "DF", true, 1, 0x08, {"DS_SE"}},
    };
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        patchRoom(1, 0x40 + i, cases[i].bytes);
    }
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(std::to_string(i) + ": " + c.picture);
        openRoom(1, 0x40 + i);
        const std::uint8_t others[] = {door(0), door(1), door(2), door(3)};
        const std::optional<Opened> opened = clickDoor(c.picture, c.choose, c.sound);
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->option, c.opened.option);
        EXPECT_EQ(opened->soundEnabled, c.opened.soundEnabled);
        EXPECT_EQ(opened->soundChecked, c.opened.soundChecked);
        EXPECT_EQ(focusedOnOpening, c.opened.option) << "the keys start on the side's door as it is";
        EXPECT_FALSE(doors().isVisible());
        for (int slot = 0; slot < 4; ++slot) {
            EXPECT_EQ(door(static_cast<std::int16_t>(slot)), slot == c.slot ? c.value : others[slot])
                << "slot " << slot;
        }
        EXPECT_EQ(visibleDoors(), c.shown);
    }
}

// "Play Sound" opens as the side's door stands now, so "OK" without a change keeps a sound chosen earlier.
TEST_F(DoorDialogTest, FakeWallOpensWithTheSoundItHasNow) {
    patchRoom(1, 0x40, {0x24, 0x24, 0, 5, 0, 0});
    openRoom(1, 0x40);
    clickDoor("S_Wall", "DF", true);
    ASSERT_EQ(door(1), 0x08);
    const std::optional<Opened> again = clickDoor("DS_SE");
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->soundChecked);
    EXPECT_EQ(door(1), 0x08);

    doc().changeRoomLayout(0x07);  // a new layout keeps the doors and their sounds
    const std::optional<Opened> afterLayout = clickDoor("DS_SE");
    ASSERT_TRUE(afterLayout);
    EXPECT_TRUE(afterLayout->soundChecked);
    EXPECT_EQ(door(1), 0x08);
}

// From the keyboard alone: Tab to a wall, Space opens the dialog on "Wall" with the focus there, Down moves
// to "Fake Wall" and chooses it, Enter confirms.
TEST_F(DoorDialogTest, TheKeysChooseFromTheDoorTheSideHas) {
    patchRoom(1, 0x40, {0x24, 0x24, 0, 5, 0, 0});
    openRoom(1, 0x40);
    frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame()));
    QTest::mouseClick(inEditor("RoomNoText"), Qt::LeftButton);
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    ASSERT_EQ(QApplication::focusWidget(), inEditor("N_Wall"));
    QString first;
    QString afterDown;
    whenModal([&](QWidget* modal) {
        // Only "OK" leaves the dialog: it is pressed whatever the checks found.
        auto* ok = doors().findChild<QPushButton*>("okButton");
        const auto name = [](const QWidget* w) { return w != nullptr ? w->objectName() : QString("<none>"); };
        EXPECT_EQ(modal, &doors());
        if (!QTest::qWaitFor([&] { return modal->isActiveWindow(); })) {
            ADD_FAILURE() << "the dialog never became the active window";
            ok->click();
            return;
        }
        first = name(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        afterDown = name(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        if (doors().isVisible()) {
            ADD_FAILURE() << "Enter left the dialog open";
            ok->click();
        }
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(first, "DW");
    EXPECT_EQ(afterDown, "DF");
    EXPECT_FALSE(doors().isVisible());
    EXPECT_EQ(door(0), 0x60) << "a silent fake wall: \"Play Sound\" starts clear";
    EXPECT_EQ(visibleDoors(), QStringList({"DN_SE"}));
}

TEST_F(DoorDialogTest, WallUnderADoorPictureDoesNothing) {
    patchRoom(1, 0x40, {0x84, 0x24, 0, 5, 0, 0});  // north bombable
    openRoom(1, 0x40);
    bool opened = false;
    whenModal([&](QWidget* modal) { opened = modal != nullptr; });
    QTest::mouseClick(inEditor("N_Wall"), Qt::LeftButton, {}, QPoint(20, 20));
    QApplication::processEvents();
    EXPECT_FALSE(opened);
    EXPECT_EQ(visibleDoors(), QStringList({"DN_B"}));
}

// Neither Escape nor the window frame leaves the dialog: a side is never left drawn as a wall while its value
// says door.
TEST_F(DoorDialogTest, OnlyOkLeavesTheDialog) {
    patchRoom(1, 0x40, {0xA4, 0x24, 0, 5, 0, 0});  // north locked
    openRoom(1, 0x40);
    bool stayed = false;
    whenModal([&](QWidget* modal) {
        ASSERT_EQ(modal, &doors());
        QTest::keyClick(modal, Qt::Key_Escape);
        modal->close();
        stayed = modal->isVisible();
        EXPECT_TRUE(inEditor("DN_L")->isHidden()) << "the clicked picture is hidden while the dialog is open";
        QTest::mouseClick(modal->findChild<QPushButton*>("okButton"), Qt::LeftButton);
    });
    clickRoomAt(inEditor("DN_L")->geometry().center());
    EXPECT_TRUE(stayed);
    EXPECT_FALSE(doors().isVisible());
    EXPECT_EQ(visibleDoors(), QStringList({"DN_L"}));
    EXPECT_EQ(door(0), 0xA0);
}

TEST_F(DoorDialogTest, PlaySoundBelongsToTheFakeWall) {
    patchRoom(1, 0x40, {0xA4, 0x24, 0, 5, 0, 0});  // north locked
    openRoom(1, 0x40);
    const std::uint8_t before = door(0);
    std::optional<bool> shownChecked;
    whenModal([&](QWidget* modal) {
        auto* sound = modal->findChild<QCheckBox*>("SoundCheck");
        const auto click = [&](const char* name) { press(modal->findChild<QRadioButton*>(name)); };
        click("DF");
        EXPECT_TRUE(sound->isEnabled());
        press(sound);
        EXPECT_TRUE(sound->isChecked());
        click("DB");
        EXPECT_FALSE(sound->isEnabled());
        EXPECT_TRUE(sound->isChecked()) << "its state waits for the fake wall";
        click("DF");
        EXPECT_TRUE(sound->isEnabled());
        click("D_O");
        EXPECT_TRUE(sound->isEnabled()) << "\"Opened Door\" only selects itself";
        EXPECT_TRUE(modal->findChild<QRadioButton*>("D_O")->isChecked());
        EXPECT_FALSE(modal->findChild<QRadioButton*>("DF")->isChecked());
        shownChecked = sound->isChecked();
        QTest::mouseClick(modal->findChild<QPushButton*>("okButton"), Qt::LeftButton);
    });
    clickRoomAt(inEditor("DN_L")->geometry().center());
    ASSERT_TRUE(shownChecked);
    EXPECT_EQ(before, 0xA0);
    EXPECT_EQ(door(0), 0x00) << "the option chosen last, the opened door, is the side's";
}

// The two halves of a passage are edited separately, and an unsaved change goes with the room.
TEST_F(DoorDialogTest, DoorChangeStaysWithItsRoomUntilTheRoomIsShownAgain) {
    openRoom(1, 0x23);
    const std::uint8_t eastBefore = door(2);
    clickDoor("E_Wall", "DB");
    clickDoor(visibleDoors().filter("DE_").value(0, "E_Wall").toUtf8().constData(), "DS");
    EXPECT_EQ(door(2), 0x1C);

    openRoom(1, 0x24);
    EXPECT_EQ(door(3), highDoorValue(decodeRoomRecord(roomOnDisk(1, 0x24)).doors->west));
    openRoom(1, 0x23);
    EXPECT_EQ(door(2), eastBefore);
}

}  // namespace
}  // namespace varnel::test
