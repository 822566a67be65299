#include "exchange/patch_exchange.h"

#include "document/image_document.h"
#include "document/path_text.h"
#include "romdata/output_file.h"
#include "romdata/patches/patch_files.h"
#include "widgets/messages.h"

#include <QFileDialog>
#include <QFileInfo>

namespace varnel {

namespace {

// The edits the windows hold that the file does not, as a sentence names them.
QString unsavedEdits(const ImageDocument& document) {
    QStringList held;
    if (document.roomModified()) {
        held << "the room in the room editor";
    }
    if (document.layoutModified()) {
        held << "the layout in the column editor";
    }
    if (document.levelModified()) {
        held << "the level in the level properties";
    }
    return held.join(" and ");
}

// The format a name asks for by its extension, else the file type chosen. The name stays as it is: it is the
// name the file dialog asked about replacing, and no other file may be written in its place.
PatchFormat chosenFormat(const QString& file, const QString& nameFilter) {
    if (const std::optional<PatchFormat> named = patchFormatOfName(toPath(file))) {
        return *named;
    }
    return nameFilter == kPatchSaveFilters.at(1) ? PatchFormat::Bps : PatchFormat::Ips;
}

}  // namespace

PatchExchange::PatchExchange(ImageDocument& document, const Messages& messages, SaveEdits saveEdits,
                             QWidget* parent)
    : QWidget(parent, Qt::Window),
      document_(document),
      messages_(messages),
      saveEdits_(std::move(saveEdits)),
      asker_(&PatchExchange::askWithFileDialog) {
    setObjectName("PatchExchange");
    // Never shown, yet a window: assistive technology that walks every window finds it named.
    setWindowTitle("Patches");
    setAccessibleName("Patches");
}

QWidget* PatchExchange::over() const {
    return parentWidget();
}

bool PatchExchange::editsSaved(const QString& why) {
    if (!document_.hasUnsavedEdits()) {
        return true;
    }
    const QString question = "The windows hold edits that are not saved: " + unsavedEdits(document_) + ". " +
                             why + "\n\nSave them first?";
    if (!messages_.ask(over(), question, "Save")) {
        return false;
    }
    return saveEdits_() && !document_.hasUnsavedEdits();
}

void PatchExchange::exportPatch() {
    if (!document_.isOpen()) {
        messages_.show(over(),
                       "No image is open, so there is nothing to make a patch of. Open one with "
                       "File > Open Rom first.");
        return;
    }
    if (!editsSaved("A patch holds the image as the file holds it, so it would leave them out.")) {
        return;
    }
    const std::filesystem::path image = document_.path();
    const QString imageText = pathText(image);
    const PatchFileAnswer original =
        asker_(over(), {QString::fromUtf8(kUnmodifiedImageTitle), kUnmodifiedImageFilters,
                        QFileInfo(imageText).absolutePath(), false});
    if (original.file.isEmpty()) {
        return;
    }
    const std::filesystem::path originalPath = toPath(original.file);
    // Every refusal that does not depend on the format comes before the question where to write.
    if (!messages_.attempt(over(), [&] { varnel::exportPatch(image, originalPath, PatchFormat::Bps); })) {
        return;
    }
    const QFileInfo shown(imageText);
    const PatchFileAnswer target =
        asker_(over(), {QString::fromUtf8(kExportPatchTitle), kPatchSaveFilters,
                        shown.absolutePath() + "/" + shown.completeBaseName() + ".ips", true});
    if (target.file.isEmpty()) {
        return;
    }
    const PatchFormat format = chosenFormat(target.file, target.nameFilter);
    const std::filesystem::path targetPath = toPath(target.file);
    if (sameFile(targetPath, image) || sameFile(targetPath, originalPath)) {
        messages_.show(over(), "The patch cannot be written over " + target.file +
                                   ": that is one of the two images it is made from. Nothing was written.");
        return;
    }
    std::vector<std::uint8_t> patch;
    if (!messages_.attempt(over(), [&] { patch = varnel::exportPatch(image, originalPath, format); })) {
        return;
    }
    // A regular file is written beside and renamed over the name chosen, so a failure never leaves half a
    // patch; a FIFO or a device is written into; an image is never replaced.
    if (!messages_.attempt(over(), [&] {
            writeOutputFile(targetPath, patch, {image, originalPath}, target.file.toStdString());
        })) {
        return;
    }
    messages_.show(over(), "The " + QString::fromUtf8(patchFormatName(format).data()) + " patch " +
                               target.file + " holds the bytes in which " + imageText + " differs from " +
                               pathText(originalPath) + ".");
}

void PatchExchange::applyPatch() {
    if (!document_.isOpen()) {
        messages_.show(over(),
                       "No image is open, so there is nothing to apply a patch to. Open one with "
                       "File > Open Rom first.");
        return;
    }
    if (!editsSaved("Applying a patch reads the image again into every window, so they would be lost.")) {
        return;
    }
    const std::filesystem::path image = document_.path();
    const PatchFileAnswer chosen = asker_(over(), {QString::fromUtf8(kApplyPatchTitle), kPatchOpenFilters,
                                                   QFileInfo(pathText(image)).absolutePath(), false});
    if (chosen.file.isEmpty()) {
        return;
    }
    const std::filesystem::path patchFile = toPath(chosen.file);
    PatchPlan plan;
    if (!messages_.attempt(over(), [&] { plan = document_.applyPatch(patchFile); })) {
        return;
    }
    std::size_t bytes = 0;
    for (const ByteChange& change : plan.changes) {
        bytes += change.after.size();
    }
    if (bytes == 0) {
        messages_.show(over(), pathText(image) + " already holds what " + chosen.file +
                                   " puts there. Nothing was written.");
        return;
    }
    messages_.show(over(), "The " + QString::fromUtf8(patchFormatName(plan.format).data()) + " patch " +
                               chosen.file + " changed " + QString::number(bytes) +
                               (bytes == 1 ? " byte of " : " bytes of ") + pathText(image) + ".");
}

PatchFileAnswer PatchExchange::askWithFileDialog(QWidget* parent, const PatchFileRequest& request) {
    QFileDialog dialog(parent, request.title);
    dialog.setObjectName(request.save ? "SavePatchDialog" : "OpenPatchDialog");
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters(request.nameFilters);
    dialog.selectNameFilter(request.nameFilters.value(0));
    if (QFileInfo(request.fileName).isDir()) {
        dialog.setDirectory(request.fileName);
    } else {
        dialog.selectFile(request.fileName);
    }
    // The extension follows the type chosen, as long as the user has typed none.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        dialog.setDefaultSuffix(filter == kPatchSaveFilters.value(1) ? "bps" : "ips");
    });
    if (request.save) {
        dialog.setDefaultSuffix("ips");
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return {dialog.selectedFiles().front(), dialog.selectedNameFilter()};
}

}  // namespace varnel
