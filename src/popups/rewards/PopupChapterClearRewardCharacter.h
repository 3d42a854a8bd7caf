#pragma once
// The chapter-clear reward of a character (also the character of a mail
// and of the lobby tutorial). It does not credit the reward: it shows the
// character as the reward leaves it. A character the player did not own (or
// any on a tutorial) shows at rank 1; an owned one given by the chapter
// clear shows its rank-up gauge plus the reward's quantity, one rank higher
// (the remainder kept) once the gauge reaches the master gauge of its rank;
// a mail's character shows as the mail gives it. Non-character rewards show
// nothing.
//
// Threading: main thread only.
#include <functional>
#include <optional>

#include "Common.pb.h"
#include "User.pb.h"
#include "engine/Component.h"
#include "engine/ui/Text.h"
#include "foundation/RequiredHooks.h"
#include "popups/rewards/RewardCharacterView.h"
#include "popups/rewards/RewardPopupServices.h"
#include "ui/popup/PopupBase.h"

namespace tavor {

class PopupChapterClearRewardCharacter : public PopupBase, public HookOwner {
public:
    struct Args {
        proto::RewardData Reward;
        // The mail's character (IsMail).
        proto::CharacterData Character;
        bool IsTutorial = false;
        bool IsMail = false;
        // Runs when the popup shows, before anything else.
        std::function<void()> Action;
    };

    // A component that implements IRewardCharacterDisplay.
    engine::Component* rewardCharacter = nullptr;
    engine::Text* descText = nullptr;

    void SetServices(RewardPopupServices services) { _services.emplace(std::move(services)); }
    void ClearServices() { _services.reset(); }
    std::string HookOwnerName() const override { return "PopupChapterClearRewardCharacter"; }
    void DeclareRequired(RequiredHooks& hooks) const override;

    void OnShow(const PopupParam& param) override;
    void SetReward(const proto::RewardData& reward, const proto::CharacterData& character, bool isTutorial,
                   bool isMail);

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    void ShowDesc(bool shown, const std::string& name);

    std::optional<RewardPopupServices> _services;
};

}  // namespace tavor
