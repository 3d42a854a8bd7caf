#pragma once
// The friend and ranking screens on the client: the built-in templates of
// the versus ranking popup (PopupMultiRanking), with their services from
// the login road's ranking service, the player data and the popup stack.
//
// Main thread only. The services are read when a popup is made from the
// template; the login road must outlive the registered templates.
#include <functional>

#include "engine/Resources.h"
#include "social/popups/ranking/PopupMultiRanking.h"

namespace tavor {

struct ClientLogin;

// The templates, with services over `login` (null: the boards answer
// INVALID_RESPONSE).
void RegisterFriendPopupTemplates(engine::Resources& resources, ClientLogin* login);
// The versus ranking template alone with the caller's services.
void RegisterMultiRankingPopupTemplate(engine::Resources& resources, std::function<MultiRankingServices()> services);
MultiRankingServices MultiRankingRootServices(ClientLogin* login);

}  // namespace tavor
