#pragma once

#include "tests/gui/room_editor_fixture.h"

#include "artwork/column_picture_library.h"
#include "roomdialogs/layout_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <array>
#include <functional>

namespace varnel::test {

// The room editor with its layout dialog, reached as the user reaches it: by a click on the room's columns or
// on its full-room picture.
class LayoutDialogTest : public RoomEditorTest {
public:
    // Clicks a picture of the room editor and runs `inside` on the layout dialog that opens. Returns whether
    // the dialog opened. `inside` must leave the dialog closed ("Select", "Cancel"...).
    bool inLayoutDialog(const char* picture, const std::function<void(LayoutDialog&)>& inside) {
        bool opened = false;
        whenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<LayoutDialog*>(modal);
            if (dialog == nullptr) {
                return;
            }
            opened = true;
            EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
            inside(*dialog);
        });
        clickRoomAt(inEditor(picture)->geometry().center());
        QApplication::processEvents();
        return opened;
    }

    template <typename Widget = QWidget>
    static Widget* in(LayoutDialog& dialog, const char* name) {
        auto* found = dialog.findChild<Widget*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static void press(LayoutDialog& dialog, const char* button) {
        QTest::mouseClick(in<QAbstractButton>(dialog, button), Qt::LeftButton, {}, QPoint(8, 8));
    }
    static QString number(LayoutDialog& dialog) { return in<QLineEdit>(dialog, "RoomNumber")->text(); }
    static void typeNumber(LayoutDialog& dialog, const QString& text) {
        QLineEdit* box = in<QLineEdit>(dialog, "RoomNumber");
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
    }
    static QString mode(LayoutDialog& dialog) {
        QStringList checked;
        for (const char* name : {"NormalOption", "TunnelOption", "ItemStashOption"}) {
            if (in<QRadioButton>(dialog, name)->isChecked()) {
                checked << name;
            }
        }
        return checked.join(",");
    }
    // Which of "<<", ">>" and "Preview" are enabled, as "<< >> Preview" with a dash for a disabled one.
    static QString buttons(LayoutDialog& dialog) {
        QStringList shown;
        for (const char* name : {"PreviousRoom", "NextRoom", "goButton"}) {
            auto* button = in<QPushButton>(dialog, name);
            shown << (button->isEnabled() ? button->text() : QString("-"));
        }
        return shown.join(" ");
    }

    // The codes of layout `layout` as the image holds them.
    std::array<std::uint8_t, 12> layoutCodes(int layout) {
        const std::vector<std::uint8_t> bytes = readFile(image);
        std::array<std::uint8_t, 12> codes{};
        for (int i = 0; i < 12; ++i) {
            codes[static_cast<std::size_t>(i)] =
                bytes.at(static_cast<std::size_t>(0x160EE + 12 * layout + i));
        }
        return codes;
    }
    // The picture a box shows for a code: the library's, or its placeholder.
    QPixmap pictureOf(std::uint8_t code) {
        const ColumnPictureLibrary& library = app.columnPictures();
        return library.picture(code).isNull() ? library.placeholder(code) : library.picture(code);
    }
    // Whether the twelve boxes named prefix1 to prefix12 (or prefix(0) to prefix(11)) show layout `layout`.
    ::testing::AssertionResult showsLayout(QWidget& window, const char* prefix, int layout) {
        const std::array<std::uint8_t, 12> codes = layoutCodes(layout);
        for (int i = 0; i < 12; ++i) {
            const QString name = QString(prefix) == "Column" ? QString("Column(%1)").arg(i)
                                                             : QString("%1%2").arg(prefix).arg(i + 1);
            auto* box = window.findChild<QLabel*>(name);
            if (box == nullptr) {
                return ::testing::AssertionFailure() << "no " << name.toStdString();
            }
            if (box->pixmap().cacheKey() != pictureOf(codes[static_cast<std::size_t>(i)]).cacheKey()) {
                return ::testing::AssertionFailure()
                       << name.toStdString() << " does not show layout " << layout;
            }
        }
        return ::testing::AssertionSuccess();
    }
    // The room with this layout number, written into the image before it is opened.
    void patchLayout(int set, int room, std::uint8_t layout) {
        patchRoom(set, room, {0x9C, 0x31, 0x45, layout, 0x22, 0x21});
    }
};

}  // namespace varnel::test
