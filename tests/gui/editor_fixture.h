#pragma once

#include "document/path_text.h"
#include "roommap/room_grid.h"
#include "shell/application.h"
#include "shell/image_path_window.h"
#include "shell/main_window.h"
#include "tests/support/image_fixture.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMdiSubWindow>
#include <QSettings>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// Qt texts in test failures as text rather than bytes.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace varnel::test {

// Runs `inside` on the modal window once its loop is running, then makes sure the window goes away, so a
// failing check can never leave the test waiting on a dialog.
inline void whenModal(const std::function<void(QWidget*)>& inside) {
    QTimer::singleShot(0, [inside] {
        inside(QApplication::activeModalWidget());
        if (QWidget* still = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "the modal window was left open";
            still->close();
        }
    });
}

// File offset of room `room` in table `table` (0 to 5, in file order) of room set `set`.
inline std::size_t roomByteOffset(int set, int table, int room) {
    return static_cast<std::size_t>(0x18710 + 0x300 * (set - 1) + 0x80 * table + room);
}

// Fills the room-set block of an image with bytes that differ from set to set, table to table and between
// images of different `seed`, so a cache holding the wrong set or the wrong image shows.
inline void stampRoomSets(const std::filesystem::path& image, int seed) {
    std::vector<std::uint8_t> bytes = readFile(image);
    for (std::size_t offset = 0x18710; offset < 0x19310; ++offset) {
        bytes.at(offset) =
            static_cast<std::uint8_t>(offset * 31 + (offset >> 7) + static_cast<std::size_t>(seed) * 101);
    }
    writeFile(image, bytes);
}

// A menu item's caption as the user reads it: the '&' that marks its mnemonic is underlining, not text.
inline QString shownText(const QAction* item) {
    return QString(item->text()).remove('&');
}
inline QString shownTitle(const QString& title) {
    return QString(title).remove('&');
}

// A window's caption as the user reads it, "*" and all.
inline QString caption(const QWidget& window) {
    return window.windowTitle();
}

// Every cell 0-127 of the cache against the image's bytes of one set; the first mismatch is reported.
inline ::testing::AssertionResult cacheHolds(const RoomSetCache& cache, const std::filesystem::path& image,
                                             int set) {
    const std::vector<std::uint8_t> bytes = readFile(image);
    for (std::int16_t room = 0; room < 128; ++room) {
        const std::uint8_t cached[6] = {cache.getRmNS(room),   cache.getRmEW(room),
                                        cache.getRmMon(room),  cache.getRmLayout(room),
                                        cache.getRmItem(room), cache.getRmSpec(room)};
        for (int table = 0; table < 6; ++table) {
            const std::uint8_t expected = bytes.at(roomByteOffset(set, table, room));
            if (cached[table] != expected) {
                return ::testing::AssertionFailure()
                       << "room " << room << " table " << table << " of set " << set << ": cache "
                       << int{cached[table]} << ", image " << int{expected};
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// Records the order in which watched windows receive their close event.
class CloseRecorder : public QObject {
public:
    QStringList order;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close) {
            order << watched->objectName();
        }
        return false;
    }
};

// Settings in a file of a test's own, so that what one test keeps never reaches another.
inline std::unique_ptr<QSettings> settingsIn(const TempDir& dir, const char* name = "settings.conf") {
    return std::make_unique<QSettings>(pathText(dir / name), QSettings::IniFormat);
}

// A freshly started editor whose messages are recorded and whose "Load File" dialog answers from `answer`
// (an empty answer is a cancel).
class EditorTest : public ::testing::Test {
public:
    void SetUp() override {
        app.messages().setRecorder([this](const QString& text) { messages << text; });
        app.mainWindow().openDialog().setAsker([this](QWidget*, const FileRequest& request) {
            requests.push_back(request);
            return answer;
        });
        app.systemInfo().setLauncher([](const QString&, const QStringList&) { return false; });
        app.start();
    }

    MainWindow& frame() { return app.mainWindow(); }
    RoomGrid& grid() { return app.window<RoomGrid>(); }
    ImagePathWindow& rom() { return app.window<ImagePathWindow>(); }
    ImageDocument& doc() { return app.document(); }
    QMdiSubWindow* gridFrame() { return qobject_cast<QMdiSubWindow*>(grid().parentWidget()); }

    QAction* action(const char* name) {
        auto* found = frame().findChild<QAction*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // A demo image with stamped room sets.
    std::filesystem::path makeImage(const char* name, int seed = 1) {
        const std::filesystem::path image = writeDemoImage(dir, name);
        stampRoomSets(image, seed);
        return image;
    }

    // Puts a room's bytes into the document's cache only (ImageDocument::storeOpenRoomInCache): the cache
    // then differs from the image.
    void putInCache(std::int16_t room, const RoomRecord& record) {
        const auto open = doc().openRoom();
        doc().openRoom(room);
        doc().editRoom(record, "test");
        ASSERT_TRUE(doc().storeOpenRoomInCache());
        if (open) {
            doc().openRoom(open->room);
        } else {
            doc().closeRoom();
        }
    }

    // "File" > "Open Rom", with the dialog answering `path` (empty: cancel).
    void openRom(const std::filesystem::path& path) {
        answer = path;
        action("open_menu")->trigger();
    }

    TempDir dir;
    Application app{settingsIn(dir)};
    QStringList messages;
    std::vector<FileRequest> requests;
    std::filesystem::path answer;
};

}  // namespace varnel::test
