#pragma once

#include "bench/user_action_session.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace varnel::bench {

// One thing the user does, timed from its command to the end of the repaint it causes. It is given the
// iteration number so that it can alternate between two states (a room and another, one layout and
// another) instead of repeating a no-op.
struct UserAction {
    using Step = std::function<void(Session&, std::int64_t iteration)>;
    const char* name;
    Step act;
    // Puts the editor into the state the action starts from; not timed. May be empty.
    Step prepare = {};
    // The message the action is meant to show, if any; every other message is a failure.
    const char* says = nullptr;
};

std::vector<UserAction> userActions();

}  // namespace varnel::bench
