#include "roomeditor/room_editor.h"

#include "document/image_document.h"
#include "romdata/codecs.h"
#include "widgets/picture_box.h"
#include "widgets/window_caption.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace varnel {

RoomEditor::RoomEditor(ImageDocument& document, const Messages& messages,
                       const ColumnPictureLibrary& pictures, DoorDialog& doors)
    : document_(document), messages_(messages), pictures_(pictures), doors_(doors) {
    setObjectName("RoomEditor");
    setWindowTitle(QString::fromUtf8(kRoomEditorBlankTitle));
    // The room is pixel art at fixed places. On a screen too small for the whole window (642 x 472 at a
    // scale of 2 takes more than a 1280 x 1024 screen) the window opens smaller and scrolls; it never grows
    // beyond the room.
    room_ = new QWidget;
    room_->setObjectName("RoomCanvas");
    room_->setFixedSize(kRoomEditorSize);
    room_->installEventFilter(this);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName("RoomScroll");
    scroll_->setAccessibleName("Room");
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setWidget(room_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll_);
    setMaximumSize(kRoomEditorSize);
    resize(kRoomEditorSize);
    // The control that takes the focus is scrolled into view, whether the Tab key or an arrow took it there.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now != nullptr && room_->isAncestorOf(now)) {
            scroll_->ensureWidgetVisible(now, 8, 8);
        }
    });
    // A click on the room's pictures takes the keyboard focus into the window itself, out of the jump box,
    // so that the Edit keys that follow act on the room.
    setFocusPolicy(Qt::ClickFocus);
    buildRoom();
    buildControls();
    connectControls();
    connect(&document_, &ImageDocument::roomOpened, this, [this] { shownRoom_ = -1; });
    connect(&document_, &ImageDocument::roomChanged, this, &RoomEditor::showOpenRoom);
    connect(&document_, &ImageDocument::layoutChanged, this, &RoomEditor::showOpenRoom);
    showOpenRoom();
}

QString RoomEditor::caption(int set, std::int16_t room) {
    static const char* const kPrefixes[] = {
        "Room Editor: 1st Quest, Dungeon 1-6, Room ", "Room Editor: 1st Quest, Dungeon 7-9, Room ",
        "Room Editor: 2nd Quest, Dungeon 1-6, Room ", "Room Editor: 2nd Quest, Dungeon 7-9, Room "};
    if (set < 1 || set > 4) {
        return QString::fromUtf8(kRoomEditorBlankTitle);
    }
    return QString::fromUtf8(kPrefixes[set - 1]) +
           QString::fromStdString(byteToHex(static_cast<std::uint8_t>(room)));
}

// Everything the window shows is drawn from the document's open room, whatever changed it; what is drawn as
// it should be already is left alone, so that an edit costs no more than what it changes.
void RoomEditor::showOpenRoom() {
    const auto& open = document_.openRoom();
    if (!open) {
        return;
    }
    const bool anotherRoom = open->set != shownSet_ || open->room != shownRoom_;
    const bool modified = document_.roomModified();
    const std::uint8_t layout = layoutNumberOf(open->record);
    const LayoutColumns codes = layout < kLayoutCount ? document_.layoutColumns(layout) : LayoutColumns{};
    if (!anotherRoom && open->record == drawnRecord_ && modified == drawnModified_ && codes == drawnCodes_) {
        return;
    }
    const bool anotherLayout = anotherRoom || layout != layoutNumberOf(drawnRecord_) || codes != drawnCodes_;
    const std::optional<RoomPart> focused = focusedPart();
    const std::int16_t room = open->room;
    if (anotherRoom) {
        // The jump box keeps what the user typed until another room is shown.
        RoomNoText->setText(QString::fromStdString(byteToHex(static_cast<std::uint8_t>(room))));
        // No button leads off the grid.
        const auto direction = [](QPushButton* button, bool leadsOff) {
            button->setEnabled(!leadsOff);
            button->setVisible(!leadsOff);
        };
        direction(North_Button, room < 16);
        direction(South_Button, room > 111);
        direction(West_Button, room % 16 == 0);
        direction(East_Button, room % 16 == 15);
    }
    if (anotherRoom || modified != drawnModified_) {
        showCaption(*this, caption(open->set, room), modified);
    }
    if (anotherLayout) {
        drawLayout(open->record);
    }
    drawDoors(open->record);
    if (anotherRoom) {
        coveredColumn_ = 0;
    }
    if (focused) {
        keepFocusOn(*focused);
    }
    shownSet_ = open->set;
    shownRoom_ = open->room;
    drawnRecord_ = open->record;
    drawnModified_ = modified;
    drawnCodes_ = codes;
}

QSize RoomEditor::sizeHint() const {
    return kRoomEditorSize;
}

// Enough to find the way around the room with the scroll bars.
QSize RoomEditor::minimumSizeHint() const {
    return kRoomEditorSize / 4;
}

bool RoomEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == room_ && event->type() == QEvent::Paint) {
        paintRoom(static_cast<QPaintEvent*>(event));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void RoomEditor::closeEvent(QCloseEvent* event) {
    event->accept();
    emit closing();
}

}  // namespace varnel
