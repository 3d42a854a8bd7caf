/*
 * Works out the code, rank and gauge to show for a rewarded character and passes them to the
 * display component. `OnShow` hands its arguments to `SetReward`, which looks up the owned
 * character, fills a record and adjusts it for a new, mailed or game-play reward. The record must
 * be final before the display and the user update read it; the event flush comes last.
 */
#include "popups/rewards/PopupChapterClearRewardCharacter.h"

#include "app/master/GlobalMaster.h"
#include "app/player/GlobalMyInfo.h"
#include "popups/rewards/RewardPopupLooks.h"

namespace tavor {

namespace {

// Codes below this are doctors (main characters).
constexpr std::int32_t kFirstAssistantCode = 36;

}  // namespace

void PopupChapterClearRewardCharacter::DeclareRequired(RequiredHooks& hooks) const {
    if (!_services) {
        // Returns before `_services` is dereferenced, as an empty optional has no hooks to read.
        hooks.NeedIf("services", false);
        return;
    }
    hooks.Need("myInfo", _services->myInfo).Need("master", _services->master);
}

void PopupChapterClearRewardCharacter::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    rewardCharacter = Remap(map, rewardCharacter);
    descText = Remap(map, descText);
}

void PopupChapterClearRewardCharacter::OnShow(const PopupParam& param) {
    const Args* args = ParamAs<Args>(param);
    if (!args) return;
    // Runs first, so the ownership lookup in `SetReward` sees any change the action makes to the
    // player data.
    if (args->Action) args->Action();
    SetReward(args->Reward, args->Character, args->IsTutorial, args->IsMail);
}

void PopupChapterClearRewardCharacter::ShowDesc(bool shown, const std::string& name) {
    if (!descText) return;
    SetObjectActive(&descText->gameObject(), shown);
    const GlobalMyInfo* my = _services ? _services->myInfo : nullptr;
    if (shown) descText->text = reward_looks::ChapterClearDescription(my, name, descText->fontSize);
}

void PopupChapterClearRewardCharacter::SetReward(const proto::RewardData& reward,
                                                 const proto::CharacterData& character, bool isTutorial,
                                                 bool isMail) {
    if (reward.itemtype() != proto::ITEM_TYPE_CHARACTER) return;
    const auto rewardCode = static_cast<proto::CharacterCode>(reward.itemid());
    const GlobalMyInfo* my = _services ? _services->myInfo : nullptr;
    const GlobalMyInfo::CharacterData::Info* owned = my ? my->GetCharacterInfo(rewardCode) : nullptr;
    // Rank 0 stands for a character not owned, or for absent player data. The code below
    // dereferences `owned` just where this rank is not 0.
    const std::int32_t rank = owned ? owned->data.rank() : 0;

    RewardCharacterRecord record;
    if (isMail) {
        record.code = character.charactercode();
        record.rank = character.rank();
        if (rank != 0) {
            record.rankUpGauge = character.rankupgauge();
            record.costume = character.charactercostumetype();
        }
    } else {
        record.code = rewardCode;
        if (rank != 0) {
            record.rank = owned->data.rank();
            record.rankUpGauge = owned->data.rankupgauge();
        }
    }
    record.isMain = record.code < kFirstAssistantCode;

    std::int32_t tag = kCharacterEventCountUp;
    bool mailCountUp = false;
    // Tested before the mail case, so a mailed character not owned yet also starts at rank 1 with
    // an empty gauge, whatever rank the mail carries.
    if (rank == 0 || isTutorial) {
        record.rank = 1;
        record.rankUpGauge = 0;
        tag = kCharacterEventChange;
    } else if (isMail) {
        // This case sends its own event with another reason; the flag keeps the shared block below
        // from sending a second one and showing the description again.
        mailCountUp = true;
        if (_services && _services->trackCharacterEvent)
            _services->trackCharacterEvent(kCharacterEventCountUp, kCharacterReasonBuyPackage, record.code);
        ShowDesc(false, {});
    } else {
        // With a stored gauge of 8, a quantity of 5 and a master gauge of 10, the sum 13 gives one
        // rank more and leaves 3.
        record.rankUpGauge += reward.quantity();
        // A rank whose gauge is 0 (the last) has no step up.
        const auto* rankUp = _services && _services->master ? _services->master->GetRankUpData(record.code, record.rank) : nullptr;
        if (rankUp && rankUp->gauge() > 0 && record.rankUpGauge >= rankUp->gauge()) {
            record.rank += 1;
            record.rankUpGauge -= rankUp->gauge();
        }
    }

    if (!mailCountUp) {
        if (_services && _services->trackCharacterEvent)
            _services->trackCharacterEvent(tag, kCharacterReasonGamePlay, record.code);
        // Only game-play rewards get past this with a description. The 14 merely fills in for a
        // missing label, where `ShowDesc` returns without using the name.
        const bool hide = isTutorial || (isMail && rank == 0);
        ShowDesc(!hide, hide ? std::string() : reward_looks::RewardName(proto::ITEM_TYPE_CHARACTER, record.code,
                                                                       descText ? descText->fontSize : 14));
    }

    // The cast gives null for an unset reference or a component without the interface, and the
    // steps below still run. The second argument uses the looked-up rank, so a tutorial for an
    // owned character passes false although the record says rank 1.
    if (auto* display = dynamic_cast<IRewardCharacterDisplay*>(rewardCharacter))
        display->SetResultCharacter(record, rank == 0, true);

    if (_services && _services->updateUserCharacter) _services->updateUserCharacter(record.code, record.rank);
    if (_services && _services->flushEvents) _services->flushEvents();
}

}  // namespace tavor
