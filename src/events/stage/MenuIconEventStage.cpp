/*
 * Keeps the lobby icon in step with the event-stage context and opens the event popup on a tap.
 * Awake sets tag and character at once through RefreshTag, while ProcessInit loads the background
 * and then the gauge, whose progress is set as soon as it is placed. A tap copies the context and
 * starts OnClick, which settles the first-enter flag and the tutorial condition before it opens
 * the popup. Without a context these paths leave the icon as it is.
 */
#include "events/stage/MenuIconEventStage.h"

#include <algorithm>
#include <utility>

#include "events/stage/PopupEventEventStage.h"
#include "foundation/prefs/AdvancedPlayerPrefs.h"
#include "ui/popup/PopupManager.h"

namespace tavor {

void MenuIconEventStageGauge::SetProgress(std::int32_t round, float progress) {
    // Round 1 uses entry 0. A round outside the list keeps the present sprite, but the bar below
    // still moves.
    if (_foreground && round >= 1 && static_cast<std::size_t>(round) <= _gaugeColors.size())
        _foreground->sprite = _gaugeColors[static_cast<std::size_t>(round - 1)];
    if (_gauge) _gauge->SetValue(progress);
}

void MenuIconEventStageGauge::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    _gauge = Remap(map, _gauge);
    _foreground = Remap(map, _foreground);
}

void MenuIconEventStage::Awake() {
    if (_menuButton) _menuButton->onClick.Subscribe([this] { OnMenuButtonClicked(); }).AddTo(lifetime());
    RefreshTag();
}

void MenuIconEventStage::RefreshTag() {
    const PuxEventEventStageContext* context = _services && _services->currentContext ? _services->currentContext()
                                                                                       : nullptr;
    if (!context || !context->CurrentRoundInfo()) return;
    // The current round counts as cleared once the number of completed rounds reaches it: with
    // round 3 current, 2 completed rounds show the normal tag and 3 the clear tag.
    const std::int32_t completed = PopupEventEventStage::CompletedCount(*context);
    const std::int32_t round = context->CurrentRoundInfo()->Round;
    SetObjectActive(_normalTag, completed < round);
    SetObjectActive(_clearTag, completed >= round);
    // Both 0 and 1 completed rounds give character 0, and 3 give character 2. The popup picks its
    // character state with the same formula, so the two have to change together.
    const std::int32_t character = std::max(completed - 1, 0);
    for (std::size_t i = 0; i < _characters.size(); ++i)
        SetObjectActive(_characters[i], static_cast<std::int32_t>(i) == character);
}

engine::Task MenuIconEventStage::ProcessInit() {
    const PuxEventEventStageContext* context = _services && _services->currentContext ? _services->currentContext()
                                                                                       : nullptr;
    if (!context || !context->CurrentRoundInfo()) co_return;
    const PuxEventEventStage* event = _services->eventOf ? _services->eventOf(context->EventId) : nullptr;
    if (!event) co_return;
    // Round, progress and completion are read before the first wait; the context pointer belongs
    // to the registry and is not used after it.
    const std::int32_t round = context->CurrentRoundInfo()->Round;
    const float progress = context->GetRoundProgressPercentage(round);
    const bool complete = PopupEventEventStage::CompletedCount(*context) >= round;
    engine::Task background = PlaceLoadedTemplate(_services, complete ? "MenuIconClean" : "MenuIconPollution",
                                                  event->SkinId(), _backgroundParent, std::nullopt);
    co_await background;
    const std::string bundle = _services->downloadableBundleOf ? _services->downloadableBundleOf(kGaugeAsset) : "";
    // The lambda captures plain values, and sets them on the new instance because the gauge view
    // does not exist before the load ends.
    engine::Task gauge = PlaceLoadedTemplate(_services, kGaugeAsset, bundle, _gaugeParent, std::nullopt,
                                             [round, progress](engine::GameObject& placed) {
                                                 if (auto* view = placed.GetComponent<MenuIconEventStageGauge>())
                                                     view->SetProgress(round, progress);
                                             });
    co_await gauge;
}

void MenuIconEventStage::OnMenuButtonClicked() {
    const PuxEventEventStageContext* context = _services && _services->currentContext ? _services->currentContext()
                                                                                       : nullptr;
    if (!context) return;
    // The popup keeps this copy as its shown state and later compares it with the registry's
    // context, so it must not change along with the registry.
    StartTask(OnClick(std::make_shared<const PuxEventEventStageContext>(*context)));
}

// Uses `_services` without a check: the caller has just obtained the context through it.
engine::Task MenuIconEventStage::OnClick(std::shared_ptr<const PuxEventEventStageContext> context) {
    const std::string user = _services->baasUserId ? _services->baasUserId() : std::string();
    const std::string key = EventStageFirstEnterKey(context->EventId, user);
    // The key holds event and user, so another event or another account on the same device counts
    // as a first entry again.
    if (!AdvancedPlayerPrefs::GetBool(key, false)) {
        AdvancedPlayerPrefs::SetBool(key, true);
        if (_services->setNeedConditionData) _services->setNeedConditionData(FirstEnterEventStage, true);
    }
    _services->tutorials.SetEventCondition(EventStageEnter);
    // One frame, so that a tutorial can react first.
    co_await engine::NextFrame();
    PopupManager* stack = PopupManager::Inst();
    if (!stack) co_return;
    PopupEventEventStage::Args args;
    args.Context = std::move(context);
    // The close callback captures the services and not the icon, which may be gone by then. The
    // scene test keeps the lobby music from starting when the popup closes in another scene.
    const EventStageServicesPtr services = _services;
    stack->Open<PopupEventEventStage>(std::move(args), [services](PopupHandle&) {
        if (services && services->scenes.CurrentScene() == SCENE_TYPE::LobbyScene)
            services->sounds.Play("SOUND_LOBBY.BGM", SOUND_DATA_TYPE::BGM, SOUND_PLAY_TYPE::Loop);
    });
}

void MenuIconEventStage::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    _menuButton = Remap(map, _menuButton);
    _normalTag = Remap(map, _normalTag);
    _clearTag = Remap(map, _clearTag);
    _backgroundParent = Remap(map, _backgroundParent);
    _gaugeParent = Remap(map, _gaugeParent);
    RemapAll(map, _characters);
}

}  // namespace tavor
