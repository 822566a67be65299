#include "shell/editor_settings.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QMainWindow>
#include <QVariantList>

#include <algorithm>

namespace varnel {

namespace {

constexpr const char* kRecentKey = "files/recentImages";
constexpr const char* kFolderKey = "files/lastFolder";
constexpr const char* kGeometryKey = "mainWindow/geometry";
constexpr const char* kStateKey = "mainWindow/state";

// A path kept as text where its bytes are text, else as its bytes, so that any name comes back the same.
QVariant pathValue(const std::filesystem::path& path) {
    const QByteArray bytes = QByteArray::fromStdString(path.string());
    const QString text = QString::fromUtf8(bytes);
    return text.toUtf8() == bytes ? QVariant(text) : QVariant(bytes);
}

std::filesystem::path pathOf(const QVariant& value) {
    const QByteArray bytes =
        value.typeId() == QMetaType::QByteArray ? value.toByteArray() : value.toString().toUtf8();
    return std::filesystem::path(bytes.toStdString());
}

// Swallows the update request a QSettings posts to itself on its first change, on which it would write the
// file; the editor writes it on its own schedule instead.
class WriteHold : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::UpdateRequest; }
};

}  // namespace

EditorSettings::EditorSettings(std::unique_ptr<QSettings> settings)
    : settings_(settings ? std::move(settings)
                         : std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                                       "varnel-dungeon-editor", "varnel-dungeon-editor")),
      holdWrites_(std::make_unique<WriteHold>()) {
    settings_->installEventFilter(holdWrites_.get());
    writeLater_.setSingleShot(true);
    writeLater_.setInterval(kWriteDelayMs);
    QObject::connect(&writeLater_, &QTimer::timeout, &writeLater_, [this] { writeNow(); });
    // A session that ends, or anything else that ends the event loop without closing the frame.
    if (QCoreApplication* application = QCoreApplication::instance()) {
        QObject::connect(application, &QCoreApplication::aboutToQuit, &writeLater_, [this] { writeNow(); });
    }
}

EditorSettings::~EditorSettings() {
    writeNow();
}

void EditorSettings::writeSoon() {
    // Not put off again by the next change, so that a steady stream of changes still reaches the disk.
    if (!writeLater_.isActive()) {
        writeLater_.start();
    }
}

void EditorSettings::writeNow() {
    writeLater_.stop();
    settings_->sync();
}

std::vector<std::filesystem::path> EditorSettings::recentImages() const {
    std::vector<std::filesystem::path> images;
    for (const QVariant& value : settings_->value(kRecentKey).toList()) {
        const std::filesystem::path image = pathOf(value);
        if (!image.empty() && std::find(images.begin(), images.end(), image) == images.end() &&
            images.size() < static_cast<std::size_t>(kRecentImageCount)) {
            images.push_back(image);
        }
    }
    return images;
}

void EditorSettings::setRecentImages(const std::vector<std::filesystem::path>& images) {
    QVariantList values;
    for (const std::filesystem::path& image : images) {
        values << pathValue(image);
    }
    settings_->setValue(kRecentKey, values);
    writeSoon();
}

void EditorSettings::imageOpened(const std::filesystem::path& image) {
    const std::filesystem::path absolute = std::filesystem::absolute(image).lexically_normal();
    std::vector<std::filesystem::path> images = recentImages();
    std::erase(images, absolute);
    images.insert(images.begin(), absolute);
    if (images.size() > static_cast<std::size_t>(kRecentImageCount)) {
        images.resize(static_cast<std::size_t>(kRecentImageCount));
    }
    settings_->setValue(kFolderKey, pathValue(absolute.parent_path()));
    setRecentImages(images);
}

void EditorSettings::forgetImage(const std::filesystem::path& image) {
    std::vector<std::filesystem::path> images = recentImages();
    std::erase(images, image);
    setRecentImages(images);
}

void EditorSettings::clearRecentImages() {
    setRecentImages({});
}

std::filesystem::path EditorSettings::lastFolder() const {
    return settings_->contains(kFolderKey) ? pathOf(settings_->value(kFolderKey)) : std::filesystem::path();
}

void EditorSettings::restoreFrame(QMainWindow& frame) const {
    if (settings_->contains(kGeometryKey)) {
        frame.restoreGeometry(settings_->value(kGeometryKey).toByteArray());
    }
    if (settings_->contains(kStateKey)) {
        frame.restoreState(settings_->value(kStateKey).toByteArray());
    }
}

void EditorSettings::saveFrame(const QMainWindow& frame) {
    settings_->setValue(kGeometryKey, frame.saveGeometry());
    settings_->setValue(kStateKey, frame.saveState());
    writeNow();
}

}  // namespace varnel
