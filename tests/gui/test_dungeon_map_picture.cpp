// "Save Map Image...": where it offers to save, what the picture shows at one pixel per room pixel, and what
// it does with every kind of file it may be pointed at.

#include "tests/gui/dungeon_map_fixture.h"

#include <QFileDialog>
#include <QPushButton>

#include <sys/stat.h>

#include <fstream>
#include <future>
#include <iterator>

namespace varnel::test {
namespace {

namespace fs = std::filesystem;

const QByteArray kPngSignature("\x89PNG\r\n\x1a\n", 8);

std::vector<std::uint8_t> readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool isPng(const std::vector<std::uint8_t>& bytes) {
    return bytes.size() > 8 && QByteArray(reinterpret_cast<const char*>(bytes.data()), 8) == kPngSignature;
}

TEST_F(DungeonMapTest, SaveMapImageOffersTheImagesFolderWithTheSetInTheName) {
    struct Case {
        const char* setItem;
        const char* name;
    };
    const Case cases[] = {
        {"D1_1", "demo-map-1st-quest-dungeons-1-6.png"},
        {"D2_2", "demo-map-2nd-quest-dungeons-7-9.png"},
    };
    openMap();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        action(c.setItem)->trigger();
        const fs::path chosen = dir / (std::string("chosen-") + c.name);
        whenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->objectName(), "SaveMapImageDialog");
            EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
            EXPECT_EQ(toPath(dialog->directory().absolutePath()), dir.path());
            ASSERT_FALSE(dialog->selectedFiles().isEmpty());
            EXPECT_EQ(toPath(dialog->selectedFiles().front()), dir / c.name);
            dialog->selectFile(pathText(chosen));
            static_cast<QDialog*>(dialog)->accept();
        });
        QTest::mouseClick(map().findChild<QPushButton*>("SaveMapImageButton"), Qt::LeftButton);
        EXPECT_TRUE(isPng(readAll(chosen)));
        EXPECT_EQ(QImage(pathText(chosen)).size(), MapGeometry(32).mapSize());
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
}

// The letters of the levels' marks grow with the room: in a picture of 353-pixel rooms they are as legible
// beside their room as in the window.
TEST_F(DungeonMapTest, TheMarksInThePictureScaleWithTheRoom) {
    openMap();
    const QImage picture = map().mapImage();
    const QRect entrance = MapGeometry(32).roomPlace(levelOnDisk(1, 1).entrance);
    // The label's box starts inside the room's outline, in the entrance mark's green; its height is the
    // run of that green down a column near its left end.
    const QColor markGreen(30, 150, 60);
    int tallest = 0;
    for (int x = entrance.left(); x < entrance.left() + entrance.width() / 4; ++x) {
        int run = 0;
        for (int y = entrance.top(); y < entrance.top() + entrance.height() / 2; ++y) {
            run = QColor(picture.pixel(x, y)) == markGreen ? run + 1 : 0;
            tallest = std::max(tallest, run);
        }
    }
    EXPECT_GE(tallest, 353 / 10) << "the mark is " << tallest << " pixels tall in a room 353 tall";
    // And on the screen, in a room a few dozen pixels tall, it fits the room.
    map().setZoom(4);
    const QImage shown = room(levelOnDisk(1, 1).entrance)->grab().toImage();
    int onScreen = 0;
    for (int x = 0; x < shown.width() / 4; ++x) {
        int run = 0;
        for (int y = 0; y < shown.height(); ++y) {
            run = QColor(shown.pixel(x, y)) == markGreen ? run + 1 : 0;
            onScreen = std::max(onScreen, run);
        }
    }
    EXPECT_GT(onScreen, 0);
    EXPECT_LT(onScreen, shown.height() / 2);
}

// Written whole and in place into what can take it; never over the image, by any name.
TEST_F(DungeonMapTest, ThePictureIsWrittenWholeAndNeverOverTheImage) {
    openMap();
    const std::vector<std::uint8_t> imageBefore = readFile(image);
    fs::create_symlink(image, dir / "link.png");
    writeFile(dir / "old.png", std::vector<std::uint8_t>(100000, 'x'));
    const fs::path fifo = dir / "pipe.png";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        fs::path target;
        bool written;
        const char* said;  // in the message, when refused
    };
    const Case cases[] = {
        {dir / "new.png", true, ""},
        {dir / "old.png", true, ""},
        {fifo, true, ""},
        {image, false, "is the image"},
        {dir / "link.png", false, "is the image"},
        {dir / "missing" / "map.png", false, "could not be written"},
        {"/dev/full", false, "could not be written"},
    };
    // Made once, written to each as "Save Map Image..." writes it.
    const QByteArray png = map().mapPng();
    ASSERT_TRUE(png.startsWith(kPngSignature));
    EXPECT_EQ(QImage::fromData(png).size(), MapGeometry(32).mapSize());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.string());
        messages.clear();
        // A reader waits on the FIFO, as a program the picture is piped to would.
        std::future<std::vector<std::uint8_t>> reader;
        if (c.target == fifo) {
            reader = std::async(std::launch::async, [&] { return readAll(fifo); });
        }
        const bool ok = map().writeMapPng(pathText(c.target), png);
        EXPECT_EQ(ok, c.written);
        if (c.written) {
            EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
            const std::vector<std::uint8_t> bytes = c.target == fifo ? reader.get() : readFile(c.target);
            EXPECT_EQ(
                QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())),
                png);
        } else {
            ASSERT_EQ(messages.size(), 1);
            EXPECT_TRUE(messages[0].contains(c.said)) << messages[0].toStdString();
            EXPECT_TRUE(messages[0].startsWith("The map image ")) << messages[0].toStdString();
        }
        if (c.target == fifo) {
            EXPECT_TRUE(fs::is_fifo(fifo));
        }
    }
    EXPECT_EQ(readFile(image), imageBefore);
    EXPECT_TRUE(fs::is_symlink(dir / "link.png"));
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

}  // namespace
}  // namespace varnel::test
