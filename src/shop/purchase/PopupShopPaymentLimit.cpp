/*
 * Turns a touch on one of two buttons into the popup's return value. `OnAwake` wires both buttons
 * to `Answer`, `OnShow` rearms them, and `AnswerOf` reads the value back from the handle after the
 * close. `Answer` must put exactly the type into `std::any` that `AnswerOf` casts to, or every
 * answer would read as none.
 */
#include "shop/purchase/PopupShopPaymentLimit.h"

#include <utility>

#include "foundation/values/TextFormat.h"

namespace tavor {

namespace {

std::function<std::string(MS_FILE_TYPE, std::string_view)>& LimitCommentText() {
    static std::function<std::string(MS_FILE_TYPE, std::string_view)> text;
    return text;
}

}  // namespace

void PopupShopPaymentLimit::SetText(std::function<std::string(MS_FILE_TYPE file, std::string_view label)> text) {
    LimitCommentText() = std::move(text);
}

void PopupShopPaymentLimit::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    btnPaymentTargetKid = Remap(map, btnPaymentTargetKid);
    btnPaymentTargetAdult = Remap(map, btnPaymentTargetAdult);
    txtLimitComment = Remap(map, txtLimitComment);
}

void PopupShopPaymentLimit::OnAwake() {
    if (btnPaymentTargetKid) {
        btnPaymentTargetKid->onClick.Subscribe([this] { Answer(EUserTarget::Kid); }).AddTo(lifetime());
    }
    if (btnPaymentTargetAdult) {
        btnPaymentTargetAdult->onClick.Subscribe([this] { Answer(EUserTarget::Adult); }).AddTo(lifetime());
    }
}

void PopupShopPaymentLimit::OnShow(const PopupParam&) {
    // Without this, a popup object shown again after an answer would ignore both buttons.
    bTouched = false;
    if (txtLimitComment && LimitCommentText()) {
        txtLimitComment->text =
            FormatText(LimitCommentText()(MS_FILE_TYPE::Popup_Shop, "Under20Comment"), BasePurchaseItem::kGuardianLimit);
    }
}

void PopupShopPaymentLimit::Answer(EUserTarget target) {
    if (bTouched) return;
    bTouched = true;
    selectedTarget = target;
    // The answer travels with the close: the popup may be gone when the
    // opener reads it.
    Close(std::any(target));
}

std::optional<PopupShopPaymentLimit::EUserTarget> PopupShopPaymentLimit::AnswerOf(const PopupHandle& handle) {
    // The pointer form of `any_cast` gives null instead of throwing when the value is empty or of
    // another type, so such a close reads as no answer.
    if (const auto* target = std::any_cast<EUserTarget>(&handle.ReturnValue)) return *target;
    return std::nullopt;
}

}  // namespace tavor
