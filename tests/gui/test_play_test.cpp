// "Tools" > "Play Test" (F5) and "Tools" > "Emulator...": a stand-in emulator records the arguments it was
// started with, so what reaches the emulator is checked as the emulator sees it; and the real fceux of the
// distribution starts on the demo image.

#include "playtest/emulator_command.h"
#include "playtest/emulator_dialog.h"
#include "tests/gui/editor_fixture.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include <csignal>
#include <fstream>
#include <sstream>

namespace varnel::test {
namespace {

namespace fs = std::filesystem;

// A program that writes each argument it gets on a line of `record`, and ends.
fs::path writeStandIn(const TempDir& dir, const fs::path& record) {
    const fs::path script = dir / "stand-in emulator";
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                          << record.string() << ".part'\nmv '" << record.string() << ".part' '"
                          << record.string() << "'\n";
    fs::permissions(script, fs::perms::owner_all);
    return script;
}

// The lines the stand-in wrote, once it has run (it runs detached, so it is waited for).
QStringList recorded(const fs::path& record) {
    for (int i = 0; i < 200 && !fs::exists(record); ++i) {
        QTest::qWait(25);
    }
    std::ifstream in(record);
    QStringList lines;
    for (std::string line; std::getline(in, line);) {
        lines << QString::fromStdString(line);
    }
    return lines;
}

class PlayTestTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        image = makeImage("my demo.nes");
        openRom(image);
        messages.clear();
    }

    EmulatorDialog& dialog() { return app.window<EmulatorDialog>(); }

    // "Tools" > "Emulator...", typing into its boxes as a user does, then OK.
    void setEmulator(const QString& program, const QString& arguments) {
        whenModal([&](QWidget* modal) {
            ASSERT_EQ(modal, &dialog());
            QTRY_VERIFY(modal->isActiveWindow());
            QLineEdit* programBox = modal->findChild<QLineEdit*>("Emulator_Program");
            QLineEdit* argumentsBox = modal->findChild<QLineEdit*>("Emulator_Arguments");
            for (QLineEdit* box : {programBox, argumentsBox}) {
                QTest::mouseClick(box, Qt::LeftButton);
                ASSERT_EQ(QApplication::focusWidget(), box);
                box->selectAll();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
                QTest::keyClicks(QApplication::focusWidget(), box == programBox ? program : arguments);
            }
            QTest::mouseClick(modal->findChild<QPushButton*>("Emulator_OK"), Qt::LeftButton);
        });
        action("Emulator_Menu")->trigger();
        frame().activateWindow();
        QTRY_VERIFY(QApplication::focusWidget() != nullptr &&
                    QApplication::focusWidget()->window() == &frame());
    }

    // The status bar once the start is known: what it says after "Starting ...", which the editor shows
    // while it watches the emulator's first second.
    QString settledStatus() {
        const auto starting = [&] { return frame().statusBar()->currentMessage().startsWith("Starting "); };
        EXPECT_TRUE(QTest::qWaitFor([&] { return !starting(); }, 5000)) << "the start was never decided";
        return frame().statusBar()->currentMessage();
    }
    // Waits for the one message a failed start shows.
    void waitForMessage() {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !messages.isEmpty(); }, 5000));
    }

    // F5 in the frame, where the keys go.
    void pressF5() {
        frame().activateWindow();
        QTRY_VERIFY(QApplication::focusWidget() != nullptr &&
                    QApplication::focusWidget()->window() == &frame());
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, Qt::Key_F5);
    }

    fs::path image;
};

TEST_F(PlayTestTest, F5StartsTheEmulatorSetWithItsArgumentsAndTheImageAsOneArgument) {
    const fs::path record = dir / "arguments.txt";
    const fs::path standIn = writeStandIn(dir, record);
    const struct {
        const char* arguments;
        QStringList expected;
    } cases[] = {
        {"%f", {pathText(image)}},
        {"-a 'x y' --rom=%f \"q\\\"uote\" 100%%",
         {"-a", "x y", "--rom=" + pathText(image), "q\"uote", "100%"}},
        {"--fullscreen 0", {"--fullscreen", "0", pathText(image)}},  // no %f: the image comes last
        {"$HOME `ls` ;", {"$HOME", "`ls`", ";", pathText(image)}},   // no shell expands anything
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        setEmulator(pathText(standIn), c.arguments);
        EXPECT_EQ(readEmulator(app.settings().store()), (Emulator{pathText(standIn), c.arguments}));
        fs::remove(record);
        pressF5();
        EXPECT_EQ(recorded(record), c.expected);
        EXPECT_EQ(settledStatus(), "The emulator shows " + pathText(image) + ".");
        EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    }
}

TEST_F(PlayTestTest, F5PlaysWhileTheColumnEditorsOwnMenusStandInTheBar) {
    const fs::path record = dir / "arguments.txt";
    setEmulator(pathText(writeStandIn(dir, record)), "%f");
    action("Column_Editor_Menu")->trigger();
    ASSERT_EQ(frame().menuBar()->actions().contains(action("File_Menu")), false) << "the editor's own menus";
    pressF5();
    EXPECT_EQ(recorded(record), QStringList{pathText(image)});
}

TEST_F(PlayTestTest, UnsavedEditsAreToldInTheStatusBarWithoutAQuestion) {
    const fs::path record = dir / "arguments.txt";
    setEmulator(pathText(writeStandIn(dir, record)), "%f");
    doc().openRoom(0x20);
    RoomFields fields = doc().openRoom()->fields;
    fields.darkRoom = !fields.darkRoom;
    doc().editRoomFields(fields, "Dark Room");
    const std::vector<std::uint8_t> before = readFile(image);
    action("Play_Test_Menu")->trigger();
    EXPECT_EQ(recorded(record), QStringList{pathText(image)});
    const QString status = settledStatus();
    EXPECT_TRUE(messages.isEmpty()) << "no prompt";
    EXPECT_TRUE(status.contains("the edits not saved yet are not in it")) << status.toStdString();
    EXPECT_EQ(readFile(image), before) << "nothing is saved for the play test";
    EXPECT_TRUE(doc().hasUnsavedEdits());
}

TEST_F(PlayTestTest, AnEmulatorNotFoundOrNotStartingIsToldWithWhatWasTriedAndHowToSetOne) {
    const fs::path broken = dir / "broken";
    std::ofstream(broken) << "#!/nonexistent/interpreter\n";
    fs::permissions(broken, fs::perms::owner_all);
    const fs::path notProgram = dir / "not a program";
    std::ofstream(notProgram) << "text\n";

    // None of the three on this PATH.
    dialog().setFinder(
        [](const QString& name) { return name.contains('/') ? findProgram(name) : QString(); });
    pressF5();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("fceux, nestopia, mednafen")) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains("Tools > Emulator...")) << messages[0].toStdString();

    const struct {
        fs::path program;
        const char* says;
    } cases[] = {
        {dir / "nowhere", "was not found"},
        {notProgram, "was not found"},
        {broken, "could not be started"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        setEmulator(pathText(c.program), "%f");
        messages.clear();
        pressF5();
        waitForMessage();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].contains(pathText(c.program))) << messages[0].toStdString();
        EXPECT_TRUE(messages[0].contains(c.says)) << messages[0].toStdString();
        EXPECT_TRUE(messages[0].contains("Tools > Emulator...")) << messages[0].toStdString();
    }
}

// An emulator that ends within its first second with a failure (an argument it does not know, an image it
// refuses) is told, with its status; one that ends well, or fails later, is not. The status bar then holds
// no sentence of an earlier start that did show the image.
TEST_F(PlayTestTest, AnEmulatorThatFailsAtOnceIsToldWithItsStatus) {
    const struct Case {
        const char* name;
        const char* script;  // the stand-in's body
        const char* says;    // in the message; none for a start that went well
    } cases[] = {
        {"failure status", "exit 3", "failure status 3"},
        {"killed", "kill -SEGV $$", "signal 11"},
        {"ended well at once", "exit 0", nullptr},
        {"failure after the first second", "sleep 1.5; exit 4", nullptr},
    };
    const fs::path good = dir / "good emulator";
    std::ofstream(good) << "#!/bin/sh\nexit 0\n";
    fs::permissions(good, fs::perms::owner_all);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A start that went well first, so that its sentence would be the one left standing.
        setEmulator(pathText(good), "%f");
        pressF5();
        ASSERT_EQ(settledStatus(), "The emulator shows " + pathText(image) + ".");

        const fs::path standIn = dir / (std::string(c.name) + " emulator");
        std::ofstream(standIn) << "#!/bin/sh\n" << c.script << "\n";
        fs::permissions(standIn, fs::perms::owner_all);
        setEmulator(pathText(standIn), "--rom %f");
        messages.clear();
        pressF5();
        const QString status = settledStatus();
        if (c.says == nullptr) {
            EXPECT_EQ(status, "The emulator shows " + pathText(image) + ".");
            EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
            continue;
        }
        waitForMessage();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].contains(c.says)) << messages[0].toStdString();
        EXPECT_TRUE(messages[0].contains(pathText(standIn))) << messages[0].toStdString();
        EXPECT_TRUE(messages[0].contains("--rom " + pathText(image))) << messages[0].toStdString();
        EXPECT_TRUE(status.isEmpty()) << status.toStdString();
    }

    // Nor after a start that fails before anything runs.
    setEmulator(pathText(good), "%f");
    pressF5();
    ASSERT_EQ(settledStatus(), "The emulator shows " + pathText(image) + ".");
    setEmulator(pathText(dir / "nowhere"), "%f");
    messages.clear();
    pressF5();
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(frame().statusBar()->currentMessage(), "");
}

// An image opened from the command line by a name relative to the folder the editor started in reaches the
// emulator by its whole path.
TEST_F(PlayTestTest, TheEmulatorGetsTheAbsolutePathOfAnImageOpenedByARelativeName) {
    const fs::path record = dir / "arguments.txt";
    setEmulator(pathText(writeStandIn(dir, record)), "%f");
    const QString folder = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(pathText(dir.path())));
    {
        Application started(settingsIn(dir));
        started.messages().setRecorder([this](const QString& text) { messages << text; });
        started.start(fs::path("my demo.nes"));
        ASSERT_TRUE(started.document().isOpen());
        started.mainWindow().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&started.mainWindow()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
        EXPECT_EQ(recorded(record), QStringList{pathText(dir / "my demo.nes")});
        started.closeWindowsForExit();
    }
    QDir::setCurrent(folder);
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
}

TEST_F(PlayTestTest, ArgumentsWithAQuoteLeftOpenAreNotTaken) {
    setEmulator("fceux", "--rom %f");
    messages.clear();
    whenModal([&](QWidget* modal) {
        QTRY_VERIFY(modal->isActiveWindow());
        QLineEdit* arguments = modal->findChild<QLineEdit*>("Emulator_Arguments");
        QTest::mouseClick(arguments, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), arguments);
        QTest::keyClicks(QApplication::focusWidget(), " 'open");
        QTest::mouseClick(modal->findChild<QPushButton*>("Emulator_OK"), Qt::LeftButton);
        EXPECT_TRUE(modal->isVisible()) << "the dialog stays for the mending";
        QTest::mouseClick(modal->findChild<QPushButton*>("Emulator_Cancel"), Qt::LeftButton);
    });
    action("Emulator_Menu")->trigger();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("quote")) << messages[0].toStdString();
    EXPECT_EQ(readEmulator(app.settings().store()), (Emulator{"fceux", "--rom %f"}));
}

TEST(EmulatorCommand, TheDefaultIsTheFirstKnownEmulatorFound) {
    const struct {
        QStringList installed;
        QString program;  // as set; empty for the default
        QString started;
    } cases[] = {
        {{"fceux", "nestopia", "mednafen"}, "", "/bin/fceux"},
        {{"nestopia", "mednafen"}, "", "/bin/nestopia"},
        {{"mednafen"}, "", "/bin/mednafen"},
        {{}, "", ""},
        {{"fceux"}, "mednafen", ""},  // one set is the one started, or none
        {{"fceux", "mednafen"}, " mednafen ", "/bin/mednafen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.installed.join(",").toStdString() + " set " + c.program.toStdString());
        const auto find = [&](const QString& name) {
            return c.installed.contains(name) ? "/bin/" + name : QString();
        };
        EXPECT_EQ(resolveEmulator({c.program, "%f"}, find), c.started);
    }
    EXPECT_EQ(splitArguments("a 'b"), std::nullopt);
    EXPECT_EQ(splitArguments("a \"b"), std::nullopt);
    EXPECT_EQ(splitArguments("  "), QStringList());
    EXPECT_EQ(splitArguments("a\\ b ''"), QStringList({"a b", ""}))
        << "'' is an empty argument, as in a shell";
}

// The real emulator of the distribution, started by the editor as a user starts it. The demo image holds no
// game, so only its running is checked.
TEST_F(PlayTestTest, TheRealFceuxStartsOnTheDemoImage) {
    const QString fceux = findProgram("fceux");
    if (fceux.isEmpty()) {
        GTEST_SKIP() << "fceux is not installed (scripts/setup installs it)";
    }
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY"))
        << "the emulator needs an X display: run under xvfb-run";
    const fs::path demo = writeDemoImage(dir, "fceux demo.nes");
    openRom(demo);
    setEmulator("fceux", "%f");
    // The emulator gets the environment of the editor, but not the test's offscreen platform, where it cannot
    // draw; and a home of this test's own for the settings it keeps.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const QByteArray home = qgetenv("HOME");
    qunsetenv("QT_QPA_PLATFORM");
    qputenv("HOME", QFile::encodeName(pathText(dir.path())));
    pressF5();
    qputenv("QT_QPA_PLATFORM", platform);
    qputenv("HOME", home);
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    // The process the editor started is the one whose arguments name this test's own image.
    const auto running = [&]() -> pid_t {
        for (const auto& entry : fs::directory_iterator("/proc")) {
            std::ifstream in(entry.path() / "cmdline", std::ios::binary);
            const std::string cmdline((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (cmdline.find(demo.string()) != std::string::npos &&
                cmdline.find("fceux") != std::string::npos) {
                return static_cast<pid_t>(std::stol(entry.path().filename().string()));
            }
        }
        return 0;
    };
    pid_t pid = 0;
    for (int i = 0; i < 100 && pid == 0; ++i) {
        QTest::qWait(50);
        pid = running();
    }
    ASSERT_NE(pid, 0) << "fceux is not running on " << demo;
    QTest::qWait(1500);
    EXPECT_EQ(running(), pid) << "fceux ended within a second and a half";
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 40 && running() == pid; ++i) {
        QTest::qWait(50);
    }
    if (running() == pid) {
        ::kill(pid, SIGKILL);
    }
}

}  // namespace
}  // namespace varnel::test
