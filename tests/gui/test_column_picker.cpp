/*
 * Tests the column picker, the modal dialog the column editor opens to choose which code the
 * selected column holds. The fixture clicks column 6 in SetUp, so every Select writes into
 * `columnCodes()[5]`. Each test runs its picker actions through `inPicker`, which registers a
 * modal handler and then clicks "ColumnEdit". `kPages` gives the code each of the 20 slots shows
 * on each of the 4 pages, and `markedSlots` finds the selection by frame shadow. One picker window
 * persists across showings, so its page and selection carry over from one opening to the next.
 */
#include "tests/gui/column_editor_fixture.h"

#include <array>

namespace varnel::test {
namespace {

// What each slot shows, page by page, as the user sees the picker.
constexpr std::array<std::array<std::uint8_t, 20>, 4> kPages = {{
    {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x10, 0x11,
     0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x20, 0x21, 0x22, 0x23},
    {0x24, 0x25, 0x26, 0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36,
     0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x51, 0x52},
    {0x53, 0x54, 0x55, 0x56, 0x57, 0x60, 0x61, 0x62, 0x63, 0x64,
     0x65, 0x66, 0x67, 0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76},
    {0x77, 0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88,
     0x90, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x50},
}};

class ColumnSelectTest : public ColumnEditorTest {
public:
    void SetUp() override {
        ColumnEditorTest::SetUp();
        // The base setup runs first; the column click then makes column 6 (index 5 in
        // `columnCodes()`) the one each Select edits.
        go("04");
        QTest::mouseClick(column(6), Qt::LeftButton);
    }

    // "Edit selected column" with `inside` acting in the picker; the picker must be gone afterwards.
    void inPicker(const std::function<void(ColumnPicker&)>& inside) {
        // The handler is registered before the click that shows the picker. `inside` must close
        // the picker itself, or the visibility check after the click fails.
        whenModal([inside](QWidget* window) {
            auto* picker = qobject_cast<ColumnPicker*>(window);
            // ASSERT_NE inside the lambda returns only from the lambda, so `inside` is skipped but
            // the test goes on.
            ASSERT_NE(picker, nullptr);
            inside(*picker);
        });
        QTest::mouseClick(control<QPushButton>("ColumnEdit"), Qt::LeftButton);
        EXPECT_FALSE(app.window<ColumnPicker>().isVisible());
    }

    static QScrollBar* scrollBar(ColumnPicker& picker) { return picker.findChild<QScrollBar*>("ScrollBar"); }
    static QPushButton* button(ColumnPicker& picker, const char* name) {
        return picker.findChild<QPushButton*>(name);
    }
    static void press(ColumnPicker& picker, const char* name) {
        QTest::mouseClick(button(picker, name), Qt::LeftButton);
    }

    // Slots are numbered 1 to 20. A slot counts as marked only when its frame shadow is Plain, and
    // the result is in ascending slot order.
    static std::vector<int> markedSlots(ColumnPicker& picker) {
        std::vector<int> marked;
        for (int k = 1; k <= 20; ++k) {
            if (picker.slot(k)->frameShadow() == QFrame::Plain) {
                marked.push_back(k);
            }
        }
        return marked;
    }

    // Index 5 is column 6, the one clicked in SetUp; the `column(n)` numbering is one higher than
    // the vector index.
    std::uint8_t editedCode() { return columnCodes()[5]; }
};

TEST_F(ColumnSelectTest, FirstShowingIsPageZeroWithNothingSelected) {
    inPicker([](ColumnPicker& picker) {
        EXPECT_EQ(picker.objectName(), "columnSelect");
        EXPECT_EQ(picker.windowTitle(), "Column Select Window");
        EXPECT_EQ(picker.size(), QSize(739, 315));
        EXPECT_TRUE(picker.isModal());
        EXPECT_EQ(picker.palette().color(QPalette::Window), QColor(Qt::black));
        QScrollBar* bar = scrollBar(picker);
        EXPECT_EQ(bar->orientation(), Qt::Vertical);
        EXPECT_EQ(bar->geometry(), QRect(32, 24, 25, 225));
        EXPECT_EQ(bar->minimum(), 0);
        EXPECT_EQ(bar->maximum(), 3);
        EXPECT_EQ(bar->singleStep(), 1);
        EXPECT_EQ(bar->pageStep(), 1);
        EXPECT_EQ(bar->value(), 0);
        EXPECT_EQ(bar->accessibleName(), "Page");
        EXPECT_EQ(button(picker, "SelectButton")->geometry(), QRect(296, 264, 73, 25));
        EXPECT_EQ(button(picker, "SelectButton")->text(), "Select");
        EXPECT_EQ(button(picker, "CancelButton")->geometry(), QRect(400, 264, 73, 25));
        EXPECT_EQ(button(picker, "CancelButton")->text(), "Cancel");
        EXPECT_FALSE(button(picker, "SelectButton")->isEnabled());
        EXPECT_TRUE(markedSlots(picker).empty());
        // Slots step 32 pixels while being 33 wide, so neighbours share a one-pixel edge: slot 1
        // at 56, slot 2 at 88, slot 20 at 56 + 19 × 32 = 664.
        const std::array<int, 3> lefts = {56, 88, 664};
        const std::array<int, 3> boxes = {1, 2, 20};
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_EQ(picker.slot(boxes[i])->geometry(), QRect(lefts[i], 24, 33, 225)) << boxes[i];
        }
        for (int k = 1; k <= 20; ++k) {
            EXPECT_EQ(picker.slot(k)->objectName(), QString("RealPic%1").arg(k));
            EXPECT_EQ(picker.slot(k)->accessibleName(), QString("Slot %1").arg(k));
        }

        // Keyboard order: "Select", the scroll bar, the slots from the left, "Cancel".
        button(picker, "SelectButton")->setEnabled(true);
        QStringList order;
        QWidget* widget = button(picker, "SelectButton");
        // 23 stops: Select, the scroll bar, 20 slots and Cancel. The inner loop skips chain
        // members without tab focus.
        for (int i = 0; i < 23; ++i) {
            order << widget->objectName();
            widget = widget->nextInFocusChain();
            while ((widget->focusPolicy() & Qt::TabFocus) == 0) {
                widget = widget->nextInFocusChain();
            }
        }
        button(picker, "SelectButton")->setEnabled(false);
        QStringList expected = {"SelectButton", "ScrollBar"};
        for (int k = 1; k <= 20; ++k) {
            expected << QString("RealPic%1").arg(k);
        }
        expected << "CancelButton";
        EXPECT_EQ(order, expected);
        press(picker, "CancelButton");
    });
}

TEST_F(ColumnSelectTest, EachPageShowsItsTwentyColumnsInPickerOrder) {
    inPicker([this](ColumnPicker& picker) {
        // Pages are visited out of order, so each slot's picture must follow the bar's value, not
        // the previous page.
        for (int page : {2, 0, 3, 1}) {
            scrollBar(picker)->setValue(page);
            for (int k = 1; k <= 20; ++k) {
                // The table is zero-based by slot, so page 3, slot 20 reads `kPages[3][19]`; `.at`
                // throws on a bad index.
                const std::uint8_t code =
                    kPages.at(static_cast<std::size_t>(page)).at(static_cast<std::size_t>(k - 1));
                EXPECT_EQ(shownKey(picker.slot(k)), pictureKey(app, code))
                    << "page " << page << " slot " << k;
            }
        }
        press(picker, "CancelButton");
    });
}

TEST_F(ColumnSelectTest, ASlotSelectsTheCodeItShows) {
    struct Case {
        int page;
        int slot;
        std::uint8_t code;
    };
    // The cases cover the first slot of page 0 and the last two slots of page 3.
    const Case cases[] = {{0, 1, 0x00}, {0, 4, 0x03},  {1, 19, 0x51},
                          {2, 4, 0x56}, {3, 19, 0x98}, {3, 20, 0x50}};
    for (const Case& c : cases) {
        inPicker([&c](ColumnPicker& picker) {
            scrollBar(picker)->setValue(c.page);
            QTest::mouseClick(picker.slot(c.slot), Qt::LeftButton);
            EXPECT_EQ(markedSlots(picker), std::vector<int>{c.slot});
            EXPECT_TRUE(button(picker, "SelectButton")->isEnabled());
            press(picker, "SelectButton");
        });
        // Select both stores the code in the edited column and redraws that column with the code's
        // picture.
        EXPECT_EQ(editedCode(), c.code) << "page " << c.page << " slot " << c.slot;
        EXPECT_EQ(shownKey(column(6)), pictureKey(app, c.code));
    }
}

TEST_F(ColumnSelectTest, TheSelectionSurvivesPagingAndTheMarkStaysOnItsPicture) {
    inPicker([](ColumnPicker& picker) {
        QTest::mouseClick(picker.slot(4), Qt::LeftButton);  // code 03
        scrollBar(picker)->setValue(2);
        // The mark follows the selected picture, not the slot position, while "Select" stays
        // enabled because a selection still exists.
        EXPECT_TRUE(markedSlots(picker).empty()) << "slot 4 now shows code 56, not the selected 03";
        EXPECT_TRUE(button(picker, "SelectButton")->isEnabled());
        scrollBar(picker)->setValue(0);
        EXPECT_EQ(markedSlots(picker), std::vector<int>{4});
        scrollBar(picker)->setValue(2);
        press(picker, "SelectButton");
    });
    EXPECT_EQ(editedCode(), 0x03);

    // The next showing comes up as the picker was hidden: page 2, nothing marked there, "Select" ready.
    QTest::mouseClick(column(7), Qt::LeftButton);
    inPicker([](ColumnPicker& picker) {
        EXPECT_EQ(scrollBar(picker)->value(), 2);
        EXPECT_TRUE(markedSlots(picker).empty());
        EXPECT_TRUE(button(picker, "SelectButton")->isEnabled());
        press(picker, "SelectButton");
    });
    EXPECT_EQ(columnCodes()[6], 0x03);
}

TEST_F(ColumnSelectTest, CancelCloseAndEscapeHandBackNothingButKeepTheSelection) {
    struct Way {
        const char* name;
        std::function<void(ColumnPicker&)> leave;
    };
    const Way ways[] = {
        {"Cancel", [](ColumnPicker& picker) { press(picker, "CancelButton"); }},
        {"close box", [](ColumnPicker& picker) { picker.close(); }},
        {"Escape", [](ColumnPicker& picker) { QTest::keyClick(&picker, Qt::Key_Escape); }},
    };
    const std::uint8_t before = editedCode();
    // The slot rises by one per way (10, 11, 12), so each way must keep a new selection. The last,
    // page 1 slot 12, is `kPages[1][11]`, the 0x41 checked at the end.
    int slot = 10;
    for (const Way& way : ways) {
        // Captured by reference, so `slot` and `way` are the loop's current values.
        inPicker([&](ColumnPicker& picker) {
            scrollBar(picker)->setValue(1);
            QTest::mouseClick(picker.slot(slot), Qt::LeftButton);
            way.leave(picker);
        });
        EXPECT_EQ(editedCode(), before) << way.name;
        // Reopening shows that leaving without Select kept both the page and the mark.
        inPicker([&](ColumnPicker& picker) {
            EXPECT_EQ(scrollBar(picker)->value(), 1) << way.name;
            EXPECT_EQ(markedSlots(picker), std::vector<int>{slot}) << way.name;
            press(picker, "CancelButton");
        });
        ++slot;
    }
    EXPECT_EQ(app.window<ColumnPicker>().selectedCode(), 0x41);  // page 1, slot 12
}

TEST_F(ColumnSelectTest, DoubleClickOnASlotSelectsAndClosesInOneStep) {
    inPicker([](ColumnPicker& picker) {
        scrollBar(picker)->setValue(3);
        // A double click selects and hides the picker at once, so visibility is checked inside the
        // handler and no button is pressed.
        QTest::mouseDClick(picker.slot(11), Qt::LeftButton);  // code 90
        EXPECT_FALSE(picker.isVisible());
    });
    EXPECT_EQ(editedCode(), 0x90);
}

TEST_F(ColumnSelectTest, KeyboardPagesAndPicks) {
    inPicker([](ColumnPicker& picker) {
        scrollBar(picker)->setFocus();
        // Down adds the single step (1) and PageDown the page step (1), giving page 2; Return on
        // slot 3 then picks `kPages[2][2]`.
        QTest::keyClick(scrollBar(picker), Qt::Key_Down);
        QTest::keyClick(scrollBar(picker), Qt::Key_PageDown);
        EXPECT_EQ(scrollBar(picker)->value(), 2);
        picker.slot(3)->setFocus();
        QTest::keyClick(picker.slot(3), Qt::Key_Return);  // code 55
    });
    EXPECT_EQ(editedCode(), 0x55);
}

}  // namespace
}  // namespace varnel::test
