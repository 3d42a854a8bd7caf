#pragma once
// The player's messenger and Facebook links as the account button needs
// them: whether each is logged in, deleting its friends from the game
// server, and logging out. The social layer installs the implementation;
// with none installed no link is logged in.
//
// Threading: main thread only; DeleteSnsFriends answers later, in the frame
// pump, or at once when it cannot send.
#include <functional>
#include <memory>

#include "app/Error.h"
#include "app/player/GlobalMyInfo.h"

namespace tavor {

class ISnsLinks {
public:
    virtual ~ISnsLinks() = default;
    virtual bool IsLoggedIn(SnsType type) = 0;
    virtual void Logout(SnsType type) = 0;
    virtual void DeleteSnsFriends(SnsType type, std::function<void(ErrorCode error)> onResult) = 0;
};

std::shared_ptr<ISnsLinks> SnsLinks();
// nullptr removes the implementation.
void SetSnsLinks(std::shared_ptr<ISnsLinks> links);

}  // namespace tavor
