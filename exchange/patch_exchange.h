#pragma once

#include "romdata/patches/patch.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <optional>

namespace varnel {

class ImageDocument;
class Messages;

// What a file dialog of the patch commands is opened with.
struct PatchFileRequest {
    QString title;
    QStringList nameFilters;  // the first one is preselected
    QString fileName;         // where the dialog starts
    bool save = false;        // asks where to write, rather than for a file that exists
};

// The file chosen, and the file type chosen with it; an empty file is a cancel.
struct PatchFileAnswer {
    QString file;
    QString nameFilter;
};

// "File" > "Export Patch..." and "File" > "Apply Patch...": patches between the open image as saved and the
// unmodified image it was made from, in IPS or BPS. A window of the editor that is never shown: it holds the
// two commands and their file dialogs, which tests replace by an asker that answers without a window.
class PatchExchange : public QWidget {
    Q_OBJECT

public:
    using Asker = std::function<PatchFileAnswer(QWidget* parent, const PatchFileRequest& request)>;
    // Saves what the windows hold unsaved; false, with the user told why, when something could not be.
    using SaveEdits = std::function<bool()>;

    PatchExchange(ImageDocument& document, const Messages& messages, SaveEdits saveEdits, QWidget* parent);

    // Asks for the unmodified image, checks that a patch can be made from it, asks where to write the patch
    // and writes it whole, or nothing. Windows holding unsaved edits are told, with the offer to save first.
    void exportPatch();
    // Asks for a patch, checks the whole of it against the open image, writes it in one open and reads the
    // image again into every window. Refused, with the same offer, while windows hold unsaved edits.
    void applyPatch();

    void setAsker(Asker asker) { asker_ = std::move(asker); }
    static PatchFileAnswer askWithFileDialog(QWidget* parent, const PatchFileRequest& request);

private:
    // True when nothing is left unsaved, after saving it if the user wants; `why` says what the command does.
    bool editsSaved(const QString& why);
    QWidget* over() const;

    ImageDocument& document_;
    const Messages& messages_;
    SaveEdits saveEdits_;
    Asker asker_;
};

inline const QStringList kPatchSaveFilters = {"IPS Patch (*.ips)", "BPS Patch (*.bps)"};
inline const QStringList kPatchOpenFilters = {"Patches (*.ips *.bps)", "All Files (*)"};
inline const QStringList kUnmodifiedImageFilters = {"Varnel Rom (*.nes)", "All Files (*)"};
inline constexpr const char* kUnmodifiedImageTitle = "Unmodified Image";
inline constexpr const char* kExportPatchTitle = "Export Patch";
inline constexpr const char* kApplyPatchTitle = "Apply Patch";

}  // namespace varnel
