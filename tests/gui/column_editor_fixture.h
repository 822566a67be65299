#pragma once

#include "artwork/column_picture_library.h"
#include "columns/column_editor.h"
#include "columns/column_picker.h"
#include "romdata/layout_table.h"
#include "tests/gui/editor_fixture.h"
#include "widgets/column_box.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <string>

namespace varnel::test {

// The picture a column box must show for a code: the library's own, or its placeholder for a code without
// one.
inline qint64 pictureKey(Application& app, std::uint8_t code) {
    const ColumnPictureLibrary& library = app.columnPictures();
    const QPixmap picture = library.picture(code);
    return (picture.isNull() ? library.placeholder(code) : picture).cacheKey();
}

inline qint64 shownKey(const QLabel* box) {
    return box->pixmap().cacheKey();
}

// The 12 codes of a layout as the image holds them.
inline LayoutColumns codesInImage(const std::filesystem::path& image, int layout) {
    const std::vector<std::uint8_t> bytes = readFile(image);
    LayoutColumns codes{};
    for (std::size_t k = 0; k < codes.size(); ++k) {
        codes[k] = bytes.at(static_cast<std::size_t>(0x160EE + 12 * layout) + k);
    }
    return codes;
}

// An editor with the demo image open and the column editor reached through "Tools" > "Column Editor".
class ColumnEditorTest : public EditorTest {
public:
    void SetUp() override {
        EditorTest::SetUp();
        image = makeImage("rom.nes");
        openRom(image);
        // Keyboard focus and shortcuts reach only the active window, as on a desktop.
        frame().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame()));
        action("Column_Editor_Menu")->trigger();
    }

    ColumnEditor& editor() { return app.window<ColumnEditor>(); }

    // The layout open in the document: its codes, and the number a save writes ("" before the first "Go").
    LayoutColumns columnCodes() { return doc().openLayout().value().codes; }
    QString currentLayout() {
        const auto& open = doc().openLayout();
        return open && open->current ? QString("%1").arg(*open->current, 2, 16, QChar('0')).toUpper()
                                     : QString();
    }
    QMdiSubWindow* editorFrame() { return qobject_cast<QMdiSubWindow*>(editor().parentWidget()); }

    template <typename T = QWidget>
    T* control(const char* name) {
        auto* found = editor().findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QAction* editorAction(const char* name) { return control<QAction>(name); }
    ColumnBox* column(int k) { return editor().picture(k); }

    // Types a number into "Go To Room (00 - 29):" and presses "Go".
    void go(const QString& text) {
        auto* box = control<QLineEdit>("RoomNumber");
        box->selectAll();
        box->del();
        QTest::keyClicks(box, text);
        QTest::mouseClick(control<QPushButton>("goButton"), Qt::LeftButton);
    }

    // "Edit selected column", then in the picker: page `page`, slot `slot`, "Select".
    void pick(int page, int slot) {
        whenModal([page, slot](QWidget* window) {
            auto* picker = qobject_cast<ColumnPicker*>(window);
            ASSERT_NE(picker, nullptr);
            picker->findChild<QScrollBar*>("ScrollBar")->setValue(page);
            QTest::mouseClick(picker->slot(slot), Qt::LeftButton);
            QTest::mouseClick(picker->findChild<QPushButton*>("SelectButton"), Qt::LeftButton);
        });
        QTest::mouseClick(control<QPushButton>("ColumnEdit"), Qt::LeftButton);
    }

    // Clicks column `k` and replaces its code from the picker.
    void replaceColumn(int k, int page, int slot) {
        QTest::mouseClick(column(k), Qt::LeftButton);
        pick(page, slot);
    }

    // The 12 boxes against the pictures of `codes`; the first mismatch is reported.
    ::testing::AssertionResult shows(const LayoutColumns& codes) {
        for (int k = 1; k <= 12; ++k) {
            const std::uint8_t code = codes.at(static_cast<std::size_t>(k - 1));
            if (shownKey(column(k)) != pictureKey(app, code)) {
                return ::testing::AssertionFailure()
                       << "column " << k << " does not show the picture of code " << int{code};
            }
        }
        return ::testing::AssertionSuccess();
    }

    // The columns that carry the selection mark.
    std::vector<int> markedColumns() {
        std::vector<int> marked;
        for (int k = 1; k <= 12; ++k) {
            if (column(k)->frameShadow() == QFrame::Plain) {
                marked.push_back(k);
            }
        }
        return marked;
    }

    std::filesystem::path image;
};

}  // namespace varnel::test
