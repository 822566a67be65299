/*
 * Tests the about box, its System Info button, the warnings window and the message boxes, all
 * driven through the dialogs a user sees. Each modal check registers a `whenModal` callback before
 * the action that opens the dialog, because that action blocks until the dialog closes. The
 * callback inspects the dialog and then clicks its OK button, which ends the modal loop and lets
 * the test go on. The System Info tests swap in a search path and a launcher so that tools on the
 * host play no part. They then read the fixture's `messages` list and their own `started` list.
 */
#include "tests/gui/editor_fixture.h"

#include "shell/about_box.h"
#include "shell/warnings_window.h"
#include "widgets/messages.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace varnel::test {
namespace {

// A missing label yields a text naming it instead of a null dereference, so the comparison fails
// with a readable value.
QString labelText(QWidget* window, const char* name) {
    auto* label = window->findChild<QLabel*>(name);
    return label != nullptr ? label->text() : QString("<no %1>").arg(name);
}

// The texts the about box should show for one caller argument given to `showTextsFor`.
struct AboutCase {
    std::int16_t argument;
    const char* caption;
    const char* version;
    const char* title;
    const char* descriptionStart;
};

// Argument 0 is the dungeon editor's set of texts and argument 1 the column editor's, as the tests
// below pass them.
const AboutCase kEditorTexts{
    0, "About Varnel Dungeon Editor", "Version 0.2", "Varnel dungeon Editor V0.2",
    "This is a editor to edit dungeons in The Legend of Varnel! A good warning: do not use "
    "other *Dungeon* editors (eg/Mazewright) to edit your rom before hand."};
const AboutCase kColumnTexts{1, "About Varnel Dungeon Column Editor...", "Version 1.0",
                             "Varnel Dungeon Column Editor V1.0",
                             "This is a program to edit the 42 dungeon rooms 'macros' (with fixed columns "
                             "unfortunately, cause i don't know where the data for that is!)"};

// EXPECT rather than ASSERT, so one run reports every one of the four mismatches, not just the
// first.
void expectTexts(QWidget* about, const AboutCase& texts) {
    EXPECT_EQ(about->windowTitle(), texts.caption);
    EXPECT_EQ(labelText(about, "lblVersion"), texts.version);
    EXPECT_EQ(labelText(about, "lblTitle"), texts.title);
    EXPECT_EQ(labelText(about, "lblDescription"), texts.descriptionStart);
}

using AboutTest = EditorTest;

// An argument other than 0 or 1 (here 2 and -1) must leave the last texts in place instead of
// clearing or changing them.
TEST_F(AboutTest, ChangeSetsTheTextsOfItsCallerAndIgnoresOtherArguments) {
    AboutBox& about = app.window<AboutBox>();
    about.showTextsFor(1);
    expectTexts(&about, kColumnTexts);
    for (std::int16_t other : {std::int16_t{2}, std::int16_t{-1}}) {
        about.showTextsFor(other);
        expectTexts(&about, kColumnTexts);
    }
    about.showTextsFor(0);
    expectTexts(&about, kEditorTexts);
}

// Run twice: the box must reopen after OK has hidden it, and each time the menu must swap the
// column editor's texts back to the editor's.
TEST_F(AboutTest, AboutMenuShowsTheEditorTextsModallyAndOkHidesIt) {
    app.window<AboutBox>().showTextsFor(1);  // as the column editor leaves it
    for (int time = 0; time < 2; ++time) {
        bool seen = false;
        // The callback runs inside the modal loop that `trigger` starts. Clicking OK there is what
        // lets `trigger` return to the checks below.
        whenModal([&](QWidget* modal) {
            ASSERT_EQ(modal, &app.window<AboutBox>());
            seen = true;
            expectTexts(modal, kEditorTexts);
            EXPECT_EQ(modal->parentWidget(), &frame());
            EXPECT_TRUE(labelText(modal, "lblSpecialThanks").startsWith("Special Thanks to :"));
            EXPECT_FALSE(labelText(modal, "lblDisclaimer").isEmpty());
            auto* icon = modal->findChild<QLabel*>("picIcon");
            ASSERT_NE(icon, nullptr);
            EXPECT_FALSE(icon->pixmap().isNull());
            EXPECT_FALSE(icon->accessibleName().isEmpty());
            auto* sysInfo = modal->findChild<QPushButton*>("cmdSysInfo");
            ASSERT_NE(sysInfo, nullptr);
            EXPECT_EQ(sysInfo->text(), "&System Info...");
            EXPECT_EQ(sysInfo->shortcut(), QKeySequence("Alt+S"));
            auto* ok = modal->findChild<QPushButton*>("cmdOK");
            ASSERT_NE(ok, nullptr);
            EXPECT_EQ(ok->text(), "OK");
            QTest::mouseClick(ok, Qt::LeftButton);
        });
        action("About_Menu")->trigger();
        EXPECT_TRUE(seen);
        EXPECT_FALSE(app.window<AboutBox>().isVisible());
    }
}

// Restricting the search path to one test folder keeps the tools installed on the host from
// changing the outcome.
class SystemInfoTest : public EditorTest {
protected:
    // Presses "System Info..." with the tool searched for in `folder` only.
    void pressSysInfo(const std::filesystem::path& folder) {
        app.systemInfo().setSearchPath({QString::fromStdString(folder.string())});
        auto* button = app.window<AboutBox>().findChild<QPushButton*>("cmdSysInfo");
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // A shell-script header plus the owner's execute bit make the file look like a runnable
    // program to a path search. The returned path is what the launcher should receive.
    std::filesystem::path installFakeTool(const char* name) {
        std::filesystem::create_directories(dir / "bin");
        const auto tool = dir / "bin" / name;
        writeFile(tool, {'#', '!', '/', 'b', 'i', 'n', '/', 's', 'h', '\n'});
        std::filesystem::permissions(tool, std::filesystem::perms::owner_exec,
                                     std::filesystem::perm_options::add);
        return tool;
    }

    // The program paths the replacement launcher was asked to start, in call order.
    QStringList started;
};

// An empty folder must produce the unavailable message, and the launcher must never be called.
TEST_F(SystemInfoTest, NoToolOnTheSystemIsReported) {
    app.systemInfo().setLauncher([this](const QString& program, const QStringList&) {
        started << program;
        return true;
    });
    std::filesystem::create_directories(dir / "empty");
    pressSysInfo(dir / "empty");
    EXPECT_EQ(messages, QStringList({"System Information Is Unavailable At This Time"}));
    EXPECT_TRUE(started.isEmpty());
}

// The launcher receives the tool's full path, so comparing with `tool.string()` checks that the
// search resolved the folder. No message may appear.
TEST_F(SystemInfoTest, FoundToolIsStartedAndTheBoxStays) {
    const auto tool = installFakeTool("hardinfo");
    app.systemInfo().setLauncher([this](const QString& program, const QStringList&) {
        started << program;
        return true;
    });
    pressSysInfo(tool.parent_path());
    EXPECT_EQ(started, QStringList({QString::fromStdString(tool.string())}));
    EXPECT_TRUE(messages.isEmpty());
}

// A launcher that reports failure leads to the same message as finding no tool at all.
TEST_F(SystemInfoTest, ToolThatWillNotStartIsReported) {
    const auto tool = installFakeTool("kinfocenter");
    app.systemInfo().setLauncher([](const QString&, const QStringList&) { return false; });
    pressSysInfo(tool.parent_path());
    EXPECT_EQ(messages, QStringList({"System Information Is Unavailable At This Time"}));
}

// The raw constant keeps CR LF line ends, which is checked before looking at what the text box
// displays.
TEST_F(AboutTest, WarningsWindowShowsTheWarningAndOkHidesIt) {
    WarningsWindow& warnings = app.window<WarningsWindow>();
    EXPECT_EQ(warnings.windowTitle(), "Warnings:");
    EXPECT_EQ(warnings.size(), QSize(340, 277));
    EXPECT_EQ(QString::fromUtf8(kWarningText),
              "Warning:\r\n"
              "Rooms 23 24 and 28 are special rooms with shooting \r\n"
              "statues\r\n"
              "Unless you did some fancy stuff try not to leave the \r\n"
              "statues alone so they appear on that spot!\r\n"
              "If you don't do it, you'll see bullets shooting at you out of nowhere!\r\n");
    // Two rounds check that `exec` can be repeated after OK has hidden the window.
    for (int time = 0; time < 2; ++time) {
        bool seen = false;
        whenModal([&](QWidget* modal) {
            ASSERT_EQ(modal, &warnings);
            seen = true;
            auto* text = modal->findChild<QPlainTextEdit*>("Warnings");
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->geometry(), QRect(40, 24, 257, 177));
            // Qt holds the text as paragraphs: each CR LF is one line break.
            EXPECT_EQ(text->toPlainText(), QString::fromUtf8(kWarningText).replace("\r\n", "\n"));
            auto* ok = modal->findChild<QPushButton*>("okButton");
            ASSERT_NE(ok, nullptr);
            EXPECT_EQ(ok->text(), "Ok");
            EXPECT_EQ(ok->geometry(), QRect(128, 224, 81, 33));
            QTest::mouseClick(ok, Qt::LeftButton);
        });
        // `exec` blocks until the callback's OK click closes the window, so `seen` and the
        // visibility check are read only afterwards.
        warnings.exec();
        EXPECT_TRUE(seen);
        EXPECT_FALSE(warnings.isVisible());
    }
}

// A `Messages` object used on its own, with an explicit owner: the box must be parented to that
// owner, be modal, and offer only an OK button.
TEST(MessagesTest, BoxCarriesTheEditorTitleAndAnOkButton) {
    QWidget owner;
    Messages plain;
    bool seen = false;
    whenModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        seen = true;
        EXPECT_EQ(box->windowTitle(), "Varnel Dungeon Editor");
        EXPECT_EQ(box->text(), "Room set saved!");
        EXPECT_TRUE(box->isModal());
        EXPECT_EQ(box->parentWidget(), &owner);
        ASSERT_EQ(box->buttons().size(), 1);
        QAbstractButton* ok = box->button(QMessageBox::Ok);
        ASSERT_NE(ok, nullptr);
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    plain.show(&owner, "Room set saved!");
    EXPECT_TRUE(seen);
}

// A window that has no owner at hand (null) still gets its box over the editor's frame, not floating free.
TEST(MessagesTest, ApplicationShowsABoxWithoutOwnerOverTheMainWindow) {
    // `start` creates the main window, which a box without an owner needs as its parent.
    Application app;
    app.start();
    bool seen = false;
    whenModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        seen = true;
        EXPECT_EQ(box->parentWidget(), &app.mainWindow());
        EXPECT_EQ(box->windowTitle(), "Varnel Dungeon Editor");
        EXPECT_EQ(box->text(), "No room has been selected");
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    // The null owner is the case under test; the callback checks that the box landed on the main
    // window.
    app.messages().show(nullptr, "No room has been selected");
    EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace varnel::test
