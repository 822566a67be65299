#include "columns/column_editor.h"

#include "artwork/column_picture_library.h"
#include "columns/column_picker.h"
#include "document/image_document.h"
#include "widgets/column_box.h"
#include "widgets/edit_keys.h"

#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include <initializer_list>
#include <vector>

namespace varnel {

namespace {

constexpr int kFirstColumnLeft = 48;
constexpr int kColumnPitch = 32;
constexpr int kColumnTop = 64;

QPushButton* makeButton(QWidget* parent, const char* caption, const char* name, QRect geometry) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    return button;
}

QLabel* makeLabel(QWidget* parent, const char* caption, const char* name, QRect geometry) {
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The controls have fixed sizes measured for a compact dialog font; where the system's font is wider, a
// caption gets a little smaller rather than cut off.
void fitCaption(QWidget* control) {
    const auto fits = [control] {
        if (auto* button = qobject_cast<QPushButton*>(control)) {
            const int margins =
                2 * (button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) + 2);
            return button->fontMetrics().horizontalAdvance(button->text()) + margins <= button->width();
        }
        return control->hasHeightForWidth() ? control->heightForWidth(control->width()) <= control->height()
                                            : control->sizeHint().width() <= control->width();
    };
    QFont font = control->font();
    for (int size = QFontInfo(font).pixelSize() - 1; !fits() && size >= 8; --size) {
        font.setPixelSize(size);
        control->setFont(font);
    }
}

}  // namespace

ColumnEditor::ColumnEditor(ImageDocument& document, const Messages& messages,
                           const ColumnPictureLibrary& pictures, ColumnPicker& picker)
    : document_(document), messages_(messages), pictures_(pictures), picker_(picker) {
    setObjectName("tileEditor");
    setWindowTitle("Column Editor: Room 00");
    setFixedSize(483, 362);
    // Captions sit in boxes measured for a compact dialog font.
    QFont compact = font();
    compact.setPixelSize(11);
    setFont(compact);
    // The workspace's own colour, as the frame paints it behind its child windows.
    setAutoFillBackground(true);
    QPalette colors = palette();
    colors.setBrush(QPalette::Window, colors.brush(QPalette::Dark));
    setPalette(colors);
    // A click on a column takes the keyboard focus into the window itself, out of the number box, so that the
    // Edit keys that follow act on the layout.
    setFocusPolicy(Qt::ClickFocus);
    buildControls();
    connect(&document_, &ImageDocument::layoutChanged, this, &ColumnEditor::showOpenLayout);
    connect(&picker_, &ColumnPicker::codeChosen, this, &ColumnEditor::replaceSelectedColumn);
    showOpenLayout();
}

void ColumnEditor::buildControls() {
    numberLabel_ = makeLabel(this, "Go To Room (00 - 29):", "Label1", {40, 16, 113, 17});
    RoomNumber = new QLineEdit("00", this);
    RoomNumber->setObjectName("RoomNumber");
    RoomNumber->setMaxLength(2);
    RoomNumber->setGeometry(160, 16, 25, 19);
    RoomNumber->setAccessibleName(numberLabel_->text());
    numberLabel_->setBuddy(RoomNumber);
    // The box is for going to another layout: the Edit keys in it act on the layout on screen.
    shareEditKeys(
        RoomNumber, [box = RoomNumber] { return box->isModified(); }, BoxClipboard::Record);
    goButton = makeButton(this, "Go", "goButton", {192, 16, 33, 25});
    reminderLabel_ =
        makeLabel(this, "Remember to save after editing one room!", "Label2", {264, 16, 113, 33});
    reminderLabel_->setWordWrap(true);
    saveButton = makeButton(this, "Save", "saveButton", {384, 16, 49, 25});
    for (int column = 1; column <= kColumnsPerLayout; ++column) {
        auto* box = new ColumnBox(this);
        box->setObjectName(QString("Picture%1").arg(column));
        box->setAccessibleName(QString("Column %1").arg(column));
        box->move(kFirstColumnLeft + kColumnPitch * (column - 1), kColumnTop);
        connect(box, &ColumnBox::clicked, this, [this, column] { selectColumn(column); });
        connect(box, &ColumnBox::doubleClicked, this, [this, column] { editColumn(column); });
        Picture.at(static_cast<std::size_t>(column - 1)) = box;
    }
    ColumnEdit = makeButton(this, "Edit selected column", "ColumnEdit", {184, 312, 113, 25});
    QuitButton = makeButton(this, "Quit", "QuitButton", {376, 312, 57, 25});

    connect(goButton, &QPushButton::clicked, this, &ColumnEditor::goToTypedLayout);
    connect(RoomNumber, &QLineEdit::returnPressed, this, &ColumnEditor::goToTypedLayout);
    connect(saveButton, &QPushButton::clicked, this, &ColumnEditor::saveLayout);
    connect(ColumnEdit, &QPushButton::clicked, this, &ColumnEditor::pickForSelectedColumn);
    connect(QuitButton, &QPushButton::clicked, this, &ColumnEditor::quitRequested);

    // Keyboard order: the columns from the left, then the controls in reading order.
    std::vector<QWidget*> order(Picture.begin(), Picture.end());
    order.insert(order.end(), {RoomNumber, goButton, saveButton, ColumnEdit, QuitButton});
    for (std::size_t k = 1; k < order.size(); ++k) {
        setTabOrder(order[k - 1], order[k]);
    }
    for (QWidget* captioned : std::initializer_list<QWidget*>{numberLabel_, goButton, reminderLabel_,
                                                              saveButton, ColumnEdit, QuitButton}) {
        fitCaption(captioned);
    }
    // Every box starts out showing the picture of code 00 until a layout is drawn.
    for (ColumnBox* box : Picture) {
        showCode(box, 0x00);
    }
}

}  // namespace varnel
