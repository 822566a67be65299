#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace varnel {

// Finds the operating system's system information tool and starts it for the About box: through the registry
// on Windows, elsewhere by looking for a known tool in the folders of PATH.
class SystemInfo {
public:
    // Starts a program detached from the editor; false when it could not be started.
    using Launcher = std::function<bool(const QString& program, const QStringList& arguments)>;

    SystemInfo();

    // The program to start, or nothing when the system has none.
    std::optional<QString> findTool() const;

    // Finds the tool and starts it; false when none was found or it would not start.
    bool start() const;

    // The folders searched outside Windows (PATH by default).
    void setSearchPath(QStringList folders) { searchPath_ = std::move(folders); }
    void setLauncher(Launcher launcher) { launcher_ = std::move(launcher); }

private:
    QStringList searchPath_;
    Launcher launcher_;
};

// The graphical system information tools looked for outside Windows, best first.
inline const QStringList kSystemInfoTools = {"kinfocenter", "hardinfo2", "hardinfo"};

}  // namespace varnel
