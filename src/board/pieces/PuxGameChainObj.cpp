/*
 * Shows a "CHAIN n" label at a world point, in one of five grades chosen by the chain count. The
 * grade is the index into three parallel lists holding the object to show, its animation and its
 * text. Each shown grade with an animation gets a task that hides it when the animation stops, and
 * the task's handle is kept so that a restart or Init can stop it.
 */
#include "board/pieces/PuxGameChainObj.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace tavor {

namespace {

// A list shorter than the grades, or an empty reference, gives null, and the callers then skip
// that part.
template <class T>
T* ChainPartAt(const std::vector<engine::Ref<T>>& list, size_t i) {
    return i < list.size() ? list[i].Get() : nullptr;
}

}  // namespace

// The task handles are not copied: running watches belong to the source, and the copy starts with
// none.
PuxGameChainObj::PuxGameChainObj(const PuxGameChainObj& other)
    : MonoBehaviourUI(other), chainTr(other.chainTr), chainAnim(other.chainAnim), chainCount(other.chainCount) {}

void PuxGameChainObj::OnCopied(const engine::CopyMap& map) {
    RemapAll(map, chainTr);
    RemapAll(map, chainAnim);
    RemapAll(map, chainCount);
}

PuxGameChainObj::STEP_TYPE PuxGameChainObj::GradeOf(std::int32_t count) {
    if (count <= 2) return STEP_TYPE::Normal;
    if (count == 3) return STEP_TYPE::Good;
    if (count == 4) return STEP_TYPE::Verygood;
    if (count == 5) return STEP_TYPE::Great;
    return STEP_TYPE::Excelent;
}

void PuxGameChainObj::Init() {
    for (const auto& tr : chainTr) {
        if (engine::Transform* t = tr.Get()) t->gameObject().SetActive(false);
    }
    for (engine::TaskHandle& h : dispose) {
        if (h.valid()) engine::Engine::Instance().tasks().Stop(h);
    }
    dispose = {};
}

void PuxGameChainObj::Show(engine::Vector2 vecPos, std::int32_t count) {
    StartAnimation(GradeOf(count), vecPos, "CHAIN " + std::to_string(count));
}

void PuxGameChainObj::StartAnimation(STEP_TYPE type, engine::Vector2 vecPos, const std::string& text) {
    const auto i = static_cast<size_t>(type);
    engine::Transform* tr = ChainPartAt(chainTr, i);
    if (!tr) return;
    // Hidden first, so that showing it again restarts its animation.
    if (tr->gameObject().activeSelf()) tr->gameObject().SetActive(false);
    tr->SetPosition(engine::Vector3(vecPos.x, vecPos.y, tr->position().z));
    tr->gameObject().SetActive(true);
    if (engine::Text* label = ChainPartAt(chainCount, i)) label->text = text;
    if (i >= dispose.size()) return;
    // The watch of an earlier showing must end first, or two tasks would follow the same grade.
    if (dispose[i].valid()) engine::Engine::Instance().tasks().Stop(dispose[i]);
    dispose[i] = engine::TaskHandle();
    engine::Animation* anim = ChainPartAt(chainAnim, i);
    if (!anim) return;
    // The animation is passed as a parameter, which the coroutine keeps in its own frame; a
    // capture would die with the temporary lambda.
    dispose[i] = StartTask([](engine::Ref<engine::Animation> watched) -> engine::Task {
        for (;;) {
            // Waits a frame before the first test, giving the reactivated animation time to start.
            co_await engine::NextFrame();
            engine::Animation* a = watched.Get();
            // The watch ends with the grade's object.
            if (!a || !a->gameObject().activeInHierarchy()) co_return;
            if (!a->isPlaying()) {
                a->gameObject().SetActive(false);
                co_return;
            }
        }
    }(engine::Ref<engine::Animation>(anim)));
}

}  // namespace tavor
