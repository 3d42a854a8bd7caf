/*
 * Stateless helpers that work directly on the objects passed in.
 */
#include "ui/util/UIUtilities.h"

#include <utility>

#include "engine/Engine.h"
#include "engine/ui/Text.h"
#include "foundation/logging/CLog.h"
#include "foundation/values/TextFormat.h"

namespace tavor {

proto::ItemCode ItemInfo::ConvertToItemCode(int itemId) {
    // The check comes before the cast, so an id outside the declared codes never becomes an enum
    // value.
    return proto::ItemCode_IsValid(itemId) ? static_cast<proto::ItemCode>(itemId) : proto::ITEM_CODE_NONE;
}

engine::Vector3 MathUtils::InverseVector(engine::Vector3 input) {
    return {1.0f / input.x, 1.0f / input.y, 1.0f / input.z};
}

void UIHelper::DestroyAllChildren(engine::Transform& transform) {
    auto& engine = engine::Engine::Instance();
    while (transform.childCount() > 0) {
        engine::Transform* child = transform.GetChild(0);
        // Detaching is what lowers childCount: destruction waits for the end of the frame, so
        // without this line the loop would keep meeting the same child.
        child->SetParent(nullptr);
        engine.Destroy(&child->gameObject());
    }
}

void UIHelper::SetText(const engine::Ref<engine::Text>& label, std::string text) {
    if (label) label->text = std::move(text);
}

void AnimationExtensions::ResetToBeginning(engine::Animation& anim) {
    anim.Rewind();
    anim.Play();
    anim.Sample();
    anim.Stop();
}

void AnimationExtensions::Play(engine::Animation& anim, int index) {
    // Tested while still signed, since -1 cast to size_t would be a huge index. With 3 clips, 0 to
    // 2 pass.
    if (index < 0 || index >= anim.GetClipCount()) return;
    const std::string name = anim.states()[static_cast<std::size_t>(index)].name;
    CLog::ERR(FormatText("{0} == {1} ", index, name));
    anim.Play(name);
}

}  // namespace tavor
