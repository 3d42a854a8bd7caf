#pragma once
// One reward slot of the hidden-stage reward bubble: picture, quantity and,
// for a timed heart, the time display.
//
// Threading: main thread only.
#include <functional>
#include <string>

#include "Common.pb.h"
#include "engine/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/MonoBehaviourUI.h"
#include "foundation/RequiredHooks.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class HiddenRewardBubbleItemInfo : public MonoBehaviourUI, public HookOwner {
public:
    struct Services {
        // The reward's picture; the callback may come later.
        // optional: without it the shared sprite resource answers, which also fills the heart-time holder
        std::function<void(const proto::RewardData& reward, std::function<void(engine::Sprite)> onLoaded)>
            getRewardSprite;

        void DeclareRequired(RequiredHooks& hooks) const { (void)hooks; }
    };

    engine::Image* rewardImage = nullptr;
    engine::Transform* objQuantity = nullptr;
    engine::Text* quantityText = nullptr;
    engine::Transform* HeartTimeHolder = nullptr;

    void SetServices(Services services) { _services = std::move(services); }
    std::string HookOwnerName() const override { return "HiddenRewardBubbleItemInfo"; }
    void DeclareRequired(RequiredHooks& hooks) const override { _services.DeclareRequired(hooks); }

    void SetReward(const proto::RewardData& rewardData);
    void Show(bool value);
    // The anchor's width (its rectangle's) by the quantity text's length.
    static void ResizeQuantityTextBgImage(engine::Text* textComponent, engine::Transform* quantityBg);

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    Services _services;
};

}  // namespace tavor
