#pragma once

namespace varnel {

// Exit statuses as diff and grep give them, so scripts and CI can tell a finding from a failure.
inline constexpr int kExitClean = 0;     // the command did its work and found nothing wrong
inline constexpr int kExitFindings = 1;  // it did its work and found errors
inline constexpr int kExitTrouble = 2;   // it could not do its work: a usage error, an unreadable image

}  // namespace varnel
