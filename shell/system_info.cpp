#include "shell/system_info.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#ifdef _WIN32
#include <windows.h>

#include <cstring>
#include <string>
#endif

namespace varnel {

#ifdef _WIN32
namespace {

// Reads a text value of the registry. Read access is enough and is all an ordinary user gets under
// HKEY_LOCAL_MACHINE; asking for more would make the lookup fail for everyone but administrators.
bool GetKeyValue(HKEY KeyRoot, const char* KeyName, const char* SubKeyRef, std::string& KeyVal) {
    KeyVal.clear();
    HKEY key = nullptr;
    if (RegOpenKeyExA(KeyRoot, KeyName, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return false;
    }
    char buffer[1024] = {};
    DWORD type = 0;
    DWORD size = sizeof buffer;
    const LONG result =
        RegQueryValueExA(key, SubKeyRef, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) {
        return false;
    }
    KeyVal.assign(buffer, strnlen(buffer, size));
    return true;
}

std::optional<QString> registeredTool() {
    std::string value;
    if (GetKeyValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH", value)) {
        return QString::fromLocal8Bit(value.c_str());
    }
    if (GetKeyValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO", value)) {
        const QString program = QString::fromLocal8Bit(value.c_str()) + "\\MSINFO32.EXE";
        if (QFileInfo::exists(program)) {
            return program;
        }
    }
    return std::nullopt;
}

}  // namespace
#endif

SystemInfo::SystemInfo()
    : searchPath_(qEnvironmentVariable("PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts)),
      launcher_([](const QString& program, const QStringList& arguments) {
          return QProcess::startDetached(program, arguments);
      }) {}

std::optional<QString> SystemInfo::findTool() const {
#ifdef _WIN32
    return registeredTool();
#else
    // An empty list would make Qt search PATH after all; no folders means nothing can be found.
    if (searchPath_.isEmpty()) {
        return std::nullopt;
    }
    for (const QString& name : kSystemInfoTools) {
        const QString program = QStandardPaths::findExecutable(name, searchPath_);
        if (!program.isEmpty()) {
            return program;
        }
    }
    return std::nullopt;
#endif
}

bool SystemInfo::start() const {
    const std::optional<QString> program = findTool();
    return program && launcher_ && launcher_(*program, {});
}

}  // namespace varnel
