#include "widgets/pressable.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QMetaObject>
#include <QPainter>
#include <QPen>
#include <QVariant>
#include <QWidget>

#include <cstdlib>
#include <limits>

namespace varnel {

namespace {

constexpr const char* kPressable = "varnelPressable";

// What a screen reader is told of a pressable picture: an image (a label's picture) or a button (a grid
// cell, which is nothing but something to press), with its name and description, and the Press action beside
// the focus action every widget has. A cell told as a frame is passed over by screen readers as decoration.
class PressableAccessible : public QAccessibleWidget {
public:
    explicit PressableAccessible(QWidget* picture) : QAccessibleWidget(picture) {}

    QAccessible::Role role() const override {
        if (const auto* label = qobject_cast<const QLabel*>(widget())) {
            return label->pixmap().isNull() ? QAccessible::StaticText : QAccessible::Graphic;
        }
        return QAccessible::Button;
    }

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        names.prepend(pressAction());
        return names;
    }

    void doAction(const QString& action) override {
        if (action == pressAction()) {
            // Queued: a click may open a modal dialog, and the caller, a screen reader, must not wait on it.
            QMetaObject::invokeMethod(widget(), "clicked", Qt::QueuedConnection);
            return;
        }
        QAccessibleWidget::doAction(action);
    }

    QStringList keyBindingsForAction(const QString& action) const override {
        if (action == pressAction()) {
            return {QStringLiteral("Space")};
        }
        return QAccessibleWidget::keyBindingsForAction(action);
    }
};

// Asked for every object's most derived class first, so a pressable picture gets its interface before Qt
// gives it a label's.
QAccessibleInterface* pressableFactory(const QString& className, QObject* object) {
    if (object == nullptr || !object->isWidgetType() || !isPressable(object) ||
        className != QLatin1String(object->metaObject()->className())) {
        return nullptr;
    }
    return new PressableAccessible(static_cast<QWidget*>(object));
}

}  // namespace

void makePressable(QWidget* picture, Qt::FocusPolicy focus) {
    static const bool installed = [] {
        QAccessible::installFactory(pressableFactory);
        return true;
    }();
    (void)installed;
    picture->setProperty(kPressable, true);
    picture->setFocusPolicy(focus);
    // An interface made for the picture before (by naming it, say) is a label's or a frame's, and Qt keeps
    // it: it goes, so the next one asked for is this one.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(picture);
        made != nullptr && dynamic_cast<PressableAccessible*>(made) == nullptr) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
}

bool isPressable(const QObject* object) {
    return object != nullptr && object->property(kPressable).toBool();
}

bool moveFocusByArrow(QWidget& from, int key) {
    QWidget* parent = from.parentWidget();
    if (parent == nullptr) {
        return false;
    }
    const QPoint start = from.geometry().center();
    QWidget* best = nullptr;
    long bestScore = std::numeric_limits<long>::max();
    for (QObject* child : parent->children()) {
        auto* candidate = qobject_cast<QWidget*>(child);
        if (candidate == nullptr || candidate == &from || !isPressable(candidate) ||
            !candidate->isVisible() || !candidate->isEnabled() || candidate->focusPolicy() == Qt::NoFocus) {
            continue;
        }
        const QPoint to = candidate->geometry().center();
        int along = 0;   // how far in the arrow's direction
        int across = 0;  // how far off its line
        switch (key) {
            case Qt::Key_Left:
                along = start.x() - to.x();
                across = to.y() - start.y();
                break;
            case Qt::Key_Right:
                along = to.x() - start.x();
                across = to.y() - start.y();
                break;
            case Qt::Key_Up:
                along = start.y() - to.y();
                across = to.x() - start.x();
                break;
            case Qt::Key_Down:
                along = to.y() - start.y();
                across = to.x() - start.x();
                break;
            default:
                return false;
        }
        if (along <= 0) {
            continue;
        }
        // The neighbour on the same line first; off the line, a step along counts less than one across.
        const long score = static_cast<long>(along) + 4L * std::abs(across);
        if (score < bestScore) {
            bestScore = score;
            best = candidate;
        }
    }
    if (best == nullptr) {
        return false;
    }
    best->setFocus(Qt::OtherFocusReason);
    return true;
}

// Drawn here rather than by the style: some styles draw no focus rectangle on a picture at all, or one in a
// colour lost on the room's black and the cells' blue and green.
void paintFocusMark(QPainter& painter, const QRect& area, const QColor& background) {
    const QColor mark = background.lightness() > 127 ? Qt::black : Qt::white;
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(mark, 1, Qt::DashLine));
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    painter.restore();
}

}  // namespace varnel
