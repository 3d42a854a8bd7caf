#pragma once
// Which asset of which bundle makes up the stage-ready popup, the
// single-player score panel and the heart-time label, by the stage's map
// type, and the loaders that fetch them. Every loader is a task that ends by
// calling back with the asset or with none; it never fails loudly (a missing
// map info, an unmatched question box, a cleared hidden or crossway stage, an
// asset that cannot be loaded all give none).
//
// What the choice needs of the player's progress comes through `Services`
// (process-wide, all three required).
//
// Threading: main thread only; the tasks run on the caller's runner (the
// app-wide host) and call back inside its task pass.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "assets/bundle/AssetBundleLoader.h"
#include "assets/bundle/AssetBundleRequestWrapper.h"
#include "engine/GameObject.h"
#include "engine/tasks/Task.h"
#include "engine/render/Sprite.h"
#include "foundation/RequiredHooks.h"
#include "rules/map/MapInfo.h"

namespace tavor {

struct AssetHelper {
    struct AssetRef {
        std::string bundle;
        std::string asset;
        friend bool operator==(const AssetRef&, const AssetRef&) = default;
    };
    enum class Part { Background, BGOverlay, Title, Mission, CharacterFigure, StartButton, ScorePanel };

    struct Services {
        // The event world's id (WorldProgressState.WorldID).
        std::function<std::string()> eventWorldId;
        // Whether the player cleared that stage of that map type.
        std::function<bool(proto::GameMapType type, std::int32_t mainIndex, std::int32_t subIndex)> isCleared;
        // The player's current question-box stage id.
        std::function<std::string()> questionBoxStageId;

        void DeclareRequired(RequiredHooks& hooks) const {
            hooks.Need("eventWorldId", eventWorldId)
                .Need("isCleared", isCleared)
                .Need("questionBoxStageId", questionBoxStageId);
        }
    };
    static void SetServices(Services services);
    static const Services& GetServices();

    static constexpr const char* PopupBundle = "popup";

    // The asset of a part for a map (by type alone for Mission and
    // StartButton); none without a map info.
    static std::optional<AssetRef> Choose(Part part, const MapInfo* mapInfo);
    static AssetRef Choose(Part part, proto::GameMapType mapType);
    static std::optional<AssetRef> ChooseBoxIcon(const MapInfo* mapInfo);

    template <class T>
    using Callback = std::function<void(T asset)>;
    using TemplateCallback = Callback<engine::GameObject*>;

    static engine::Task LoadBackground(const MapInfo* mapInfo, Callback<engine::Sprite> callback);
    static engine::Task LoadStageReadyBGOverlay(const MapInfo* mapInfo, TemplateCallback callback);
    static engine::Task LoadStageReadyTitle(const MapInfo* mapInfo, TemplateCallback callback);
    static engine::Task LoadStageReadyMission(proto::GameMapType mapType, TemplateCallback callback);
    static engine::Task LoadMainCharacterFigure(const MapInfo* mapInfo, TemplateCallback callback);
    static engine::Task LoadBoxIcon(const MapInfo* mapInfo, TemplateCallback callback);
    static engine::Task LoadStartButton(proto::GameMapType mapType, TemplateCallback callback);
    static engine::Task LoadScorePanel(const MapInfo* mapInfo, TemplateCallback callback);
    static engine::Task LoadHeartTimeInfo(TemplateCallback callback);

    // Loads `assetName` from `bundleName` and hands over the request's asset
    // (none when it was not loaded, or at once when no loader exists).
    template <class T>
    static engine::Task LoadFromAssetBundle(std::string bundleName, std::string assetName, Callback<T> callback) {
        AssetBundleLoader* loader = AssetBundleLoader::GetInstance();
        if (!loader) return Answer(nullptr, [callback = std::move(callback)] {
            if (callback) callback(T{});
        });
        auto request = loader->LoadAssetAsync<T>(std::move(assetName), std::move(bundleName));
        return Answer(request, [request, callback = std::move(callback)] {
            if (callback) callback(request->Error() ? T{} : request->Asset());
        });
    }

private:
    // The one coroutine of the loaders (clang 14 cannot emit coroutine
    // templates with debug information): waits for `request` when there is
    // one, then runs `answer`.
    static engine::Task Answer(std::shared_ptr<AssetBundleRequestBase> request, std::function<void()> answer);
    template <class T>
    static engine::Task LoadChosen(std::optional<AssetRef> ref, Callback<T> callback);
};

}  // namespace tavor
