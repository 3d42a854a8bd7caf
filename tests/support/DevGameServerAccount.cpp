// The development server's account requests of the settings screens: the
// text language, the nickname (a banned term is refused), the profile
// icon and the deactivation of the account. Nickname and icon live in the
// player's record, so a later login shows them.
#include <string>

#include "User.pb.h"
#include "support/DevGameServer.h"
#include "support/FrameMessages.h"

namespace tavor::test {

using frames::BodyOf;
using frames::Is;

// Answers five account requests and returns false for other frames before it takes the lock. Every
// branch builds its response, changes the player's record or the counters only when the checks
// pass, and replies while the mutex is still held. A refused request gets a reply too, with the
// error in it.
bool DevGameServer::HandleAccount(LoopbackFramePeer& p, LoopbackFramePeer::ConnectionId id, const Frame& frame) {
    const bool known = Is<devgame::SetLanguageReq>(frame) || Is<devgame::EditNicknameReq>(frame) ||
                       Is<devgame::ChangeThumbnailReq>(frame) || Is<devgame::DeactivateAccountReq>(frame) ||
                       Is<devgame::SetHalvernAccountInfoReq>(frame);
    if (!known) return false;
    std::lock_guard lock(mutex);
    devgame::GameLoginRes* player = PlayerOf(id);
    // A scripted error wins over the lookup, so a test can force a failure for a player who
    // exists; without one, a connection that has no player yields USER_NOT_FOUND.
    const devgame::ErrorCode missing =
        script.accountError != devgame::NONE ? script.accountError : player ? devgame::NONE : devgame::USER_NOT_FOUND;
    // From here a non-null player also means that no error is pending, so the branches below test
    // one pointer instead of two conditions.
    if (missing != devgame::NONE) player = nullptr;
    if (Is<devgame::SetLanguageReq>(frame)) {
        const auto req = BodyOf<devgame::SetLanguageReq>(frame);
        devgame::SetLanguageRes res;
        res.set_error(missing);
        if (req && player) {
            stats.languages[player->userno()] = req->language();
            ++stats.languageChanges;
        }
        p.Reply(id, frame, res);
        return true;
    }
    if (Is<devgame::EditNicknameReq>(frame)) {
        const auto req = BodyOf<devgame::EditNicknameReq>(frame);
        devgame::EditNicknameRes res;
        devgame::ErrorCode error = missing;
        // The search is a case-sensitive substring match, so the term is refused anywhere in the
        // name. A body that can't be read gets the same code, while an error already in `missing`
        // is kept.
        if (error == devgame::NONE && (!req || req->nickname().find(kBannedNicknameTerm) != std::string::npos)) {
            error = devgame::NICKNAME_WITH_BANNED_TERMS;
        }
        res.set_error(error);
        if (error == devgame::NONE) {
            // The player can be dereferenced here because error is NONE only if missing was NONE,
            // and that requires a player.
            player->set_nickname(req->nickname());
            res.set_nickname(req->nickname());
            ++stats.nicknameChanges;
        } else {
            ++stats.nicknamesRefused;
        }
        p.Reply(id, frame, res);
        return true;
    }
    if (Is<devgame::SetHalvernAccountInfoReq>(frame)) {
        const auto req = BodyOf<devgame::SetHalvernAccountInfoReq>(frame);
        devgame::SetHalvernAccountInfoRes res;
        // An unreadable body outranks the pending error: with both present the reply says
        // INVALID_PARAMETER. The thumbnail and deactivation branches use the same order.
        res.set_error(req ? missing : devgame::INVALID_PARAMETER);
        if (req && player) {
            res.set_mainsns(player->mainsns());
            stats.halvernAccountInfos.push_back(req->halvernaccountid() + " " + req->usercountry());
        }
        p.Reply(id, frame, res);
        return true;
    }
    if (Is<devgame::ChangeThumbnailReq>(frame)) {
        const auto req = BodyOf<devgame::ChangeThumbnailReq>(frame);
        devgame::ChangeThumbnailRes res;
        res.set_error(req ? missing : devgame::INVALID_PARAMETER);
        if (req && player) {
            player->set_thumbnail(req->thumbnail());
            ++stats.thumbnailChanges;
        }
        p.Reply(id, frame, res);
        return true;
    }
    // Deactivation is the one type left, so this part has no test of its own. A type added to
    // `known` without its own branch above would end up here. The player's record stays; the
    // request is counted and its id remembered.
    const auto req = BodyOf<devgame::DeactivateAccountReq>(frame);
    devgame::DeactivateAccountRes res;
    res.set_error(req ? missing : devgame::INVALID_PARAMETER);
    if (req && player) {
        ++stats.deactivations;
        stats.lastDeactivatedBaasUserId = req->baasuserid();
    }
    p.Reply(id, frame, res);
    return true;
}

}  // namespace tavor::test
