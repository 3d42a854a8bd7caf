#pragma once
// The world map's nodes and reward bubbles as the client wires them: a stage
// node's bubble hooks (the flag lesson's stage and its pending reward, the
// master's chapter-clear rewards), the hidden-stage node's sound, star popup
// and bar drama, and the hidden-stage reward bubbles with their pictures,
// badge and once-per-world flag in the preference store.
//
// Main thread only.
#include "engine/GameObject.h"
#include "world/map/nodes/LobbyHiddenStageBase.h"
#include "world/map/nodes/LobbyStageBase.h"
#include "world/map/rewards/HiddenRewardBubble_BoxIcon.h"

namespace tavor {

struct ClientLogin;

// `isFlagStage`, `isFlagRewardPending` and `hasChapterClearReward` over the
// login's tutorials and received rewards and the master data.
void AddNodeRewardBubbleHooks(LobbyStageBase::Services& s, const ClientLogin* login);

// The hidden-stage node: its sounds, the star popup of a closed hidden stage
// and the bar's drama after its clear.
LobbyHiddenStageBase::Services HiddenStageNodeServices();

// The character picture of the hidden node's (and the world list's) bubble.
LobbyHiddenStageRewardBubble::Services HiddenStageCharacterBubbleServices();

// The hidden-stage reward bubble over the master data, the preference store
// and the badge icon.
HiddenRewardBubble_BoxIcon::Services HiddenRewardBubbleServices();

// A hidden-stage reward bubble built (hidden) under `holder` and wired: a
// character slot, three item slots, the world's badge and the dimmed layer
// that closes it.
HiddenRewardBubble_BoxIcon* AddHiddenRewardBubble(engine::GameObject& holder);

}  // namespace tavor
