// What is typed into a box and not sent yet (the exit of a tunnel, before the box is left) goes with every
// command that writes or copies the room, however the user reaches it: the window that holds it is asked
// first, and a text it refuses stops the command with nothing written.

#include "tests/gui/room_save_fixture.h"

#include "document/record_clipboard.h"
#include "exchange/patch_exchange.h"
#include "tools/demo_image.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <functional>

namespace varnel::test {
namespace {

class TypedInputTest : public RoomSaveTest {
protected:
    void SetUp() override {
        RoomSaveTest::SetUp();
        frame().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame()));
        app.window<PatchExchange>().setAsker([this](QWidget*, const PatchFileRequest&) {
            ++patchRequests;
            // The unmodified image, then where to write: a patch beside it.
            return patchRequests == 1 ? PatchFileAnswer{pathText(original), {}}
                                      : PatchFileAnswer{pathText(dir / "work.ips"), kPatchSaveFilters[0]};
        });
        app.messages().setAnswerer([this](const QString& question) {
            questions << question;
            return true;
        });
        original = writeDemoImage(dir, "original.nes");
        openRoom(demo::kTunnelRoom);
        QGuiApplication::clipboard()->clear();
    }

    // Types into the first exit box of the tunnel after a click into it, and stays there.
    void typeExitAndStay(const QString& text) {
        auto* exit = inProperties<QLineEdit>("Tunnel_Exit1");
        QTest::mouseClick(exit, Qt::LeftButton, {}, QPoint(4, exit->height() / 2));
        ASSERT_EQ(QApplication::focusWidget(), exit);
        exit->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), text);
    }

    std::filesystem::path original;
    int patchRequests = 0;
    QStringList questions;
};

struct Way {
    const char* name;
    std::function<void(TypedInputTest&)> run;
    bool writes;  // into the image; else onto the clipboard
};

void PrintTo(const Way& way, std::ostream* out) {
    *out << way.name;
}

void pressHere(const QKeySequence& keys) {
    QTest::keySequence(QApplication::focusWidget(), keys);
}

const Way kWays[] = {
    {"Ctrl+S in the box", [](TypedInputTest&) { pressHere(QKeySequence("Ctrl+S")); }, true},
    {"File > Save (Current Room only)", [](TypedInputTest& t) { t.action("Save_Cur_Menu")->trigger(); },
     true},
    {"File > Save", [](TypedInputTest& t) { t.action("Save_Menu")->trigger(); }, true},
    {"File > Export Patch..., saving first",
     [](TypedInputTest& t) { t.action("Export_Patch_Menu")->trigger(); }, true},
    {"Edit > Copy Room", [](TypedInputTest& t) { t.action("Copy_Room_Menu")->trigger(); }, false},
    {"Ctrl+C in the box", [](TypedInputTest&) { pressHere(QKeySequence("Ctrl+C")); }, false},
};

class TypedInputGoes : public TypedInputTest, public ::testing::WithParamInterface<Way> {};

TEST_P(TypedInputGoes, WithTheRoomItWritesOrCopies) {
    const Way& way = GetParam();
    const std::vector<std::uint8_t> before = readFile(image);
    RoomRecord expected = roomOnDisk(1, demo::kTunnelRoom.room);
    ASSERT_NE(expected.roomNS, 0x12);
    expected.roomNS = 0x12;

    typeExitAndStay("12");
    way.run(*this);

    if (way.writes) {
        EXPECT_EQ(changedBytes(before, readFile(image)),
                  expectedChanges(before, 1, demo::kTunnelRoom.room, expected));
        EXPECT_FALSE(doc().hasUnsavedEdits());
    } else {
        EXPECT_EQ(roomFromMimeData(QGuiApplication::clipboard()->mimeData()), expected);
        EXPECT_EQ(readFile(image), before);
    }
    EXPECT_TRUE(messages.filter("not a valid").isEmpty()) << messages.join("|").toStdString();
}

// A text that is no room stops the command as leaving the box would: the user is told, the box gets the
// room's exit back, and nothing is written, copied or asked for.
TEST_P(TypedInputGoes, NotWhenItIsNoRoom) {
    const Way& way = GetParam();
    const std::vector<std::uint8_t> before = readFile(image);
    const RoomRecord onDisk = roomOnDisk(1, demo::kTunnelRoom.room);

    typeExitAndStay("ZZ");
    way.run(*this);

    EXPECT_EQ(messages, QStringList{kNotAValidRoom});
    EXPECT_EQ(inProperties<QLineEdit>("Tunnel_Exit1")->text(),
              QString::fromStdString(byteToHex(onDisk.roomNS)));
    EXPECT_EQ(readFile(image), before);
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    EXPECT_TRUE(copied == nullptr || copied->formats().isEmpty());
    EXPECT_EQ(patchRequests, 0);
    EXPECT_TRUE(questions.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(EveryWay, TypedInputGoes, ::testing::ValuesIn(kWays));

}  // namespace
}  // namespace varnel::test
