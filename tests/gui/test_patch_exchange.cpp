// "File" > "Export Patch..." and "File" > "Apply Patch..." through the frame's menu: the patch written is the
// one an applier made from the formats' published descriptions needs, an applied patch reaches the file and
// every window, and each refusal writes nothing and changes nothing in the editor.

#include "exchange/patch_exchange.h"
#include "romdata/patches/patch.h"
#include "tests/data/patches/reference_patchers.h"
#include "tests/gui/editor_fixture.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace varnel::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Bytes that differ from the demo image in the room sets, the layout table and one far from both.
Bytes modifiedDemo(Bytes bytes) {
    bytes.at(roomByteOffset(1, 0, 0x12)) ^= 0x21;
    bytes.at(roomByteOffset(3, 5, 0x7F)) ^= 0x04;
    for (std::size_t o = 0x160EE + 5 * 12; o < 0x160EE + 6 * 12; ++o) {
        bytes.at(o) = 0x52;
    }
    bytes.at(0x9000) ^= 0xFF;
    return bytes;
}

class PatchExchangeTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        app.window<PatchExchange>().setAsker([this](QWidget*, const PatchFileRequest& request) {
            patchRequests.push_back(request);
            if (patchAnswers.empty()) {
                ADD_FAILURE() << "asked once more than expected: " << request.title.toStdString();
                return PatchFileAnswer{};
            }
            PatchFileAnswer next = patchAnswers.front();
            patchAnswers.erase(patchAnswers.begin());
            return next;
        });
        app.messages().setAnswerer([this](const QString& question) {
            questions << question;
            return answerYes;
        });
        original = writeDemoImage(dir, "original.nes");
        image = dir / "edited.nes";
        writeFile(image, modifiedDemo(readFile(original)));
        openRom(image);
        ASSERT_TRUE(doc().isOpen());
        messages.clear();
    }

    // Makes the open room differ from the file, as typing in its windows would.
    void editOpenRoom() {
        doc().openRoom(0x20);
        RoomFields fields = doc().openRoom()->fields;
        fields.darkRoom = !fields.darkRoom;
        doc().editRoomFields(fields, "Dark Room");
        ASSERT_TRUE(doc().hasUnsavedEdits());
    }

    fs::path image;
    fs::path original;
    std::vector<PatchFileAnswer> patchAnswers;
    std::vector<PatchFileRequest> patchRequests;
    QStringList questions;
    bool answerYes = false;
};

TEST_F(PatchExchangeTest, ExportedPatchesTurnTheUnmodifiedImageIntoTheOpenOne) {
    const Bytes before = readFile(original);
    const Bytes after = readFile(image);
    const struct {
        const char* typed;
        QString filter;
        const char* written;
        PatchFormat format;
    } cases[] = {
        {"dungeon.ips", kPatchSaveFilters[0], "dungeon.ips", PatchFormat::Ips},
        // A name of neither format gets the type chosen, and keeps its name.
        {"dungeon", kPatchSaveFilters[1], "dungeon", PatchFormat::Bps},
        // A name's own extension decides over the file type chosen.
        {"named.ips", kPatchSaveFilters[1], "named.ips", PatchFormat::Ips},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        patchAnswers = {{pathText(original), {}}, {pathText(dir / c.typed), c.filter}};
        messages.clear();
        action("Export_Patch_Menu")->trigger();
        EXPECT_TRUE(patchAnswers.empty());
        ASSERT_TRUE(fs::exists(dir / c.written)) << messages.join("\n").toStdString();
        const Bytes patch = readFile(dir / c.written);
        EXPECT_EQ(detectPatchFormat(patch), c.format);
        EXPECT_EQ(c.format == PatchFormat::Ips ? applyIps(patch, before) : applyBps(patch, before), after);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].contains(QString::fromUtf8(c.written))) << messages[0].toStdString();
    }
    EXPECT_EQ(readFile(original), before) << "export only reads the images";
    EXPECT_EQ(readFile(image), after);
    // The first question is for the unmodified image, in the open image's folder; the second where to write.
    ASSERT_GE(patchRequests.size(), 2U);
    EXPECT_EQ(patchRequests[0].title, kUnmodifiedImageTitle);
    EXPECT_FALSE(patchRequests[0].save);
    EXPECT_EQ(patchRequests[1].title, kExportPatchTitle);
    EXPECT_TRUE(patchRequests[1].save);
    EXPECT_EQ(patchRequests[1].nameFilters, kPatchSaveFilters);
}

TEST_F(PatchExchangeTest, ExportRefusesWithAClearMessageAndWritesNothing) {
    const Bytes demo = readFile(original);
    const struct {
        const char* name;
        std::function<Bytes()> unmodified;
        const char* says;
    } cases[] = {
        {"different length",
         [&] {
             Bytes b = demo;
             b.push_back(0);
             return b;
         },
         "differ in length"},
        {"same images", [&] { return readFile(image); }, "the same bytes"},
        {"not iNES",
         [&] {
             Bytes b = demo;
             b.at(0) = 'X';
             return b;
         },
         "iNES"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path other = dir / (std::string(c.name) + ".nes");
        writeFile(other, c.unmodified());
        patchAnswers = {{pathText(other), {}}};
        messages.clear();
        action("Export_Patch_Menu")->trigger();
        EXPECT_TRUE(patchAnswers.empty());
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].contains(c.says)) << messages[0].toStdString();
        EXPECT_TRUE(messages[0].contains("No patch was made.")) << messages[0].toStdString();
        patchAnswers.clear();
    }
    EXPECT_EQ(patchRequests.size(), 3U) << "never asked where to write";

    // Never over one of its own images, by its name or through a link, and never under another name instead.
    patchAnswers = {{pathText(original), {}}, {pathText(original), kPatchSaveFilters[0]}};
    messages.clear();
    action("Export_Patch_Menu")->trigger();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("one of the two images it is made from. Nothing was written."))
        << messages[0].toStdString();
    EXPECT_EQ(readFile(original), demo);
    EXPECT_FALSE(fs::exists(dir / "original.nes.ips"));
    fs::create_symlink(image, dir / "link.bps");
    patchAnswers = {{pathText(original), {}}, {pathText(dir / "link.bps"), kPatchSaveFilters[0]}};
    const std::vector<std::uint8_t> edited = readFile(image);
    messages.clear();
    action("Export_Patch_Menu")->trigger();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("one of the two images it is made from. Nothing was written."))
        << messages[0].toStdString();
    EXPECT_EQ(readFile(image), edited);
    EXPECT_TRUE(fs::is_symlink(dir / "link.bps"));
}

// The patch goes exactly where the name confirmed says, in the format its extension names or else the type
// chosen: no extension is added behind the file dialog's back, so the file the dialog asked about replacing
// is the file written, and a file of the name with an extension added is left alone.
TEST_F(PatchExchangeTest, ThePatchIsWrittenUnderExactlyTheNameConfirmed) {
    const Bytes before = readFile(original);
    const Bytes after = readFile(image);
    const Bytes untouched = {'k', 'e', 'e', 'p'};
    const struct Case {
        const char* typed;
        QString filter;
        PatchFormat format;
        const char* extended;  // the name with the type's extension, which must stay as it was
    } cases[] = {
        {"keep.nes", kPatchSaveFilters[0], PatchFormat::Ips, "keep.nes.ips"},
        {"keep", kPatchSaveFilters[1], PatchFormat::Bps, "keep.bps"},
        {"keep.txt", kPatchSaveFilters[1], PatchFormat::Bps, "keep.txt.bps"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        writeFile(dir / c.extended, untouched);
        patchAnswers = {{pathText(original), {}}, {pathText(dir / c.typed), c.filter}};
        messages.clear();
        action("Export_Patch_Menu")->trigger();
        ASSERT_TRUE(fs::exists(dir / c.typed)) << messages.join("\n").toStdString();
        const Bytes patch = readFile(dir / c.typed);
        EXPECT_EQ(detectPatchFormat(patch), c.format);
        EXPECT_EQ(c.format == PatchFormat::Ips ? applyIps(patch, before) : applyBps(patch, before), after);
        EXPECT_EQ(readFile(dir / c.extended), untouched);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].contains(pathText(dir / c.typed) + " holds")) << messages[0].toStdString();
    }

    // A name that leads to an image other than the two is refused as well, and written under no other name.
    const fs::path third = writeDemoImage(dir, "third.nes");
    const Bytes thirdBytes = readFile(third);
    patchAnswers = {{pathText(original), {}}, {pathText(third), kPatchSaveFilters[0]}};
    messages.clear();
    action("Export_Patch_Menu")->trigger();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("iNES image")) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains("Nothing was written.")) << messages[0].toStdString();
    EXPECT_EQ(readFile(third), thirdBytes);
    EXPECT_FALSE(fs::exists(dir / "third.nes.ips"));
}

// A FIFO named as the patch gets the patch written into it, and stays a FIFO: a reader waiting on it reads
// the whole patch (a few bytes here, well within what the pipe holds, so the reader need not run meanwhile).
TEST_F(PatchExchangeTest, APatchNamedAsAFifoIsWrittenIntoIt) {
    const fs::path fifo = dir / "patch.ips";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The reader's end is open before the export, so the editor's open for writing does not wait.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    patchAnswers = {{pathText(original), {}}, {pathText(fifo), kPatchSaveFilters[1]}};
    action("Export_Patch_Menu")->trigger();
    Bytes read;
    std::uint8_t chunk[4096];
    for (ssize_t got = 0; (got = ::read(reader, chunk, sizeof chunk)) > 0;) {
        read.insert(read.end(), chunk, chunk + got);
    }
    ::close(reader);
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(detectPatchFormat(read), PatchFormat::Ips) << "the name's extension decides";
    EXPECT_EQ(applyIps(read, readFile(original)), readFile(image));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("holds the bytes")) << messages[0].toStdString();
}

// Through the real file dialog: the open image's name typed, the dialog asks whether to replace that very
// file; told yes, the editor refuses, and writes no file under another name instead.
TEST_F(PatchExchangeTest, TheFileDialogAsksAboutTheFileThatWouldBeWritten) {
    app.window<PatchExchange>().setAsker([this](QWidget* parent, const PatchFileRequest& request) {
        patchRequests.push_back(request);
        return request.save ? PatchExchange::askWithFileDialog(parent, request)
                            : PatchFileAnswer{pathText(original), {}};
    });
    const Bytes edited = readFile(image);
    QString question;
    whenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        QTest::mouseClick(name, Qt::LeftButton);
        name->selectAll();
        QTest::keyClicks(name, "edited.nes");
        // The question whether to replace the file is a modal box of its own, over the dialog.
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                question = box->text();
                box->button(QMessageBox::Yes)->click();
            }
        });
        QTest::keyClick(name, Qt::Key_Return);
    });
    action("Export_Patch_Menu")->trigger();
    EXPECT_TRUE(question.startsWith("edited.nes already exists")) << question.toStdString();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("one of the two images it is made from. Nothing was written."))
        << messages[0].toStdString();
    EXPECT_EQ(readFile(image), edited);
    EXPECT_FALSE(fs::exists(dir / "edited.nes.ips"));
    EXPECT_FALSE(fs::exists(dir / "edited.ips"));
}

TEST_F(PatchExchangeTest, UnsavedEditsAreToldWithTheOfferToSaveThemFirst) {
    editOpenRoom();
    const Bytes edited = readFile(image);
    for (const char* menu : {"Export_Patch_Menu", "Apply_Patch_Menu"}) {
        SCOPED_TRACE(menu);
        questions.clear();
        answerYes = false;
        action(menu)->trigger();
        ASSERT_EQ(questions.size(), 1);
        EXPECT_TRUE(questions[0].contains("the room in the room editor")) << questions[0].toStdString();
        EXPECT_TRUE(questions[0].contains("Save them first?")) << questions[0].toStdString();
        EXPECT_TRUE(patchRequests.empty()) << "cancelled before any file is asked for";
        EXPECT_EQ(readFile(image), edited);
        EXPECT_TRUE(doc().hasUnsavedEdits());
    }

    // Saved first, the room's byte goes into the file, and the patch holds it.
    answerYes = true;
    patchAnswers = {{pathText(original), {}}, {pathText(dir / "saved.ips"), kPatchSaveFilters[0]}};
    action("Export_Patch_Menu")->trigger();
    EXPECT_FALSE(doc().hasUnsavedEdits());
    const Bytes saved = readFile(image);
    EXPECT_EQ(changedBytes(edited, saved).size(), 1U) << "the dark-room flag of room 20";
    EXPECT_EQ(applyIps(readFile(dir / "saved.ips"), readFile(original)), saved);
}

TEST_F(PatchExchangeTest, AppliedPatchReachesTheFileAndEveryWindow) {
    // The open image is the demo image now; the patch makes it the modified one.
    writeFile(image, readFile(original));
    openRom(image);
    doc().openRoom(0x12);
    const Bytes target = modifiedDemo(readFile(original));
    for (const PatchFormat format : {PatchFormat::Bps, PatchFormat::Ips}) {
        SCOPED_TRACE(std::string(patchFormatName(format)));
        writeFile(image, readFile(original));
        openRom(image);
        const fs::path patchFile = dir / (format == PatchFormat::Ips ? "p.ips" : "p.bps");
        writeFile(patchFile, makePatch(format, readFile(original), target));
        patchAnswers = {{pathText(patchFile), {}}};
        messages.clear();
        action("Apply_Patch_Menu")->trigger();
        EXPECT_EQ(readFile(image), target);
        ASSERT_EQ(messages.size(), 1);
        const QString changed =
            QString("changed %1 bytes").arg(changedBytes(readFile(original), target).size());
        EXPECT_TRUE(messages[0].contains(changed)) << messages[0].toStdString();
        EXPECT_TRUE(cacheHolds(doc().roomSet(), image, 1)) << "the grid shows the patched room set";
        ASSERT_TRUE(doc().openRoom());
        EXPECT_EQ(doc().openRoom()->record.roomNS, target.at(roomByteOffset(1, 0, 0x12)))
            << "the room editor shows the patched room";
        EXPECT_FALSE(doc().hasUnsavedEdits());
    }
}

TEST_F(PatchExchangeTest, RefusedPatchesLeaveTheImageAndTheWindowsUnchanged) {
    const Bytes demo = readFile(original);
    writeFile(image, demo);
    openRom(image);
    const Bytes target = modifiedDemo(demo);
    const Bytes goodBps = makePatch(PatchFormat::Bps, demo, target);
    const Bytes goodIps = makePatch(PatchFormat::Ips, demo, target);
    const struct {
        const char* name;
        const char* file;
        Bytes patch;
    } cases[] = {
        {"BPS with a wrong CRC", "crc.bps",
         [&] {
             Bytes b = goodBps;
             b.at(b.size() - 8) ^= 0x01;  // the target's CRC
             return b;
         }()},
        {"truncated IPS", "cut.ips", Bytes(goodIps.begin(), goodIps.begin() + 12)},
        {"reaching past the end", "far.ips",
         [&] {
             const std::size_t end = demo.size() - 1;
             return Bytes{'P',
                          'A',
                          'T',
                          'C',
                          'H',
                          static_cast<std::uint8_t>(end >> 16),
                          static_cast<std::uint8_t>(end >> 8),
                          static_cast<std::uint8_t>(end),
                          0x00,
                          0x02,
                          0x11,
                          0x22,
                          'E',
                          'O',
                          'F'};
         }()},
        {"setting the trainer flag", "trainer.ips",
         Bytes{'P', 'A', 'T', 'C', 'H', 0x00, 0x00, 0x06, 0x00, 0x01,
               static_cast<std::uint8_t>(demo.at(6) | 0x04), 'E', 'O', 'F'}},
        {"growing the image", "grow.bps",
         [&] {
             Bytes longer = target;
             longer.push_back(0x99);
             Bytes p = {'B', 'P', 'S', '1'};
             putBpsNumber(p, demo.size());
             putBpsNumber(p, longer.size());
             putBpsNumber(p, 0);
             putBpsNumber(p, ((longer.size() - 1) << 2) | 1);  // one target read of everything
             p.insert(p.end(), longer.begin(), longer.end());
             return finishBps(p, demo, longer);
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(dir / c.file, c.patch);
        patchAnswers = {{pathText(dir / c.file), {}}};
        messages.clear();
        bool reloaded = false;
        const auto connection =
            QObject::connect(&doc(), &ImageDocument::imageOpened, [&] { reloaded = true; });
        action("Apply_Patch_Menu")->trigger();
        QObject::disconnect(connection);
        EXPECT_EQ(readFile(image), demo);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].contains("Nothing was written")) << messages[0].toStdString();
        EXPECT_TRUE(messages[0].contains(QString::fromUtf8(c.file))) << messages[0].toStdString();
        EXPECT_FALSE(reloaded);
    }
}

TEST_F(PatchExchangeTest, CommandsWaitForAnImage) {
    Application fresh(settingsIn(dir, "fresh.conf"));
    fresh.start();
    for (const char* name : {"Export_Patch_Menu", "Apply_Patch_Menu", "Play_Test_Menu"}) {
        EXPECT_FALSE(fresh.mainWindow().findChild<QAction*>(name)->isEnabled()) << name;
        EXPECT_TRUE(action(name)->isEnabled()) << name << " with an image open";
    }
}

}  // namespace
}  // namespace varnel::test
