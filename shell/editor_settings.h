#pragma once

#include <QSettings>

#include <filesystem>
#include <memory>
#include <vector>

class QMainWindow;

namespace varnel {

// What the editor keeps from one run to the next, as desktop programs keep it (QSettings): the frame's
// place, size and state, the images opened last and their folder, and the emulator (playtest/). Nothing
// about an image's contents is kept: the editor's only data is the image file itself.
class EditorSettings {
public:
    // Kept where `settings` keeps them; none given, in the user's own settings of the editor.
    explicit EditorSettings(std::unique_ptr<QSettings> settings = nullptr);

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
    void saveFrame(const QMainWindow& frame);

private:
    void setRecentImages(const std::vector<std::filesystem::path>& images);

    std::unique_ptr<QSettings> settings_;
};

inline constexpr int kRecentImageCount = 8;

}  // namespace varnel
