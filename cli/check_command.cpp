#include "cli/check_command.h"

#include "cli/exit_status.h"
#include "romdata/check/dungeon_check.h"
#include "romdata/image_access.h"

#include <exception>

namespace varnel {

int runCheck(const CommandArgument& image, const CommandContext& context) {
    std::vector<DungeonFinding> findings;
    try {
        findings = checkDungeonImage(image.path);
    } catch (const ImageError& e) {
        context.err << context.program << ": " << e.what() << '\n';
        return kExitTrouble;
    } catch (const std::exception& e) {
        context.err << context.program << ": " << image.shown << " could not be checked: " << e.what()
                    << '\n';
        return kExitTrouble;
    }
    for (const DungeonFinding& finding : findings) {
        context.out << compilerLine(image.shown, finding) << '\n';
    }
    context.out.flush();
    if (!context.out) {
        context.err << context.program << ": the findings of " << image.shown << " could not be written\n";
        return kExitTrouble;
    }
    return countFindings(findings).errors > 0 ? kExitFindings : kExitClean;
}

}  // namespace varnel
