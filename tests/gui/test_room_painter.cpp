// The one room painter against the room editor: the editor draws a room pixel for pixel as its picture boxes
// drew it on their own, and the painter draws the same picture from the room's record, its layout's codes and
// the pictures, which is how the dungeon map draws it. Run as well with QT_SCALE_FACTOR 1.5 and 2
// (tests/CMakeLists.txt), where the placeholder columns have pixels of their own for the screen.

#include "tests/gui/room_editor_fixture.h"

#include "artwork/column_picture_library.h"
#include "artwork/room_geometry.h"
#include "artwork/room_painter.h"
#include "widgets/picture_box.h"

#include <QPainter>
#include <QtMath>

namespace varnel::test {
namespace {

// The room area of the editor's client area, in the picture's own pixels (more on a scaled screen); on a
// screen scaled 1.5x the half pixel at its far edges, shared with what lies beside the room, is left out.
QRect inPixels(const QRect& area, qreal ratio) {
    return {QPoint(qRound(area.left() * ratio), qRound(area.top() * ratio)),
            QSize(qFloor(area.width() * ratio), qFloor(area.height() * ratio))};
}

QImage roomArea(const QImage& client) {
    return client.copy(inPixels(geometry::fullRoomBox().box, client.devicePixelRatio()))
        .convertToFormat(QImage::Format_RGB32);
}

// The painter's picture of a room, at the room's size on a screen of that pixel ratio, as the editor paints.
QImage painted(const RoomLook& look, qreal ratio) {
    QImage image(inPixels(QRect(0, 0, RoomPainter::kWidth, RoomPainter::kHeight), ratio).size(),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setDevicePixelRatio(ratio);
    QPainter painter(&image);
    RoomPainter().paint(painter, QRect(0, 0, RoomPainter::kWidth, RoomPainter::kHeight), look);
    painter.end();
    image.setDevicePixelRatio(1);
    return image;
}

// How the room editor drew before it drew through the painter: a black room and, over it, one picture box per
// picture, each drawing itself, in the editor's stacking order.
class BoxesOnBlack : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(geometry::fullRoomBox().box, Qt::black);
    }
};

QImage drawnByBoxes(const RoomEditor& editor) {
    BoxesOnBlack reference;
    reference.setFixedSize(editor.size());
    const auto* room = editor.findChild<QWidget*>("RoomCanvas");
    for (const PictureBox* shown : room->findChildren<PictureBox*>(Qt::FindDirectChildrenOnly)) {
        auto* box = new PictureBox(&reference);
        box->setGeometry(shown->geometry());
        box->setPixmap(shown->pixmap());
        box->setVisible(!shown->isHidden());
    }
    return roomArea(reference.grab().toImage());
}

::testing::AssertionResult samePixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) {
        return ::testing::AssertionFailure() << "sizes differ";
    }
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) {
                return ::testing::AssertionFailure() << "first difference at " << x << "," << y << ": "
                                                     << std::hex << a.pixel(x, y) << " and " << b.pixel(x, y);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

struct PainterCase {
    const char* what;
    demo::DemoRoom room;
};

class RoomPainterTest : public RoomEditorTest, public ::testing::WithParamInterface<PainterCase> {};

TEST_P(RoomPainterTest, DrawsTheRoomAsTheRoomEditorDoes) {
    openRoom(GetParam().room);
    ASSERT_EQ(shownRoomNumber(), GetParam().room.room);
    const QImage editorDrawing = roomArea(editor().grab().toImage());
    // The editor looks as it did when each box drew its own picture.
    EXPECT_TRUE(samePixels(editorDrawing, drawnByBoxes(editor())));

    const RoomRecord record = shownRecord();
    RoomLook look = roomLookOf(record, doc().layoutColumns(layoutNumberOf(record)), app.columnPictures());
    look.dark = false;  // the map shades dark rooms; the editor shows them as they are
    EXPECT_TRUE(samePixels(painted(look, editor().devicePixelRatioF()), editorDrawing));
}

INSTANTIATE_TEST_SUITE_P(DemoRooms, RoomPainterTest,
                         ::testing::Values(PainterCase{"opened", demo::kDoorExamples[0].at},
                                           PainterCase{"fake_wall", demo::kDoorExamples[2].at},
                                           PainterCase{"bombable", demo::kDoorExamples[4].at},
                                           PainterCase{"locked", demo::kDoorExamples[5].at},
                                           PainterCase{"second_locked", demo::kDoorExamples[6].at},
                                           PainterCase{"shutters", demo::kDoorExamples[7].at},
                                           PainterCase{"tunnel", demo::kTunnelRoom},
                                           PainterCase{"item_stash", demo::kItemStashRoom},
                                           PainterCase{"dark", demo::kDarkRoom},
                                           PainterCase{"set_4_spare", demo::kUnnamedSpecialRoom}),
                         [](const auto& each) { return std::string(each.param.what); });

TEST_F(RoomEditorTest, RoomEditorShowsTheWallWhileTheDoorDialogAsksForThatSide) {
    openRoom(demo::kDoorExamples[5].at);  // locked on the east
    const QImage before = roomArea(editor().grab().toImage());
    auto* locked = editor().findChild<PictureBox*>("DE_L");
    ASSERT_NE(locked, nullptr);
    // As a click does before the dialog opens.
    locked->hide();
    const QImage during = roomArea(editor().grab().toImage());
    EXPECT_FALSE(samePixels(before, during));
    EXPECT_TRUE(samePixels(during, drawnByBoxes(editor())));
    locked->show();
}

TEST_F(RoomEditorTest, RoomWithoutLayoutIsDrawnWithItsPlaceholdersByBoth) {
    patchRoom(demo::kNoLayoutRoom.set, demo::kNoLayoutRoom.room, demo::noLayoutRoomRecord());
    openRoom(demo::kNoLayoutRoom);
    const QImage editorDrawing = roomArea(editor().grab().toImage());
    EXPECT_TRUE(samePixels(editorDrawing, drawnByBoxes(editor())));
    RoomLook look = roomLookOf(shownRecord(), {}, app.columnPictures());
    look.dark = false;
    EXPECT_TRUE(samePixels(painted(look, editor().devicePixelRatioF()), editorDrawing));
}

// At the map's sizes each door kind has a colour of its own, unlike the wall and unlike each other, drawn
// where the door lies and not blurred into the wall.
TEST(RoomPainterSymbols, DoorKindsDifferAtMapScale) {
    const RoomPainter painter;
    const QSize small(64, 44);
    const auto draw = [&](std::optional<DoorKind> kind) {
        RoomLook look;
        look.doors.fill(kind);
        QImage image(small, QImage::Format_RGB32);
        QPainter drawing(&image);
        painter.paint(drawing, image.rect(), look);
        return image;
    };
    // The middle of each side's door, in room pixels, scaled to the small room.
    const auto middle = [&](Side side) {
        const QRect door = geometry::doorBox(side).box.translated(-geometry::fullRoomBox().box.topLeft());
        return QPoint(door.center().x() * small.width() / RoomPainter::kWidth,
                      door.center().y() * small.height() / RoomPainter::kHeight);
    };
    const QImage walls = draw(std::nullopt);
    std::vector<QRgb> seen;
    for (const DoorKind kind : artwork::kDoorKinds) {
        const QImage doors = draw(kind);
        for (const Side side : kSides) {
            EXPECT_EQ(doors.pixel(middle(side)), RoomPainter::symbolColour(kind).rgb())
                << doorKindCaption(kind) << " " << sideCaption(side);
            EXPECT_NE(doors.pixel(middle(side)), walls.pixel(middle(side)))
                << doorKindCaption(kind) << " " << sideCaption(side);
        }
        seen.push_back(doors.pixel(middle(Side::North)));
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end()) << "two kinds share a colour";
}

// Larger, the doors are their pictures again, scaled.
TEST(RoomPainterSymbols, LargeRoomsShowDoorPictures) {
    const RoomPainter painter;
    RoomLook look;
    look.doors.fill(DoorKind::Locked);
    QImage image(QSize(RoomPainter::kWidth, RoomPainter::kHeight) / 2, QImage::Format_RGB32);
    QPainter drawing(&image);
    painter.paint(drawing, image.rect(), look);
    drawing.end();
    const QRect door = geometry::doorBox(Side::North).box.translated(-geometry::fullRoomBox().box.topLeft());
    int symbolPixels = 0;
    for (int x = door.left() / 2 + 2; x < door.right() / 2 - 2; ++x) {
        symbolPixels +=
            image.pixel(x, door.center().y() / 2) == RoomPainter::symbolColour(DoorKind::Locked).rgb();
    }
    EXPECT_LT(symbolPixels, door.width() / 4);
}

}  // namespace
}  // namespace varnel::test
