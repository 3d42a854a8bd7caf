#pragma once
// The yen store's age question for a player without a linked platform
// account: an under-20 button and an adult button. The first touch of a
// showing stores its answer in `selectedTarget` and closes with it; later
// touches of that showing do nothing. The comment names the guardian limit.
//
// `AnswerOf` reads a close: the answer, none for any other close.
//
// Threading: main thread only.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "assets/text/MsFileType.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "shop/purchase/BasePurchaseItem.h"
#include "ui/popup/PopupBase.h"
#include "ui/popup/PopupManager.h"

namespace tavor {

class PopupShopPaymentLimit : public PopupBase {
public:
    using EUserTarget = BasePurchaseItem::EUserTarget;

    engine::Ref<engine::Button> btnPaymentTargetKid;
    engine::Ref<engine::Button> btnPaymentTargetAdult;
    engine::Ref<engine::Text> txtLimitComment;
    EUserTarget selectedTarget = EUserTarget::Adult;
    bool bTouched = false;

    // The rich text of a label (sized for the comment's font).
    static void SetText(std::function<std::string(MS_FILE_TYPE file, std::string_view label)> text);

    void OnShow(const PopupParam& param) override;
    static std::optional<EUserTarget> AnswerOf(const PopupHandle& handle);

protected:
    void OnAwake() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    void Answer(EUserTarget target);
};

}  // namespace tavor
