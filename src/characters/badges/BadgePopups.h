#pragma once
// One badge shown large with its gain text (`BadgeDetailInfo`), in two
// popups: `PopupBadgeDetailWrapper` wears a badge or takes the worn one off
// (`EquipBadgeReq`), `PopupBadgeGainReward` presents badges just gained,
// one after the other, after a hidden reward box or another result.
//
// Threading: main thread only; the presentations are tasks of the views.
#include <cstdint>
#include <functional>
#include <vector>

#include "Common.pb.h"
#include "characters/badges/BadgeIcon.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/MonoBehaviourUI.h"
#include "ui/popup/PopupBase.h"
#include "ui/popup/PopupTypes.h"
#include "ui/widgets/icons/BadgeGainHelper.h"

namespace tavor {

class BadgeDetailInfo : public MonoBehaviourUI {
public:
    enum class InfoType : std::int32_t { Reward = 0, Equip = 1, Clear = 2 };
    // A presentation lasts at least this long.
    static constexpr double kShowSeconds = 0.5;

    BadgeDetailInfo() = default;
    BadgeDetailInfo(const BadgeDetailInfo& other)
        : MonoBehaviourUI(other),
          btnClose(other.btnClose),
          btnEquip(other.btnEquip),
          btnClear(other.btnClear),
          btnOK(other.btnOK),
          badgeIcon(other.badgeIcon),
          textComment(other.textComment),
          animBadge(other.animBadge),
          objGainNotice(other.objGainNotice) {}

    engine::Button* btnClose = nullptr;
    engine::Button* btnEquip = nullptr;
    engine::Button* btnClear = nullptr;
    engine::Button* btnOK = nullptr;
    BadgeIcon* badgeIcon = nullptr;
    engine::Text* textComment = nullptr;
    engine::Animation* animBadge = nullptr;  // optional
    engine::GameObject* objGainNotice = nullptr;
    std::function<void(POPUP_RESULT_ID)> onCallback;

    engine::Task SetData(InfoType type, proto::UserBadgeData badge, std::function<void(POPUP_RESULT_ID)> onAnswer,
                         bool waitUntilClosed);
    void ResetUI();

protected:
    void Awake() override;
    void Start() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    void Answer(POPUP_RESULT_ID result, bool hide);
};

class PopupBadgeDetailWrapper : public PopupBase {
public:
    struct Args {
        proto::UserBadgeData BadgeData;
    };

    PopupBadgeDetailWrapper() = default;
    PopupBadgeDetailWrapper(const PopupBadgeDetailWrapper& other)
        : PopupBase(other), badgeDetailInfo(other.badgeDetailInfo) {}

    BadgeDetailInfo* badgeDetailInfo = nullptr;

protected:
    void OnShow(const PopupParam& param) override;
    void OnShown(const PopupParam& param) override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    void OnCallbackBadgeDetail(POPUP_RESULT_ID result);

    proto::UserBadgeData _badge;
};

class PopupBadgeGainReward : public PopupBase {
public:
    using EGainRoot = BadgeGainHelper::EGainRoot;
    // {GainRoot, BadgeList}, as every opener builds it.
    using Args = BadgeGainHelper::GainPopupArgs;
    static constexpr const char* kBoxAppear = "AN_Box_W_Hidden_Reward_Appear";
    static constexpr const char* kItemAppear = "AN_Box_W_Hidden_Reward_Item";

    PopupBadgeGainReward() = default;
    PopupBadgeGainReward(const PopupBadgeGainReward& other)
        : PopupBase(other),
          badgeDetailInfo(other.badgeDetailInfo),
          animRewardBox(other.animRewardBox),
          objRewaredItem(other.objRewaredItem),
          animRewardItem(other.animRewardItem) {}

    BadgeDetailInfo* badgeDetailInfo = nullptr;
    engine::Animator* animRewardBox = nullptr;
    engine::GameObject* objRewaredItem = nullptr;
    engine::Animator* animRewardItem = nullptr;

    // The badges presented so far (for the road's log).
    int Presented() const { return _presented; }

protected:
    void OnAwake() override;
    void OnShow(const PopupParam& param) override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    engine::Task Present(EGainRoot root, std::vector<proto::UserBadgeData> badges);

    int _boxAppearHash = 0;
    int _itemAppearHash = 0;
    int _presented = 0;
};

}  // namespace tavor
