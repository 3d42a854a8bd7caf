#pragma once
// The box that tells the player the operators changed the nickname, shown
// when the lobby's world map comes to rest (after its opening, a return from
// another screen, a stage clear or the next chapter): the reason's text from
// the error texts under the default title, at the default depth. OK empties
// the reason; a box closed otherwise leaves it for the next such point.
//
// Threading: main thread only; the player data and the boxes must outlive it.
#include "app/player/GlobalMyInfo.h"
#include "session/SessionUi.h"

namespace tavor {

class NicknameChangeNotice {
public:
    NicknameChangeNotice(GlobalMyInfo& myInfo, SessionUi& boxes) : _myInfo(myInfo), _boxes(boxes) {}

    // Shows the box when a reason is held and no such box is open; true when
    // it opened one.
    bool ShowIfPending();

private:
    GlobalMyInfo& _myInfo;
    SessionUi& _boxes;
    bool _open = false;
};

}  // namespace tavor
