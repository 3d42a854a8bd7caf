/*
 * Shows, hides and styles notification dots. A balloon switches between its tag and Free objects,
 * picks tag colours by the enum's value and takes its label from the text service, again on every
 * language change. The badge dot fetches its count property from the store once at start, then
 * polls it and toggles its object only when the value differs from the last one seen.
 */
#include "ui/widgets/Reddot.h"

#include <cstddef>
#include <utility>

#include "app/stores/GlobalNotificationBadge.h"
#include "app/root/Global.h"
#include "engine/Engine.h"
#include "assets/text/TextService.h"
#include "ui/widgets/render/TextEffects.h"

namespace tavor {

namespace {

ReddotNormal::BadgeStoreSource& StoreSource() {
    // Created on first use, so a source can be set without depending on static initialization
    // order.
    static ReddotNormal::BadgeStoreSource source;
    return source;
}

GlobalNotificationBadge* CurrentBadgeStore() {
    // A source that was set wins even when it returns null; the root is not tried after it.
    if (StoreSource()) return StoreSource()();
    Global* root = Global::GetInstance();
    return root && root->Available ? &root->NotificationBadge() : nullptr;
}

template <class T>
const T* At(const std::vector<T>& list, ReddotBase::TAG_TYPE tag) {
    // A list may be shorter than the enum: with two colours, Bonus (2) yields null and the caller
    // leaves the colour as it was.
    const auto i = static_cast<std::size_t>(tag);
    return i < list.size() ? &list[i] : nullptr;
}

}  // namespace

void ReddotBase::SetTag(TAG_TYPE) { SetActive(true); }

// ---- ReddotBalloon ----

void ReddotBalloon::SetTag(TAG_TYPE tag) {
    if (tag == TAG_TYPE::Free) {
        SetObjectActive(objBalloon, false);
        SetObjectActive(objFree, true);
    } else {
        SetObjectActive(objBalloon, true);
        SetObjectActive(objFree, false);
        if (tagBG) {
            if (const auto* c = At(tagColors, tag)) tagBG->color = *c;
        }
        if (tagText) {
            // An outline is also a shadow: look for the exact kinds.
            for (Shadow* effect : tagText->gameObject().GetComponents<Shadow>()) {
                const bool isOutline = dynamic_cast<Outline*>(effect) != nullptr;
                if (const auto* c = At(isOutline ? outlineColors : shadowColors, tag)) effect->effectColor = *c;
            }
        }
        // Remembered for the language listener. Free does not get here, so _tag then keeps the
        // previous tag.
        _tag = tag;
        SetText(tag);
    }
    SetActive(true);
}

const char* ReddotBalloon::LabelOf(TAG_TYPE tag) {
    switch (tag) {
        case TAG_TYPE::Sale: return "Reddot_Sale";
        case TAG_TYPE::Bonus: return "Reddot_Bonus";
        case TAG_TYPE::Event: return "Reddot_Event";
        default: return nullptr;
    }
}

void ReddotBalloon::SetText(TAG_TYPE tag) {
    const char* label = LabelOf(tag);
    auto service = TextService();
    // Free and MAX have no label. As _tag starts as MAX, a language change before the first tag
    // leaves the text alone.
    if (!label || !tagText || !service) return;
    tagText->text = service->GetRichText(MessageFile, label, tagText->fontSize);
}

void ReddotBalloon::Start() {
    auto service = TextService();
    if (!service) return;
    service->AddLanguageChangeListener([ref = engine::Ref<ReddotBalloon>(this)] {
        if (ref) ref->SetText(ref->_tag);
    }).AddTo(lifetime());
}

// ---- ReddotNormal ----

void ReddotNormal::SetBadgeStoreSource(BadgeStoreSource source) { StoreSource() = std::move(source); }

void ReddotNormal::Start() {
    if (targetNotification == proto::NOTIFICATION_TYPE_NONE) return;
    GlobalNotificationBadge* store = CurrentBadgeStore();
    if (!store) return;
    _count = store->GetReactiveProperty(static_cast<std::int32_t>(targetNotification));
    if (!_count) return;
    Check();
    // A per-frame check that keeps running while the dot is hidden (an
    // Update would stop with the object).
    engine::Interval(engine::Engine::Instance().tasks(), 0, [this](int64_t) { Check(); }, true).AddTo(lifetime());
}

void ReddotNormal::Check() {
    const std::int32_t now = _count->Value();
    // _seen starts empty, so the first check sets the visibility even for a count of 0.
    if (_seen == now) return;
    _seen = now;
    SetActive(now > 0);
}

}  // namespace tavor
