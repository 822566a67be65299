/*
 * Tests of the layout dialog, reached by clicking a room editor's column or full-room picture.
 * Each test patches a room's record in the image file, opens that room, and lets inLayoutDialog
 * click the named widget and run the lambda on the dialog that opens. Inside, number, mode and
 * buttons read the dialog's box, chosen option and button captions, and showsLayout compares the
 * preview boxes with a layout. Afterwards shownLayout and shownRoom read what the editor holds,
 * and messages holds every message the program showed.
 */
#include "tests/gui/layout_dialog_fixture.h"

#include "columns/column_editor.h"
#include "romdata/layout_table.h"

#include <QComboBox>

#include <filesystem>

namespace varnel::test {
namespace {

// The refusal text, compared with messages whenever a typed number is turned down.
const QString kRefused = QString::fromUtf8(kNotAValidRoomNumber);

TEST_F(LayoutDialogTest, ColumnClickOpensNormalModeOnTheRoomsLayout) {
    // One opening per case: the layout byte given to the room, the column clicked, and the
    // expected state of the "<<", ">>" and "Preview" buttons, with a dash for each one that is not
    // offered.
    struct Case {
        std::uint8_t layout;
        const char* column;
        QString buttons;
    };
    // Layouts 00, 12 and 29 are the first, a middle and the last of the range 00 - 29, so each end
    // greys out a different step button.
    const Case cases[] = {
        {0x00, "Column(0)", "- >> Preview"},
        {0x12, "Column(11)", "<< >> Preview"},
        {0x29, "Column(5)", "<< - Preview"},
    };
    // All three rooms 0x20 to 0x22 are patched before any of them is opened, so every opening
    // reads a patched byte.
    for (int i = 0; i < 3; ++i) {
        patchLayout(1, 0x20 + i, cases[i].layout);
    }
    for (int i = 0; i < 3; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.layout);
        openRoom(1, 0x20 + i);
        EXPECT_TRUE(inLayoutDialog(c.column, [&](LayoutDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Select Room...");
            EXPECT_TRUE(dialog.isModal());
            // The box shows the layout as two hex digits: layout 0x12 gives "12", not "18".
            EXPECT_EQ(number(dialog), QString::fromStdString(byteToHex(c.layout)));
            // openingLayout is the number the dialog opened on, which refused numbers fall back
            // to.
            EXPECT_EQ(dialog.openingLayout(), number(dialog));
            EXPECT_EQ(mode(dialog), "NormalOption");
            EXPECT_EQ(buttons(dialog), c.buttons);
            EXPECT_FALSE(in(dialog, "FullPic")->isVisible());
            EXPECT_TRUE(showsLayout(dialog, "Picture", c.layout));
            press(dialog, "Cancel_Button");
        }));
        // Cancel leaves the room on the layout it already had.
        EXPECT_EQ(shownLayout(), c.layout);
    }
    // The joined messages are printed if the test fails, so any stray message can be seen.
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
}

TEST_F(LayoutDialogTest, StepsWalkTheLayoutsWithinTheirRange) {
    patchLayout(1, 0x20, 0x00);
    openRoom(1, 0x20);
    inLayoutDialog("Column(3)", [&](LayoutDialog& dialog) {
        press(dialog, "NextRoom");
        EXPECT_EQ(number(dialog), "01");
        EXPECT_EQ(buttons(dialog), "<< >> Preview");
        EXPECT_TRUE(showsLayout(dialog, "Picture", 1));
        // ASSERT inside the loop ends the lambda at the first wrong number. For example, layout 10
        // must read "0A".
        for (int layout = 2; layout <= 0x29; ++layout) {
            press(dialog, "NextRoom");
            ASSERT_EQ(number(dialog), QString::fromStdString(byteToHex(static_cast<std::uint8_t>(layout))));
        }
        // At 0x29, the last layout, ">>" is no longer offered.
        EXPECT_EQ(buttons(dialog), "<< - Preview");
        EXPECT_TRUE(showsLayout(dialog, "Picture", 0x29));
        press(dialog, "PreviousRoom");
        EXPECT_EQ(number(dialog), "28");
        EXPECT_EQ(buttons(dialog), "<< >> Preview");
        EXPECT_TRUE(showsLayout(dialog, "Picture", 0x28));

        // The buttons follow the number as it is typed, so neither steps off the ends.
        typeNumber(dialog, "00");
        EXPECT_EQ(buttons(dialog), "- >> Preview");
        typeNumber(dialog, "29");
        EXPECT_EQ(buttons(dialog), "<< - Preview");
        press(dialog, "PreviousRoom");
        EXPECT_EQ(number(dialog), "28");
        press(dialog, "Cancel_Button");
    });
    // Stepping and typing without "Select" leave the room on layout 00.
    EXPECT_EQ(shownLayout(), 0x00);
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
}

// "Preview", "<<", ">>" and "Select" check the number first: a text that is no layout number is refused, the
// box shows the opening number again and has the focus, the preview keeps what it showed and nothing steps.
TEST_F(LayoutDialogTest, RefusedNumbersGiveBackTheOpeningNumber) {
    patchLayout(1, 0x20, 0x07);
    openRoom(1, 0x20);
    // Every button that checks the number is tried with every bad text, 32 openings in all.
    for (const char* button : {"goButton", "PreviousRoom", "NextRoom", "okButton"}) {
        // Upper-case hex only and exactly two digits: "2A", "3E" and "FF" lie above 29, and the
        // other texts have a lower-case letter, a non-hex character, one digit, a leading space or
        // no text.
        for (const char* text : {"2A", "0a", "ZZ", "5", " 5", "", "3E", "FF"}) {
            SCOPED_TRACE(std::string(button) + " " + text);
            // Each case expects exactly one refusal, so earlier cases' messages are dropped first.
            messages.clear();
            inLayoutDialog("Column(0)", [&](LayoutDialog& dialog) {
                press(dialog, "NextRoom");  // the preview shows layout 08
                typeNumber(dialog, text);
                // A button may be disabled for some texts, for example the empty one. Such cases
                // are not checked; they only cancel.
                if (!in<QPushButton>(dialog, button)->isEnabled()) {
                    press(dialog, "Cancel_Button");
                    return;
                }
                press(dialog, button);
                EXPECT_EQ(messages, QStringList{kRefused});
                // The box goes back to 07, the number it opened on, not to the 08 shown in the
                // preview.
                EXPECT_EQ(number(dialog), "07");
                EXPECT_EQ(buttons(dialog), "<< >> Preview");
                EXPECT_TRUE(showsLayout(dialog, "Picture", 0x08));
                EXPECT_TRUE(dialog.isVisible());
                EXPECT_EQ(QApplication::focusWidget(), in(dialog, "RoomNumber"));
                press(dialog, "Cancel_Button");
            });
            // Cancelling after a refusal leaves the room on 07.
            EXPECT_EQ(shownLayout(), 0x07);
        }
    }
}

TEST_F(LayoutDialogTest, SelectHandsTheLayoutToTheRoomEditor) {
    patchLayout(1, 0x20, 0x07);
    openRoom(1, 0x20);
    const QStringList doorsBefore = visibleDoors();
    const RoomFields before = shownRoom();
    inLayoutDialog("Column(2)", [&](LayoutDialog& dialog) {
        typeNumber(dialog, "1B");  // no preview first
        press(dialog, "okButton");
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_EQ(shownLayout(), 0x1B);
    EXPECT_TRUE(showsLayout(editor(), "Column", 0x1B));
    // Changing the layout keeps the room's doors.
    EXPECT_EQ(visibleDoors(), doorsBefore);
    // Every other field of the room stays as it was; only the layout number changes.
    RoomFields expected = before;
    expected.layoutNumber = 0x1B;
    EXPECT_EQ(shownRoom(), expected);

    // The dialog opens on the new layout next time.
    inLayoutDialog("Column(2)", [&](LayoutDialog& dialog) {
        EXPECT_EQ(number(dialog), "1B");
        press(dialog, "Cancel_Button");
    });
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
}

TEST_F(LayoutDialogTest, TunnelAndItemStashShowTheirPictureAndAreSelectedWhateverTheNumber) {
    struct Case {
        const char* option;
        std::uint8_t layout;
        const char* picture;
    };
    for (const Case& c : {Case{"TunnelOption", kTunnelLayout, "TunnelPic"},
                          Case{"ItemStashOption", kItemStashLayout, "ItemStashPic"}}) {
        SCOPED_TRACE(c.option);
        patchLayout(1, 0x20, 0x07);
        // From the second case on a document is already open, so the action D1_1 is triggered
        // before the room is opened again.
        if (doc().isOpen()) {
            action("D1_1")->trigger();
        }
        openRoom(1, 0x20);
        inLayoutDialog("Column(0)", [&](LayoutDialog& dialog) {
            press(dialog, c.option);
            EXPECT_EQ(mode(dialog), c.option);
            EXPECT_EQ(buttons(dialog), "- - -");
            auto* full = in<QLabel>(dialog, "FullPic");
            EXPECT_TRUE(full->isVisible());
            // The same cache key shows that the dialog's picture is the same pixmap the editor
            // shows for this special room.
            EXPECT_EQ(full->pixmap().cacheKey(), inEditor<QLabel>(c.picture)->pixmap().cacheKey());
            // A point 5,5 inside Picture6 is mapped to global coordinates and back into the
            // dialog. The widget found there must be FullPic, so the full-room picture lies above
            // the column boxes.
            EXPECT_EQ(dialog.childAt(dialog.mapFromGlobal(in(dialog, "Picture6")->mapToGlobal(QPoint(5, 5)))),
                      full)
                << "the full-room picture covers the columns";

            // Back to "Normal": the picture goes, the buttons and the preview come back.
            press(dialog, "NormalOption");
            EXPECT_FALSE(full->isVisible());
            EXPECT_EQ(buttons(dialog), "<< >> Preview");
            EXPECT_TRUE(showsLayout(dialog, "Picture", 0x07));

            press(dialog, c.option);
            // In a special mode the typed text is not checked: "ZZ" is accepted with no message,
            // and the layout becomes the mode's own number.
            typeNumber(dialog, "ZZ");
            press(dialog, "okButton");
            EXPECT_FALSE(dialog.isVisible());
        });
        EXPECT_EQ(shownLayout(), c.layout);
        // The editor now shows the special room's picture in place of its columns.
        EXPECT_TRUE(inEditor(c.picture)->isVisible());
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
}

TEST_F(LayoutDialogTest, FullRoomPictureOpensTheDialogInItsMode) {
    struct Case {
        demo::DemoRoom room;
        const char* picture;
        const char* option;
    };
    for (const Case& c : {Case{demo::kTunnelRoom, "TunnelPic", "TunnelOption"},
                          Case{demo::kItemStashRoom, "ItemStashPic", "ItemStashOption"}}) {
        SCOPED_TRACE(c.option);
        // An opening from the columns of another room first, so that nothing of it may linger.
        openRoom(1, 0x12);
        inLayoutDialog("Column(0)", [&](LayoutDialog& dialog) {
            press(dialog, "NextRoom");
            press(dialog, "Cancel_Button");
        });
        openRoom(c.room);
        const RoomFields before = shownRoom();
        EXPECT_TRUE(inLayoutDialog(c.picture, [&](LayoutDialog& dialog) {
            // A room opened as tunnel or item stash has had no columns since it was opened, so the
            // dialog offers "00".
            EXPECT_EQ(number(dialog), "00");
            EXPECT_EQ(mode(dialog), c.option);
            EXPECT_EQ(buttons(dialog), "- - -");
            EXPECT_TRUE(in(dialog, "FullPic")->isVisible());
            EXPECT_EQ(in<QLabel>(dialog, "FullPic")->pixmap().cacheKey(),
                      inEditor<QLabel>(c.picture)->pixmap().cacheKey());
            press(dialog, "Cancel_Button");
        }));
        // Cancel leaves every field of the special room unchanged.
        EXPECT_EQ(shownRoom(), before);

        // A refused number in this opening goes back to the "00" it opened on.
        inLayoutDialog(c.picture, [&](LayoutDialog& dialog) {
            press(dialog, "NormalOption");
            EXPECT_TRUE(showsLayout(dialog, "Picture", 0));
            typeNumber(dialog, "ZZ");
            // The refused "ZZ" falls back to "00", which puts the box on the first layout, so "<<"
            // is not offered.
            press(dialog, "goButton");
            EXPECT_EQ(number(dialog), "00");
            EXPECT_EQ(buttons(dialog), "- >> Preview");
            press(dialog, "Cancel_Button");
        });
        // Exactly one refusal for the whole opening.
        EXPECT_EQ(messages, QStringList{kRefused});
        messages.clear();
        EXPECT_EQ(shownRoom(), before);
    }
}

// A layout number that names no layout (0x2A-0x3D) is no number the dialog accepts: it opens on "00" without
// a message, and only "Select" changes the room.
TEST_F(LayoutDialogTest, RoomWithoutALayoutOpensOn00) {
    // The room record is written into the image before the room is opened, so the editor reads a
    // layout byte in 0x2A - 0x3D.
    patchRoom(demo::kNoLayoutRoom.set, demo::kNoLayoutRoom.room, demo::noLayoutRoomRecord());
    openRoom(demo::kNoLayoutRoom);
    EXPECT_TRUE(inLayoutDialog("Column(4)", [&](LayoutDialog& dialog) {
        EXPECT_EQ(number(dialog), "00");
        EXPECT_EQ(mode(dialog), "NormalOption");
        EXPECT_EQ(buttons(dialog), "- >> Preview");
        EXPECT_TRUE(showsLayout(dialog, "Picture", 0));
        press(dialog, "Cancel_Button");
    }));
    // Cancel keeps the unusable layout number; the dialog's "00" is never written back.
    EXPECT_EQ(shownLayout(), demo::kNoLayoutNumber);
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
}

TEST_F(LayoutDialogTest, EscapeAndTheFramesCloseActAsCancel) {
    patchLayout(1, 0x20, 0x07);
    openRoom(1, 0x20);
    const RoomFields before = shownRoom();
    // Two ways to leave without pressing Cancel: the Escape key, and closing the window from its
    // frame.
    const std::pair<const char*, std::function<void(LayoutDialog&)>> ways[] = {
        {"Escape", [](LayoutDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }},
        {"frame", [](LayoutDialog& dialog) { dialog.close(); }},
    };
    for (const auto& [how, leave] : ways) {
        SCOPED_TRACE(how);
        inLayoutDialog("Column(0)", [&](LayoutDialog& dialog) {
            // The frame must offer a close button for the second way to exist.
            EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
            press(dialog, "NextRoom");
            // A step and a mode change are made first, so that leaving has something to discard.
            press(dialog, "TunnelOption");
            leave(dialog);
            EXPECT_FALSE(dialog.isVisible());
        });
        EXPECT_EQ(shownRoom(), before);
        // The tunnel choice is dropped, so the editor does not show the tunnel picture.
        EXPECT_FALSE(inEditor("TunnelPic")->isVisible());
    }
}

TEST_F(LayoutDialogTest, PreviewIsNamedForAScreenReaderAndShowsPlaceholders) {
    patchLayout(1, 0x20, demo::kLayoutsWithUnpicturedCodes[0]);
    openRoom(1, 0x20);
    inLayoutDialog("Column(0)", [&](LayoutDialog& dialog) {
        // Each of the twelve column boxes, Picture1 to Picture12, has a spoken name and a fixed
        // size of 33 by 225.
        for (int k = 1; k <= 12; ++k) {
            EXPECT_EQ(spokenName(in(dialog, QString("Picture%1").arg(k).toUtf8().constData())),
                      QString("Preview column %1").arg(k));
            EXPECT_EQ(in(dialog, QString("Picture%1").arg(k).toUtf8().constData())->size(), QSize(33, 225));
        }
        EXPECT_EQ(spokenName(in(dialog, "FullPic")), "Full room preview");
        EXPECT_EQ(spokenName(in(dialog, "RoomNumber")), "Room Number (00 - 29):");
        // The box takes at most two characters, matching the two-digit numbers 00 - 29.
        EXPECT_EQ(in<QLineEdit>(dialog, "RoomNumber")->maxLength(), 2);
        EXPECT_EQ(spokenName(in(dialog, "okButton")), "Select");
        const std::pair<const char*, const char*> captions[] = {
            {"NormalOption", "Normal"}, {"TunnelOption", "Tunnel"}, {"ItemStashOption", "Item Stash"},
            {"PreviousRoom", "<<"},     {"NextRoom", ">>"},         {"goButton", "Preview"},
            {"okButton", "Select"},     {"Cancel_Button", "Cancel"}};
        for (const auto& [name, caption] : captions) {
            EXPECT_EQ(in<QAbstractButton>(dialog, name)->text(), caption);
        }
        EXPECT_EQ(in<QLabel>(dialog, "Label1")->text(), "Room Number (00 - 29):");
        // Layouts 13 and 29 hold codes without a picture: their boxes show the code's placeholder.
        EXPECT_TRUE(showsLayout(dialog, "Picture", demo::kLayoutsWithUnpicturedCodes[0]));
        // The second layout is reached by typing and "Preview", so the placeholders are checked
        // after a preview as well as at opening.
        typeNumber(dialog, "29");
        press(dialog, "goButton");
        EXPECT_TRUE(showsLayout(dialog, "Picture", demo::kLayoutsWithUnpicturedCodes[1]));
        press(dialog, "Cancel_Button");
    });
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
}

TEST_F(LayoutDialogTest, LayoutThatCannotBeReadIsReported) {
    openRoom(1, 0x20);
    const std::uint8_t layout = shownLayout();
    // With the image file removed, the layout cannot be read, and inLayoutDialog is expected to
    // return false.
    std::filesystem::remove(image);
    // The lambda only rejects, so that a dialog which did open would close.
    EXPECT_FALSE(inLayoutDialog("Column(0)", [](LayoutDialog& dialog) { dialog.reject(); }));
    ASSERT_EQ(messages.size(), 1);
    // The one message names the path of the missing image.
    EXPECT_TRUE(messages[0].contains(QString::fromStdString(image.string()))) << messages[0].toStdString();
    // The failed opening leaves the room's layout as it was.
    EXPECT_EQ(shownLayout(), layout);
}

}  // namespace
}  // namespace varnel::test
