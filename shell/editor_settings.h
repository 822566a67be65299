#pragma once

#include <QObject>
#include <QSettings>
#include <QTimer>

#include <filesystem>
#include <memory>
#include <vector>

class QMainWindow;

namespace varnel {

// What the editor keeps from one run to the next, as desktop programs keep it (QSettings): the frame's
// place, size and state, the images opened last and their folder, and the emulator (playtest/). Nothing
// about an image's contents is kept: the editor's only data is the image file itself.
//
// Writing the settings file costs more than opening an image (it is replaced whole and synced to the disk),
// so a change made on the way to something the user waits for goes to the disk a moment later, once the
// editor is idle, and at the latest when the frame closes, the event loop ends or the editor is destroyed.
class EditorSettings {
public:
    // How long a change waits before it is written, so that one write takes a burst of changes.
    static constexpr int kWriteDelayMs = 1000;

    // Kept where `settings` keeps them; none given, in the user's own settings of the editor.
    explicit EditorSettings(std::unique_ptr<QSettings> settings = nullptr);
    // Writes what is still waiting.
    ~EditorSettings();
    EditorSettings(const EditorSettings&) = delete;
    EditorSettings& operator=(const EditorSettings&) = delete;

    QSettings& store() { return *settings_; }

    // The last images opened, newest first, at most kRecentImageCount.
    std::vector<std::filesystem::path> recentImages() const;
    // An image was opened: it goes first, and its folder becomes the last folder.
    void imageOpened(const std::filesystem::path& image);
    void forgetImage(const std::filesystem::path& image);
    void clearRecentImages();
    // The folder of the last image opened, or empty.
    std::filesystem::path lastFolder() const;

    void restoreFrame(QMainWindow& frame) const;
    // Kept and written at once: the frame is saved as it closes, when the editor is about to end.
    void saveFrame(const QMainWindow& frame);

    // Writes every change still waiting to the disk now.
    void writeNow();
    // Whether a change is waiting to be written.
    bool writePending() const { return writeLater_.isActive(); }

private:
    void setRecentImages(const std::vector<std::filesystem::path>& images);
    // A change was made: it is written when the editor is next idle for a moment.
    void writeSoon();

    std::unique_ptr<QSettings> settings_;
    // Holds back QSettings' own write on the next turn of the event loop, which would land right inside the
    // repaint of whatever the user is waiting for.
    std::unique_ptr<QObject> holdWrites_;
    QTimer writeLater_;
};

inline constexpr int kRecentImageCount = 8;

}  // namespace varnel
