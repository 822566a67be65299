/*
 * Converts Qt file names to filesystem paths through QFile::encodeName, and paths back to text
 * through image_messages::displayPath.
 */
#include "document/path_text.h"

#include "romdata/image_messages.h"

#include <QFile>

namespace varnel {

std::filesystem::path toPath(const QString& name) {
    return std::filesystem::path(QFile::encodeName(name).toStdString());
}

QString pathText(const std::filesystem::path& path) {
    return QString::fromStdString(image_messages::displayPath(path));
}

}  // namespace varnel
