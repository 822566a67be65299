/*
 * Runs the dungeon check on one image and prints its findings. The check's exceptions become
 * trouble messages. The findings are then rendered as one compiler-style line each, or as a single
 * JSON document, and written whole to the context's output stream.
 */
#include "cli/check_command.h"

#include "cli/exit_status.h"
#include "cli/findings_json.h"
#include "romdata/check/dungeon_check.h"
#include "romdata/image_access.h"
#include "romdata/image_messages.h"

#include <exception>

namespace varnel {

int runCheck(const CommandArgument& image, CheckFormat format, const CommandContext& context) {
    std::vector<DungeonFinding> findings;
    try {
        findings = checkDungeonImage(image.path);
    } catch (const ImageError& e) {
        return trouble(context, e.what());
    } catch (const std::exception& e) {
        return trouble(context, image.shown + " could not be checked: " + e.what());
    }
    std::string text;
    if (format == CheckFormat::Json) {
        text = findingsJson(image.shown, findings);
    } else {
        for (const DungeonFinding& finding : findings) {
            text += compilerLine(image.shown, finding);
            text += '\n';
        }
    }
    if (const int error = writeText(context.out, text)) {
        return trouble(context, "the findings of " + image.shown +
                                    " could not be written: " + image_messages::reason(error));
    }
    // Only errors decide the status, so an image whose findings are all warnings or notes still
    // ends with kExitClean.
    return countFindings(findings).errors > 0 ? kExitFindings : kExitClean;
}

}  // namespace varnel
