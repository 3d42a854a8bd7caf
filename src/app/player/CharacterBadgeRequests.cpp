/*
 * Keeps the slot changes the server has not confirmed in a list and ties each one to its latest
 * send by a sequence number. ChangeSlot shows and lists a change, Send stamps and sends it, and
 * OnEquipReply finds it by its number to confirm it, roll it back or keep it for Resync. Costume
 * and badge requests have no such list: a costume is shown before its request goes out, a badge
 * only after the server's reply.
 */
#include "app/player/CharacterBadgeRequests.h"

#include <algorithm>

#include "app/root/GameServerRequests.h"
#include "app/player/GlobalMyInfo.h"
#include "foundation/logging/CLog.h"

namespace tavor {

CharacterBadgeRequests::CharacterBadgeRequests(GlobalMyInfo& myInfo, Services services)
    : _myInfo(myInfo), _services(std::move(services)) {}

// Reply callbacks hold a weak pointer to this flag and test it before they touch the object.
CharacterBadgeRequests::~CharacterBadgeRequests() { *_alive = false; }

GameServerRequests* CharacterBadgeRequests::Agent() const {
    return _services.userAgent ? _services.userAgent() : nullptr;
}

bool CharacterBadgeRequests::Connected() const {
    if (Agent() == nullptr) return false;
    return _services.isConnected ? _services.isConnected() : true;
}

// ---- Slots ----

bool CharacterBadgeRequests::ChangeSlot(proto::GameMode mode, proto::CharacterSlotType slot,
                                        proto::CharacterCode code) {
    // Checked here because SetSlot accepts a third mode, which must not be sent.
    if (mode != proto::GAME_MODE_SINGLE && mode != proto::GAME_MODE_MULTI) return false;
    if (!_myInfo.SetSlot(mode, slot, code)) return false;
    // Listed before it is sent, because Send writes the sequence number into the listed entry.
    _changes.push_back({mode, slot, code, 0});
    if (Connected()) Send(_changes.back());
    return true;
}

void CharacterBadgeRequests::Resync() {
    // A login in between has put the server's slots over the shown ones, so the pending changes
    // are laid over them again, the newest of a slot last.
    for (Change& change : _changes) _myInfo.SetSlot(change.mode, change.slot, change.code);
    if (!Connected()) return;
    // Replies to sends before the reconnect are stale from here on.
    for (Change& change : _changes) Send(change);
}

void CharacterBadgeRequests::Send(Change& change) {
    GameServerRequests* agent = Agent();
    if (agent == nullptr) return;
    // A new number for each send: a late reply to an earlier send of this change then matches no
    // entry and is ignored.
    change.sendSeq = _nextSendSeq++;
    proto::EquipCharacterReq req;
    req.set_gamemode(change.mode);
    req.set_characterslot(change.slot);
    req.set_changecharactercode(change.code);
    agent->Request<proto::EquipCharacterRes>(
        req,
        [this, alive = std::weak_ptr<bool>(_alive), seq = change.sendSeq](std::optional<proto::EquipCharacterRes> reply) {
            if (auto live = alive.lock(); live && *live) OnEquipReply(seq, reply);
        },
        true);
}

void CharacterBadgeRequests::OnEquipReply(std::uint64_t sendSeq, const std::optional<proto::EquipCharacterRes>& reply) {
    const auto it = std::find_if(_changes.begin(), _changes.end(),
                                 [&](const Change& change) { return change.sendSeq == sendSeq; });
    if (it == _changes.end()) return;  // sent again since, or forgotten
    if (!reply) {
        // The server may or may not have taken it: keep it for the resync.
        it->sendSeq = 0;
        return;
    }
    // Copied first, because the erase ends the iterator and the change is still needed below.
    const Change change = *it;
    _changes.erase(it);
    if (reply->error() == proto::NONE) {
        _myInfo.SetServerSlot(change.mode, change.slot, change.code);
        if (reply->has_ownedcharactersdata()) {
            _myInfo.SetOwnedCharacters(reply->ownedcharactersdata());
            // SetOwnedCharacters has just shown the server's slots, which would hide changes still
            // waiting for their own reply.
            for (const Change& pending : _changes) _myInfo.SetSlot(pending.mode, pending.slot, pending.code);
        }
        return;
    }
    CLog::WRN("[CharacterBadgeRequests] slot ", static_cast<int>(change.slot), " of mode ",
              static_cast<int>(change.mode), " refused with ", static_cast<int>(reply->error()), "; rolled back");
    ShowSlot(change.mode, change.slot);
}

void CharacterBadgeRequests::ShowSlot(proto::GameMode mode, proto::CharacterSlotType slot) {
    proto::CharacterCode code = _myInfo.ServerSlot(mode, slot);
    // The list is oldest first, so the last match wins. With 3 on the server and 5, then 7 pending
    // for a slot, a refusal of 5 leaves 7 showing; if 7 is refused too, 3 comes back.
    for (const Change& change : _changes) {
        if (change.mode == mode && change.slot == slot) code = change.code;
    }
    _myInfo.SetSlot(mode, slot, code);
}

// ---- Costumes ----

void CharacterBadgeRequests::ChangeCostume(proto::GameMode mode, proto::CharacterCode code,
                                           proto::CharacterCostumeType costume, std::function<void()> onDone) {
    _myInfo.SetCurrentCostume(code, costume);
    GameServerRequests* agent = Agent();
    if (agent == nullptr) {
        if (onDone) onDone();
        return;
    }
    proto::CharacterCostumeChangeReq req;
    req.set_gamemode(mode);
    req.set_changecharactercode(code);
    req.set_charactercostumetype(costume);
    agent->Request<proto::CharacterCostumeChangeRes>(
        req, [done = std::move(onDone)](std::optional<proto::CharacterCostumeChangeRes>) {
            if (done) done();
        },
        true);
}

// ---- Badges ----

void CharacterBadgeRequests::EquipBadge(const proto::UserBadgeData& badge,
                                        std::function<void(proto::ErrorCode)> onDone) {
    const bool loggedIn = _services.isLoggedIn ? _services.isLoggedIn() : true;
    GameServerRequests* agent = Agent();
    if (!Connected() || !loggedIn || agent == nullptr) {
        if (onDone) onDone(proto::NETWORK_ERROR);
        return;
    }
    proto::EquipBadgeReq req;
    // The server is told the type to wear, so tapping the worn badge asks for none.
    req.set_badgetype(badge.isequip() ? proto::BADGE_TYPE_NONE : badge.badgetype());
    if (_services.waitingIndicator) _services.waitingIndicator(true);
    agent->Request<proto::EquipBadgeRes>(
        req,
        [this, alive = std::weak_ptr<bool>(_alive), done = std::move(onDone)](std::optional<proto::EquipBadgeRes> reply) {
            const auto live = alive.lock();
            if (!live || !*live) return;
            if (_services.waitingIndicator) _services.waitingIndicator(false);
            const proto::ErrorCode error = reply ? reply->error() : proto::INVALID_RESPONSE;
            // The type comes from the reply, not from the request.
            if (error == proto::NONE) _myInfo.SetWornBadge(reply->badgetype());
            if (done) done(error);
        },
        false);
}

bool CharacterBadgeRequests::ViewBadge(std::int32_t badgeType) {
    const proto::UserBadgeData* badge = _myInfo.badge.GetBadgeData(static_cast<proto::BadgeType>(badgeType));
    if (badge == nullptr || !badge->isnew()) return false;
    if (GameServerRequests* agent = Agent()) {
        proto::BadgeViewSig sig;
        sig.set_badgetype(static_cast<proto::BadgeType>(badgeType));
        agent->Send(sig);
    }
    // The mark goes even when no agent was there to report the view.
    _myInfo.SetBadgeDirty(badgeType);
    return true;
}

}  // namespace tavor
