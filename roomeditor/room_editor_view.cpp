// How the room editor builds and draws its room: the picture boxes in their stacking order, the columns of
// the layout and the door pictures.

#include "artwork/artwork.h"
#include "artwork/column_picture_library.h"
#include "artwork/room_geometry.h"
#include "artwork/room_painter.h"
#include "document/image_document.h"
#include "romdata/codecs.h"
#include "romdata/layout_table.h"
#include "roomeditor/room_editor.h"
#include "widgets/edit_keys.h"
#include "widgets/picture_box.h"
#include "widgets/pressable.h"

#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>

#include <string>
#include <vector>

namespace varnel {

namespace {

PictureBox* makePicture(QWidget* parent, const QString& name, const geometry::PictureBox& place,
                        const QString& spoken) {
    auto* box = new PictureBox(parent);
    box->setObjectName(name);
    box->setGeometry(place.box);
    box->setAccessibleName(spoken);
    box->setDrawnByWindow(true);
    makePressable(box);
    return box;
}

QString text(std::string_view view) {
    return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size()));
}

QPushButton* makeButton(QWidget* parent, const char* name, const char* caption, QRect at) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(name);
    button->setGeometry(at);
    return button;
}

}  // namespace

PictureBox*& RoomEditor::doorPicture(Side side, DoorKind kind) {
    return doorPictures_[sideIndex(side)][doorKindIndex(kind)];
}

// Created lowest first, so that each box lies above the ones before it: the north and south walls under the
// columns, the columns under the west and east walls, the doors above the walls, and the full-room pictures
// over everything.
void RoomEditor::buildRoom() {
    const auto wall = [&](Side side, const char* name) {
        PictureBox* box =
            makePicture(room_, name, geometry::wallBox(side), text(sideCaption(side)) + " wall");
        box->setAccessibleDescription("The " + text(sideCaption(side)).toLower() +
                                      " side is a plain wall. Enter or Space chooses a door for it.");
        box->setPixmap(artwork::wallPicture(side));
        connect(box, &PictureBox::clicked, this, [this, side] { chooseWall(side); });
        walls_[sideIndex(side)] = box;
    };
    wall(Side::North, "N_Wall");
    wall(Side::South, "S_Wall");
    for (int i = 0; i < static_cast<int>(Column.size()); ++i) {
        Column[static_cast<std::size_t>(i)] = makePicture(
            room_, QString("Column(%1)").arg(i), geometry::columnBox(i), QString("Column %1").arg(i + 1));
    }
    wall(Side::East, "E_Wall");
    wall(Side::West, "W_Wall");
}

void RoomEditor::buildControls() {
    lblJumpTo = new QLabel("Jump to room: ", room_);
    lblJumpTo->setObjectName("lblJumpTo");
    lblJumpTo->setGeometry(24, 16, 81, 17);
    // The whole caption within its 81 pixels, whatever the system font.
    QFont font = lblJumpTo->font();
    while (font.pointSizeF() > 6 && QFontMetrics(font).horizontalAdvance(lblJumpTo->text()) > 81) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
    }
    lblJumpTo->setFont(font);
    RoomNoText = new QLineEdit(room_);
    RoomNoText->setObjectName("RoomNoText");
    RoomNoText->setMaxLength(2);
    RoomNoText->setGeometry(112, 16, 41, 19);
    lblJumpTo->setBuddy(RoomNoText);
    // The box is for going to another room: the Edit keys in it act on the room on screen.
    shareEditKeys(
        RoomNoText, [box = RoomNoText] { return box->isModified(); }, BoxClipboard::Record,
        &document_.roomHistory());
    JumpButton = makeButton(room_, "JumpButton", "Go", {168, 16, 33, 25});
    East_Button = makeButton(room_, "East_Button", "Right", {584, 216, 41, 33});
    West_Button = makeButton(room_, "West_Button", "Left", {16, 208, 41, 33});
    South_Button = makeButton(room_, "South_Button", "Down", {304, 416, 41, 33});
    North_Button = makeButton(room_, "North_Button", "Up", {304, 8, 41, 33});

    for (const Side side : {Side::East, Side::West, Side::South, Side::North}) {
        for (const DoorKind kind : artwork::kDoorKinds) {
            const QString name =
                QString("D%1_%2").arg(QChar(sideLetter(side))).arg(text(doorKindSuffix(kind)));
            PictureBox* box = makePicture(room_, name, geometry::doorBox(side),
                                          text(sideCaption(side)) + " door: " + text(doorKindCaption(kind)));
            box->setPixmap(artwork::doorPicture(side, kind));
            box->setAccessibleDescription("The " + text(sideCaption(side)).toLower() +
                                          " side's door: " + text(doorKindCaption(kind)) +
                                          ". Enter or Space chooses another door.");
            box->hide();
            connect(box, &PictureBox::clicked, this, [this, side, kind] { chooseDoor(side, kind); });
            doorPicture(side, kind) = box;
        }
    }
    TunnelPic = makePicture(room_, "TunnelPic", geometry::fullRoomBox(), "Tunnel");
    TunnelPic->setPixmap(artwork::tunnelPicture());
    TunnelPic->setAccessibleDescription("The room is a tunnel. Enter or Space chooses its layout.");
    TunnelPic->hide();
    ItemStashPic = makePicture(room_, "ItemStashPic", geometry::fullRoomBox(), "Item Stash");
    ItemStashPic->setPixmap(artwork::itemStashPicture());
    ItemStashPic->setAccessibleDescription("The room is an item stash. Enter or Space chooses its layout.");
    ItemStashPic->hide();
    setKeyboardOrder();
}

// The order of the Tab key: the jump box, then around the room as it is read, from the top: the way north,
// the north side, the way west, the west side, the columns, the east side, the way east, the south side, the
// way south. Of a side's wall and door pictures only the one on show takes the focus.
void RoomEditor::setKeyboardOrder() {
    std::vector<QWidget*> order = {RoomNoText, JumpButton, North_Button};
    const auto side = [&](Side s) {
        order.push_back(walls_[sideIndex(s)]);
        for (const DoorKind kind : artwork::kDoorKinds) {
            order.push_back(doorPicture(s, kind));
        }
    };
    side(Side::North);
    order.push_back(West_Button);
    side(Side::West);
    order.push_back(TunnelPic);
    order.push_back(ItemStashPic);
    order.insert(order.end(), Column.begin(), Column.end());
    side(Side::East);
    order.push_back(East_Button);
    side(Side::South);
    order.push_back(South_Button);
    for (std::size_t k = 1; k < order.size(); ++k) {
        setTabOrder(order[k - 1], order[k]);
    }
}

// The room is drawn by the one room painter, from what the boxes show: the pictures the columns hold, the
// door picture shown on each side (none while the door dialog asks for that side) and the full-room picture
// shown, so that the map and this window draw a room alike.
void RoomEditor::paintRoom(QPaintEvent* event) {
    RoomLook look;
    for (std::size_t i = 0; i < Column.size(); ++i) {
        look.columns[i] = Column[i]->pixmap();
    }
    for (const Side side : kSides) {
        for (const DoorKind kind : artwork::kDoorKinds) {
            if (!doorPicture(side, kind)->isHidden()) {
                look.doors[sideIndex(side)] = kind;
            }
        }
    }
    if (!TunnelPic->isHidden()) {
        look.fullRoom = RoomLook::FullRoom::Tunnel;
    } else if (!ItemStashPic->isHidden()) {
        look.fullRoom = RoomLook::FullRoom::ItemStash;
    }
    QPainter painter(room_);
    painter.setClipRegion(event->region());
    roomPainter_.paint(painter, geometry::fullRoomBox().box, look);
}

void RoomEditor::drawLayout(const RoomRecord& record) {
    const std::uint8_t layout = layoutNumberOf(record);
    const bool tunnel = layout == kTunnelLayout;
    const bool stash = layout == kItemStashLayout;
    TunnelPic->setVisible(tunnel);
    ItemStashPic->setVisible(stash);
    for (PictureBox* column : Column) {
        column->setFocusPolicy(tunnel || stash ? Qt::NoFocus : Qt::StrongFocus);
    }
    // Under a full-room picture the columns of the room shown before stay as they were.
    if (tunnel || stash) {
        return;
    }
    if (layout >= kLayoutCount) {
        // The number names no layout, so there are no codes to draw: every column says so.
        const QString tip =
            QString("Layout %1 names no layout").arg(QString::fromStdString(byteToHex(layout)));
        for (PictureBox* column : Column) {
            column->setPixmap(pictures_.noLayoutPlaceholder());
            column->setToolTip(tip);
            column->setAccessibleDescription(tip);
        }
        return;
    }
    const LayoutColumns codes = document_.layoutColumns(layout);
    for (std::size_t i = 0; i < Column.size(); ++i) {
        pictures_.setColumnPicture(Column[i], codes[i]);
        Column[i]->setToolTip(QString());
    }
}

// A tunnel or item stash has no doors: its door bytes hold exits.
void RoomEditor::drawDoors(const RoomRecord& record) {
    const std::optional<DoorTypes> doors = decodeRoomRecord(record).doors;
    for (const Side side : kSides) {
        const std::optional<DoorKind> shown = doors ? doorKindOf(doorOn(*doors, side)) : std::nullopt;
        // A wall under a door, or in a tunnel or item stash, does nothing when clicked: it takes no focus.
        walls_[sideIndex(side)]->setFocusPolicy(doors.has_value() && !shown ? Qt::StrongFocus : Qt::NoFocus);
        for (const DoorKind kind : artwork::kDoorKinds) {
            doorPicture(side, kind)->setVisible(shown == kind);
        }
    }
}

}  // namespace varnel
