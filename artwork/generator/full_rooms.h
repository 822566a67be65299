#pragma once

#include <QImage>

namespace varnel::artwork {

// The two layouts that are not drawn from columns, as 513 x 319 side views on the same 32-pixel grid as the
// rooms: the tunnel, an underground passage with a ladder at each end, and the item stash, one ladder down
// into a passage whose far end rises into a chamber holding the item.
QImage paintTunnel();
QImage paintItemStash();

}  // namespace varnel::artwork
