// The editor's commands alone, for machines without a desktop: no Qt, no display, the same messages and exit
// statuses as the editor's own command line.

#include "cli/command_line.h"
#include "cli/exit_status.h"

int main(int argc, char** argv) {
    varnel::EditorStart start;
    return varnel::runCommandLine(argc, argv, varnel::CommandProgram::CommandsOnly, start)
        .value_or(varnel::kExitTrouble);
}
