#pragma once
// The world list's data source: builds one row per world of the player's
// map (highest world first, under the coming-soon row and the event worlds'
// rows its services give), hands the recycling list the row views, marks
// the player's chapter with the portrait and scrolls the player's world into
// the middle.
//
// Threading: main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Button.h"
#include "foundation/RequiredHooks.h"
#include "foundation/ServicesSlot.h"
#include "ui/widgets/RecyclingList.h"
#include "world/lobby/WorldListScrollerData.h"
#include "world/event/EventListSlotView.h"
#include "world/lobby/WorldListSlotView.h"

namespace tavor {

class SingleGameInfo;

class WorldListScrollerController : public engine::Component, public IRecyclingListSource, public HookOwner {
public:
    static constexpr float kWorldRowHeight = 363.0f;
    static constexpr float kOtherRowHeight = 120.0f;
    static constexpr float kEventRowHeight = 200.0f;
    // Where the portrait sits on its chapter slot.
    static constexpr float kMyPosX = 153.1f;
    static constexpr float kMyPosY = 0.0f;

    struct Services {
        // Given to every world row view.
        WorldListSlotView::Services row;
        // Given to every event row view (with `eventRows`).
        EventListSlotView::Services eventRow;
        SingleGameInfo* singleGameInfo = nullptr;
        // The master data's last chapter number; none when the master data
        // holds none (its store shows its own error then).
        std::function<std::optional<std::int32_t>()> lastChapterNumber{};
        // Loads the world row template ("WorldListSlotView" of the bundle
        // "navigation"); hands over null when it did not load.
        std::function<engine::Task(std::function<void(engine::GameObject*)> onLoaded)> loadRowTemplate{};
        // Optional: reloads the portrait's picture.
        std::function<void(engine::GameObject& myPos)> refreshMyPosImage{};
        // Optional: the event worlds' rows, shown under the coming-soon row;
        // unset: none.
        std::function<std::vector<std::shared_ptr<EventWorldListScrollerData>>()> eventRows{};

        void DeclareRequired(RequiredHooks& hooks) const {
            hooks.Need("singleGameInfo", singleGameInfo)
                .Need("lastChapterNumber", lastChapterNumber)
                .Need("loadRowTemplate", loadRowTemplate)
                .NeedAll("row", row);
            if (eventRows) hooks.NeedAll("eventRow", eventRow);
        }
    };

    WorldListScrollerController() = default;
    // A copy shares the templates and portrait, not the rows or views.
    WorldListScrollerController(const WorldListScrollerController& other)
        : Component(other),
          IRecyclingListSource(other),
          HookOwner(other),
          scroller(other.scroller),
          worldRowTemplate(other.worldRowTemplate),
          comingSoonTemplate(other.comingSoonTemplate),
          eventRowTemplate(other.eventRowTemplate),
          myPosButton(other.myPosButton),
          myPosButtonButton(other.myPosButtonButton),
          bottomMargin(other.bottomMargin),
          _services(other._services) {}

    std::vector<WorldListRow> _data;
    RecyclingList* scroller = nullptr;
    // Loaded on first opening.
    engine::GameObject* worldRowTemplate = nullptr;
    engine::GameObject* comingSoonTemplate = nullptr;
    // The event row's view (an `EventListSlotView`).
    engine::GameObject* eventRowTemplate = nullptr;
    std::vector<engine::Ref<WorldListSlotView>> listCellView;
    std::vector<engine::Ref<EventListSlotView>> eventCellView;
    // The portrait that marks the player's chapter, and its button (only
    // a marker here: disabled).
    engine::GameObject* myPosButton = nullptr;
    engine::Button* myPosButtonButton = nullptr;
    std::int32_t userWorldNumber = 1;
    // The list's margin below the last row.
    float bottomMargin = 0.0f;

    void SetServices(Services services) { _services.emplace(std::move(services)); }
    void ClearServices() { _services.reset(); }
    // The installed services, or null.
    const Services* GetServices() const { return _services ? &*_services : nullptr; }
    std::string HookOwnerName() const override { return "WorldListScrollerController"; }
    void DeclareRequired(RequiredHooks& hooks) const override { DeclareInstalled(hooks, _services); }

    void OnStart();
    engine::Task LoadResources();
    bool IsResourceLoaded() const { return worldRowTemplate != nullptr; }
    void OnOpen();
    // Rows rebuilt from the player's progress (top first).
    void BuildRows();
    void ScrollToUserChapter();
    // The handed-out view of row `dataIndex`, or null.
    WorldListSlotView* ViewOfRow(int dataIndex) const;
    EventListSlotView* EventViewOfRow(int dataIndex) const;

    int GetNumberOfCells(RecyclingList& list) override;
    float GetCellViewSize(RecyclingList& list, int dataIndex) override;
    engine::GameObject* GetCellView(RecyclingList& list, int dataIndex, int cellIndex) override;

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    std::shared_ptr<WorldListScrollerData> WorldRow(std::int32_t world, const std::vector<std::int32_t>& chapters) const;
    void PlaceMyPos(WorldListSlotView& view);
    const SingleGameInfo* SingleInfo() const { return _services ? _services->singleGameInfo : nullptr; }
    engine::GameObject* GetEventCellView(RecyclingList& list, int dataIndex,
                                         std::shared_ptr<EventWorldListScrollerData> row);

    std::optional<Services> _services;
};

}  // namespace tavor
