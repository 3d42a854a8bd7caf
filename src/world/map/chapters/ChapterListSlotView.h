#pragma once
// One chapter row of the world list: stars, stage range, gauge and lock; a
// tap on a released chapter shows it on the map.
//
// Threading: main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/GameObject.h"
#include "engine/animation/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/MonoBehaviourUI.h"
#include "foundation/RequiredHooks.h"

namespace tavor {

class ChapterListSlotView : public MonoBehaviourUI, public HookOwner {
public:
    // One chapter of the world list.
    struct ChapterData {
        std::int32_t chapterNumber = 0;
        std::int32_t stageNumber_first = 0;
        std::int32_t stageNumber_last = 0;
        std::int32_t star = 0;
        std::int32_t starMax = 0;
        std::string starCount;
        bool unlock = false;
    };

    struct Services {
        // Shows the chapter on the map (the lobby world's GoToChapter).
        std::function<void(std::int32_t chapterNumber)> goToChapter;
        // The coming-soon notice of a chapter not released yet.
        std::function<void()> openComingSoonPopup;
        // Optional: the chapter the map shows now, and closing the world list
        // once the map shows the row's chapter.
        std::function<std::int32_t()> currentChapterNumber;
        std::function<void()> closeWorldList;

        void DeclareRequired(RequiredHooks& hooks) const {
            hooks.Need("goToChapter", goToChapter).Need("openComingSoonPopup", openComingSoonPopup);
        }
    };

    engine::Button* button = nullptr;
    engine::Text* starCount = nullptr;
    engine::Text* chapterNumber = nullptr;
    engine::Text* stageNumber = nullptr;
    engine::Image* gaugeBar = nullptr;
    engine::GameObject* imgStar = nullptr;
    engine::GameObject* imgLock = nullptr;
    // None for a chapter not released yet.
    std::optional<ChapterData> data;

    void SetServices(Services services) { _services = std::move(services); }
    std::string HookOwnerName() const override { return "ChapterListSlotView"; }
    void DeclareRequired(RequiredHooks& hooks) const override { _services.DeclareRequired(hooks); }

    void SetData(const std::optional<ChapterData>& chapterData, std::int32_t chapterIndex, engine::Color fontColor,
                 engine::Color fontColor_StageNumber);
    std::int32_t GetChapterNumber() const;
    void GoToChapter();
    void SetUI_ReleasedChapter();
    void SetUI_UnreleasedChapter();
    void OpenComingSoonPopup();

protected:
    void Start() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    Services _services;
};

}  // namespace tavor
