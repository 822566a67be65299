/*
 * Names a passage by its two rooms and works out the door choices it offers and the door types the
 * two sides get once one is chosen. Each function reads only the door types it is given, through
 * the dialog mapping and the one-way test.
 */
#include "romdata/check/passage_pairing.h"

#include "romdata/codecs.h"

namespace varnel {

std::string passageName(const Passage& passage) {
    return "Passage " + byteToHex(passage.room) + "-" + byteToHex(farRoom(passage));
}

PassageOffer passageOffer(DoorType near, DoorType far) {
    PassageOffer offer;
    offer.oneWay = isOneWay(near, far);
    const DoorType nearKind = doorChoiceOf(near);
    const DoorType farKind = doorChoiceOf(far);
    // Near Wall and far Bombable give {Bombable, Wall}, since the wall side cannot be the one that
    // lets through; Locked against LockedSecond gives {Locked}.
    if (nearKind == farKind) {
        offer.kinds = {nearKind};
    } else if (offer.oneWay && !isPassage(near)) {
        offer.kinds = {farKind, nearKind};
    } else {
        offer.kinds = {nearKind, farKind};
    }
    return offer;
}

PassageDoors pairedDoors(DoorType chosen) {
    // Mapping through doorChoiceOf makes a chosen LockedSecond come out as Locked on both sides.
    const DoorType kind = doorChoiceOf(chosen);
    return {kind, kind};
}

}  // namespace varnel
