#pragma once

#include <QString>

#include <filesystem>

namespace varnel {

// A Qt file name as the file system sees it.
std::filesystem::path toPath(const QString& name);

// The way back, for every text that names a file: the name as text, with any byte that is not UTF-8 shown as
// \xFF, so that it still names this file and no other.
QString pathText(const std::filesystem::path& path);

}  // namespace varnel
