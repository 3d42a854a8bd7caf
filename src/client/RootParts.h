#pragma once
// The application root's stores as the client's wiring reads them (absent
// while there is no root), and the texts it shows.
//
// Main thread only.
#include <optional>
#include <string>
#include <string_view>

#include "app/play/GlobalPlayInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/GameServerRequests.h"
#include "app/root/Global.h"
#include "app/root/GlobalIndicator.h"
#include "app/stores/GlobalFriend.h"
#include "assets/sound/SoundManager.h"
#include "assets/text/Localization.h"
#include "realtime/agents/UserAgent.h"
#include "session/BrisaNet.h"
#include "session/shop/GlobalSpecialOffers.h"

namespace tavor::root_parts {

// The player's store of a root that exists; null where its slot is absent.
inline GlobalMyInfo* MyInfo(Global& root) { return dynamic_cast<GlobalMyInfo*>(root.MyInfo()); }

inline GlobalMyInfo* MyInfo() {
    Global* root = Global::GetInstance();
    return root ? MyInfo(*root) : nullptr;
}

inline GlobalPlayInfo* PlayInfo() {
    Global* root = Global::GetInstance();
    return root ? root->PlayInfo() : nullptr;
}

inline GlobalFriend* Friends() {
    Global* root = Global::GetInstance();
    return root ? dynamic_cast<GlobalFriend*>(root->Friend()) : nullptr;
}

inline GlobalSpecialOffers* Offers() {
    Global* root = Global::GetInstance();
    return root ? dynamic_cast<GlobalSpecialOffers*>(root->SpecialOffers()) : nullptr;
}

inline GameServerRequests* Requests() {
    Global* root = Global::GetInstance();
    return root ? &root->Server() : nullptr;
}

inline std::optional<ServerTime> ServerNow() {
    const Global* root = Global::GetInstance();
    return root ? root->ServerClock() : std::nullopt;
}

// A label's text in the current language.
inline std::string LocalizedText(MS_FILE_TYPE file, std::string_view label) {
    return Localization::Inst().GetText(file, label).Text();
}

}  // namespace tavor::root_parts
