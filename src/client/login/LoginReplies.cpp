/*
 * Plugs two steps into the session's hooks: a refusal is logged and handed to LoginRefusal, while
 * an answer is written into the play state and, on a first login, passed on to the friend store.
 * Each answer looks the application root up anew, and a store that is absent just ends its own
 * step.
 */
#include "client/login/LoginReplies.h"

#include <string>
#include <utility>

#include "app/Error.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "app/stores/GlobalFriend.h"
#include "client/RootParts.h"
#include "engine/Debug.h"
#include "sdk/halvern/SocialHalvern.h"
#include "session/BrisaNet.h"
#include "ui/popup/login/LoginRefusal.h"

namespace tavor {

namespace {

void TakePlaySessionFacts(Global& root, const gameproto::GameLoginRes& login) {
    GlobalPlayInfo* play = root.PlayInfo();
    if (play == nullptr) return;
    play->isFriendBattle = false;
    play->hideLeagueRankDisplay.SetValue(login.hideleaguerankdisplay());
    // This check sits below the first two writes, so a versus game still gets those, while the
    // character in User[0] stays untouched.
    if (play->gameMode.Value() == proto::GAME_MODE_MULTI) return;
    const GlobalMyInfo* myInfo = root_parts::MyInfo(root);
    const CharacterEquip* single = myInfo != nullptr ? myInfo->GetAllCharacter(proto::GAME_MODE_SINGLE) : nullptr;
    if (single != nullptr) play->User[0].characterInfo[0].characterCode.SetValue(single->code[0].Value());
}

void CheckSocialLinks(Global& root, const gameproto::GameLoginRes& login) {
    auto* friends = dynamic_cast<GlobalFriend*>(root.Friend());
    if (friends == nullptr) return;
    const bool legalGuardian = SocialHalvern::Inst().IsLegalRequestUser();
    friends->VerifyGameServerLinkedFacebook(login.islinkedfacebook(), legalGuardian);
    friends->VerifyGameServerLinkedZinnet(login.islinkedzinnet(), legalGuardian);
}

}  // namespace

void AddLoginReplies(BrisaNetServices& net) {
    net.onLoginResultError = [](int code) {
        engine::Debug::LogWarning("box: login refused: " + std::to_string(code));
        LoginRefusal::OnLoginResultError(static_cast<ErrorCode>(code));
    };
    // The capture is evaluated before the assignment, so the old hook moves into the new one. A
    // second call would wrap again and run these steps twice per answer.
    net.afterLogin = [after = std::move(net.afterLogin)](const gameproto::GameLoginRes& login, bool isRelogin) {
        if (Global* root = Global::GetInstance()) {
            TakePlaySessionFacts(*root, login);
            if (!isRelogin) CheckSocialLinks(*root, login);
        }
        if (after) after(login, isRelogin);
    };
}

}  // namespace tavor
