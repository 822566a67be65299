// The program users start: the command line first, which runs without Qt and without a display; the windows,
// a program of their own, only when it asks for them.

#include "cli/command_line.h"
#include "cli/window_start.h"

int main(int argc, char** argv) {
    varnel::EditorStart start;
    if (const std::optional<int> status =
            varnel::runCommandLine(argc, argv, varnel::CommandProgram::Editor, start)) {
        return *status;
    }
    const std::string program = varnel::programName(argc, argv, varnel::CommandProgram::Editor);
    return varnel::startWindows(argc, argv, program, {VARNEL_WINDOWS_PROGRAM, VARNEL_WINDOWS_FOLDER});
}
