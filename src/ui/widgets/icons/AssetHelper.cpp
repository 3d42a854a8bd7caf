/*
 * Turns a stage's map type and indices into a bundle and asset name, loads that asset and hands it
 * to a callback. Choosing is synchronous: Choose and ChooseBoxIcon read the map info and the
 * services during the loader call itself, so the map info need not outlive that call. LoadChosen
 * joins choice and loading; with nothing chosen it still goes through Answer, so the callback gets
 * an empty value. SetServices has to run before a choice that depends on the event world, on
 * cleared stages or on the question box.
 */
#include "ui/widgets/icons/AssetHelper.h"

#include <utility>

#include "foundation/values/TextFormat.h"

namespace tavor {

namespace {

// A function-local static is built on first use, so setting the services does not depend on the
// order in which other globals are initialised.
AssetHelper::Services& AssetHelperServices() {
    static AssetHelper::Services services;
    return services;
}

// Shifts ASCII capitals only, whatever the locale: 'W' lies 22 after 'A' and becomes 'a' + 22,
// which is 'w'. Digits, punctuation and bytes outside A to Z pass through unchanged.
std::string Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// The event world's own bundle: "{id}.popup", the id lower-cased.
std::string EventWorldBundle() {
    // The id is asked for at each call, so the name follows the world that is current at that
    // moment; an id of "Moon" gives "moon.popup".
    const auto& s = AssetHelperServices();
    return FormatText("{0}.popup", Lower(s.eventWorldId ? s.eventWorldId() : std::string()));
}

AssetHelper::AssetRef Popup(std::string asset) { return {AssetHelper::PopupBundle, std::move(asset)}; }

}  // namespace

// Replaces the whole set at once; a hook left empty in the new set does not keep its earlier
// value.
void AssetHelper::SetServices(Services services) { AssetHelperServices() = std::move(services); }
const AssetHelper::Services& AssetHelper::GetServices() { return AssetHelperServices(); }

// The type equals at most one of the four constants, so the order of the tests within a part does
// not matter. A type without a branch of its own falls through to the plain asset, as an event
// world does for BGOverlay.
AssetHelper::AssetRef AssetHelper::Choose(Part part, proto::GameMapType type) {
    using P = Part;
    const bool bonus = type == proto::GAME_MAP_TYPE_BONUS_STAGE;
    const bool event = type == proto::GAME_MAP_TYPE_EVENT_STAGE;
    const bool world = type == proto::GAME_MAP_TYPE_EVENT_WORLD;
    const bool hidden = type == proto::GAME_MAP_TYPE_HIDDEN_STAGE;
    switch (part) {
        case P::BGOverlay:
            if (bonus) return Popup("PopupStageReady_BG_Overlay_BonusStage");
            if (event) return Popup("PopupStageReady_BG_Overlay_EventStage");
            if (hidden) return Popup("PopupStageReady_BG_Overlay_Hidden");
            return Popup("PopupStageReady_BG_Overlay");
        case P::Title:
            if (bonus) return Popup("PopupStageReady_Title_BonusStage");
            if (event) return Popup("PopupStageReady_Title_EventStage");
            // Unlike the other titles, this one lives in the event world's own bundle, so both the
            // id and the asset name must match what that bundle holds. ScorePanel follows the same
            // pattern.
            if (world) return {EventWorldBundle(), "PopupStageReady_Title_EventWorld"};
            if (hidden) return Popup("PopupStageReady_Title_Hidden");
            return Popup("PopupStageReady_Title");
        case P::Mission:
            return Popup(bonus ? "PopupStageReady_Mission_BonusStage" : "PopupStageReady_Mission");
        case P::StartButton:
            return Popup(bonus ? "PopupStageReady_StartButton_BonusStage" : "PopupStageReady_StartButton");
        case P::ScorePanel:
            if (event) return Popup("PanelScore_EventStage");
            if (world) return {EventWorldBundle(), "PanelScore_EventWorld"};
            return Popup("PanelScore");
        // These two depend on the world index, the sub index or the difficulty, which a type alone
        // does not carry. The caller gets an AssetRef with nothing filled in; the overload taking
        // a map info answers them instead.
        case P::Background:
        case P::CharacterFigure:
            break;  // need the map itself
    }
    return {};
}

std::optional<AssetHelper::AssetRef> AssetHelper::Choose(Part part, const MapInfo* mapInfo) {
    if (!mapInfo) return std::nullopt;
    const proto::GameMapType type = mapInfo->mapType;
    if (part == Part::Background) {
        if (type == proto::GAME_MAP_TYPE_BONUS_STAGE) return AssetRef{"textures", "Background_bonusStage"};
        if (type == proto::GAME_MAP_TYPE_EVENT_STAGE) return AssetRef{"textures", "EventStage_bg_ingame_01"};
        if (type == proto::GAME_MAP_TYPE_EVENT_WORLD) return AssetRef{EventWorldBundle(), "bg"};
        // Reached by normal and hidden stages alike, as neither has a background of its own.
        // Indices below 2 all count as world 1, so 0 gives "worldmap.world1" with "Background_w1",
        // while 7 gives "worldmap.world7" with "Background_w7". Bundle and asset must carry the
        // same number.
        const int n = mapInfo->worldIndex < 2 ? 1 : mapInfo->worldIndex;
        return AssetRef{"worldmap.world" + std::to_string(n), "Background_w" + std::to_string(n)};
    }
    if (part == Part::CharacterFigure) {
        if (type == proto::GAME_MAP_TYPE_BONUS_STAGE) return Popup("CharacterFigure_BonusStage");
        if (type == proto::GAME_MAP_TYPE_EVENT_STAGE) return Popup("CharacterFigure_EventStage");
        if (type == proto::GAME_MAP_TYPE_EVENT_WORLD) {
            // Every difficulty other than HARD takes the normal figure, so a new difficulty value
            // would show "CharacterFigure_normal" until it gets a case here.
            const std::string difficulty = mapInfo->rule.playDifficulty == proto::PLAY_DIFFICULTY_HARD ? "hard" : "normal";
            return AssetRef{EventWorldBundle(), FormatText("CharacterFigure_{0}", difficulty)};
        }
        if (type == proto::GAME_MAP_TYPE_HIDDEN_STAGE) return Popup("CharacterFigure_Hidden");
        // The hidden type is tested first, so a hidden stage with sub index 3 keeps the hidden
        // figure, while a normal stage with sub index 3 gets the crossway one and sub index 0 the
        // plain one.
        return Popup(mapInfo->subIndex != 0 ? "CharacterFigure_Crossway" : "CharacterFigure");
    }
    // Background and CharacterFigure have returned by now, so the overload by type is asked just
    // for parts it can answer.
    return Choose(part, type);
}

// The order decides which icon wins: hidden, then crossway, then question box. The first two
// return in either case, so a cleared hidden or crossway stage gets no icon even if its id is the
// question-box stage.
std::optional<AssetHelper::AssetRef> AssetHelper::ChooseBoxIcon(const MapInfo* mapInfo) {
    if (!mapInfo) return std::nullopt;
    const auto& s = AssetHelperServices();
    // Without an isCleared hook this is false, so the stage counts as not cleared and keeps its
    // icon.
    auto cleared = [&](proto::GameMapType type) {
        return s.isCleared && s.isCleared(type, mapInfo->mainIndex, mapInfo->subIndex);
    };
    if (mapInfo->mapType == proto::GAME_MAP_TYPE_HIDDEN_STAGE) {
        if (cleared(proto::GAME_MAP_TYPE_HIDDEN_STAGE)) return std::nullopt;
        return Popup("BoxIconWithFoothold_Hidden");
    }
    // Only a normal stage has sub stages; event stages carry a sub index too.
    if (mapInfo->mapType == proto::GAME_MAP_TYPE_STAGE && mapInfo->subIndex != 0) {
        if (cleared(proto::GAME_MAP_TYPE_STAGE)) return std::nullopt;
        return Popup("BoxIconWithFoothold_Crossway");
    }
    if (s.questionBoxStageId && mapInfo->id == s.questionBoxStageId()) return Popup("BoxIconWithFoothold_QuestionBox");
    return std::nullopt;
}

// Both arguments are taken by value because they must live in the coroutine's frame across the
// waits; references could dangle after the first suspension. The request is polled once a frame,
// and a null request skips the wait.
engine::Task AssetHelper::Answer(std::shared_ptr<AssetBundleRequestBase> request, std::function<void()> answer) {
    if (request) {
        while (request->keepWaiting()) co_await engine::NextFrame();
    }
    if (answer) answer();
}

// A private template defined in this source file, so its users have to be the loaders below. It is
// not a coroutine itself: it picks the answer and leaves the waiting to Answer. T{} stands for no
// asset, which is a null pointer for the GameObject templates and a default Sprite for the
// background.
template <class T>
engine::Task AssetHelper::LoadChosen(std::optional<AssetRef> ref, Callback<T> callback) {
    if (!ref) return Answer(nullptr, [callback = std::move(callback)] {
        if (callback) callback(T{});
    });
    return LoadFromAssetBundle<T>(std::move(ref->bundle), std::move(ref->asset), std::move(callback));
}

engine::Task AssetHelper::LoadBackground(const MapInfo* mapInfo, Callback<engine::Sprite> callback) {
    return LoadChosen<engine::Sprite>(Choose(Part::Background, mapInfo), std::move(callback));
}
engine::Task AssetHelper::LoadStageReadyBGOverlay(const MapInfo* mapInfo, TemplateCallback callback) {
    return LoadChosen<engine::GameObject*>(Choose(Part::BGOverlay, mapInfo), std::move(callback));
}
engine::Task AssetHelper::LoadStageReadyTitle(const MapInfo* mapInfo, TemplateCallback callback) {
    return LoadChosen<engine::GameObject*>(Choose(Part::Title, mapInfo), std::move(callback));
}
// With a bare type there is no missing map info to handle, so the plain AssetRef converts to an
// optional that is always filled.
engine::Task AssetHelper::LoadStageReadyMission(proto::GameMapType mapType, TemplateCallback callback) {
    return LoadChosen<engine::GameObject*>(Choose(Part::Mission, mapType), std::move(callback));
}
engine::Task AssetHelper::LoadMainCharacterFigure(const MapInfo* mapInfo, TemplateCallback callback) {
    return LoadChosen<engine::GameObject*>(Choose(Part::CharacterFigure, mapInfo), std::move(callback));
}
engine::Task AssetHelper::LoadBoxIcon(const MapInfo* mapInfo, TemplateCallback callback) {
    return LoadChosen<engine::GameObject*>(ChooseBoxIcon(mapInfo), std::move(callback));
}
engine::Task AssetHelper::LoadStartButton(proto::GameMapType mapType, TemplateCallback callback) {
    return LoadChosen<engine::GameObject*>(Choose(Part::StartButton, mapType), std::move(callback));
}
engine::Task AssetHelper::LoadScorePanel(const MapInfo* mapInfo, TemplateCallback callback) {
    return LoadChosen<engine::GameObject*>(Choose(Part::ScorePanel, mapInfo), std::move(callback));
}
engine::Task AssetHelper::LoadHeartTimeInfo(TemplateCallback callback) {
    return LoadChosen<engine::GameObject*>(AssetRef{PopupBundle, "HeartTimeItemInfo"}, std::move(callback));
}

}  // namespace tavor
