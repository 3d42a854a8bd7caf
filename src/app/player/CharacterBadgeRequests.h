#pragma once
// The player's character-slot, costume and badge changes and the requests
// that carry them to the server.
//
// Slots: a change shows at once and goes out as `EquipCharacterReq` while the
// connection is up. It stays unconfirmed until the server answers: a reply
// without error confirms it (and a record of the characters in the reply is
// taken as the server's), a reply with an error rolls the slot back to what
// the server holds (or to a later unconfirmed change of the same slot), and
// no reply leaves the outcome open, so the change is kept and sent again by
// `Resync`, which the session runs after every reconnect and re-login. So the
// slots the player sees end as those the server plays with.
//
// Threading and re-entrancy: main thread only. Replies arrive from the
// request API's pump; a reply that arrives after this object is gone is
// dropped. `onDone` callbacks run from the pump, or at once when nothing can
// be sent.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "User.pb.h"
#include "foundation/RequiredHooks.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class GameServerRequests;
class GlobalMyInfo;

class CharacterBadgeRequests {
public:
    struct Services {
        // The request API while a user agent exists, else null; required.
        std::function<GameServerRequests*()> userAgent;
        // The realtime connection is up; unset: while a user agent exists.
        std::function<bool()> isConnected;
        // The user agent is logged in; unset: while connected.
        std::function<bool()> isLoggedIn;
        // The small waiting indicator on (true) and off; required.
        std::function<void(bool)> waitingIndicator;

        void DeclareRequired(RequiredHooks& hooks) const {
            hooks.Need("userAgent", userAgent).Need("waitingIndicator", waitingIndicator);
        }
    };

    // The player data must outlive this object.
    CharacterBadgeRequests(GlobalMyInfo& myInfo, Services services);
    ~CharacterBadgeRequests();
    CharacterBadgeRequests(const CharacterBadgeRequests&) = delete;
    CharacterBadgeRequests& operator=(const CharacterBadgeRequests&) = delete;

    // ---- Slots ----
    // Puts the code (0: empty) into the slot of a mode at once and sends the
    // change while connected. False, changing nothing, for a mode other than
    // single or versus or a slot out of range.
    bool ChangeSlot(proto::GameMode mode, proto::CharacterSlotType slot, proto::CharacterCode code);
    // Shows and sends again, in order, every change the server has not
    // confirmed (the session runs it after a reconnect and re-login).
    void Resync();
    // Changes not confirmed yet.
    std::size_t UnconfirmedChanges() const { return _changes.size(); }
    // Forgets the unconfirmed changes (a restart of the game).
    void Clear() { _changes.clear(); }

    // ---- Costumes ----
    // Makes the costume the character's current one at once and sends the
    // change with the input blocker; `onDone` runs when the request ends,
    // with or without a reply (at once when nothing is sent).
    void ChangeCostume(proto::GameMode mode, proto::CharacterCode code, proto::CharacterCostumeType costume,
                       std::function<void()> onDone);

    // ---- Badges ----
    // Wears the badge, or takes it off when it is the worn one. Sent only
    // while connected and logged in, else `onDone(NETWORK_ERROR)` at once. On
    // a reply without error the worn badge becomes the reply's; otherwise the
    // worn badge stays and `onDone` gets the error (INVALID_RESPONSE for no
    // reply).
    void EquipBadge(const proto::UserBadgeData& badge, std::function<void(proto::ErrorCode)> onDone);
    // A tap on a badge: a new one is reported (`BadgeViewSig`, while a user
    // agent exists) and loses its new mark; true when it was new.
    bool ViewBadge(std::int32_t badgeType);

private:
    struct Change {
        proto::GameMode mode;
        proto::CharacterSlotType slot;
        proto::CharacterCode code;
        std::uint64_t sendSeq = 0;  // 0: not sent since the last reconnect
    };

    GameServerRequests* Agent() const;
    bool Connected() const;
    void Send(Change& change);
    void OnEquipReply(std::uint64_t sendSeq, const std::optional<proto::EquipCharacterRes>& reply);
    // The slot as the player should see it: its last unconfirmed change, else
    // the server's.
    void ShowSlot(proto::GameMode mode, proto::CharacterSlotType slot);

    GlobalMyInfo& _myInfo;
    Services _services;
    std::vector<Change> _changes;  // oldest first
    std::uint64_t _nextSendSeq = 1;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tavor
