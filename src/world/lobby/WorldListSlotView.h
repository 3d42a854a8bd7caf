#pragma once
// One world row of the world list: title, picture, colours, world badge,
// chapter slots (filled from the bottom) and the world's hidden-stage
// reward box with its claim. Rows are recycled: `SetData` sets every part.
//
// Threading: main thread only; the claim's answer comes on the main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "User.pb.h"
#include "engine/GameObject.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Math.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/MonoBehaviourUI.h"
#include "foundation/RequiredHooks.h"
#include "foundation/ServicesSlot.h"
#include "roles/NotificationBadges.h"
#include "roles/Boxes.h"
#include "rules/map/MapInfo.h"
#include "world/lobby/WorldListScrollerData.h"
#include "world/map/chapters/ChapterListSlotView.h"
#include "world/map/nodes/LobbyHiddenStageBase.h"

namespace tavor {

class SingleGameInfo;

// The hidden-stage reward box of a world row.
class WorldListHiddenBoxController : public MonoBehaviourUI {
public:
    enum class State : std::int32_t { NotCleared = 0, Receivable = 1, Received = 2 };

    engine::Animation* animationComp = nullptr;
    LobbyHiddenStageRewardBubble* rewardBubble = nullptr;
    engine::Button* rewardButton = nullptr;

    engine::Button* BoxButton() const { return rewardButton; }
    State state() const { return _state; }

    // Shown for an unlocked world with an unlocked chapter that carries the
    // hidden stage; its look follows the clear and the reward.
    void SetData(const WorldListScrollerData& data);
    void Show(bool value);
    static std::string_view ClipOf(State state);

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    State _state = State::NotCleared;
};

// The world's badge beside the title.
class WorldListBadge : public MonoBehaviourUI {
public:
    engine::Image* back = nullptr;
    // By grade: entry g-1 for grade g.
    std::vector<engine::Sprite> backImages;
    // The badge's icon (the characters' screens fill it through the setter).
    engine::GameObject* badgeIcon = nullptr;
    std::function<void(engine::GameObject& icon, const proto::UserBadgeData& badge)> setIcon;

    void SetData(const proto::UserBadgeData& badge);
    void Show(bool value);

protected:
    void OnCopied(const engine::CopyMap& map) override;
};

class WorldListSlotView : public MonoBehaviourUI, public HookOwner {
public:
    struct Services {
        // The error box of a failed claim.
        Boxes& boxes;
        // The navigation badge once a claim is granted.
        NotificationBadges& badges;
        // Given to every chapter slot of the row.
        ChapterListSlotView::Services chapter{};
        SingleGameInfo* singleGameInfo = nullptr;
        // The star popup of a world whose hidden stage is not cleared;
        // `onClosed` runs when it closes.
        std::function<void(std::int32_t startCount, std::int32_t maxStarCount, std::shared_ptr<const MapInfo> map,
                           std::function<void()> onClosed)>
            openStarSpecialStage{};
        // HiddenStageRewardReq with the input blocker; none: no answer.
        std::function<void(std::int32_t worldIndex, std::function<void(std::optional<proto::HiddenStageRewardRes>)>)>
            sendHiddenStageReward{};
        // The rewards into the player data, the top bar's coins and diamonds
        // refreshed.
        std::function<void(const google::protobuf::RepeatedPtrField<proto::RewardData>& rewards)> applyRewardItems{};
        // Optional: the player's badge of that type, none when not owned.
        std::function<std::optional<proto::UserBadgeData>(std::int32_t badgeType)> badgeOf{};

        void DeclareRequired(RequiredHooks& hooks) const {
            hooks.NeedAll("chapter", chapter)
                .Need("singleGameInfo", singleGameInfo)
                .Need("openStarSpecialStage", openStarSpecialStage)
                .Need("sendHiddenStageReward", sendHiddenStageReward)
                .Need("applyRewardItems", applyRewardItems);
        }
    };

    engine::Text* worldIndex = nullptr;
    WorldListHiddenBoxController* hiddenBox = nullptr;
    engine::Image* imgWorld = nullptr;
    engine::Button* worldButton = nullptr;
    engine::Image* back = nullptr;
    engine::Image* divide = nullptr;
    // Per world: entry i for world i + 1.
    std::vector<engine::Color> backColors;
    std::vector<engine::Color> divideColors;
    std::vector<engine::Color> fontColors;
    std::vector<engine::Color> fontColors_StageNumber;
    std::vector<engine::Sprite> worldImages;
    engine::Color backColor_locked = engine::Color::white();
    engine::Color divideColor_locked = engine::Color::white();
    engine::Color fontColor_locked = engine::Color::white();
    engine::Color fontColor_StageNumber_locked = engine::Color::white();
    engine::Sprite worldImage_locked;
    WorldListBadge* badge = nullptr;
    // Top first.
    std::vector<ChapterListSlotView*> chapterSlots;
    std::shared_ptr<WorldListScrollerData> data;
    // The list's row index this view shows.
    int dataIndex = -1;

    void SetServices(Services services);
    void ClearServices() { _services.reset(); }
    // The installed services, or null.
    const Services* GetServices() const { return _services ? &*_services : nullptr; }
    std::string HookOwnerName() const override { return "WorldListSlotView"; }
    void DeclareRequired(RequiredHooks& hooks) const override { DeclareInstalled(hooks, _services); }

    void SetData(std::shared_ptr<WorldListScrollerData> row);
    // The slot showing `chapterNumber`, or null.
    ChapterListSlotView* SlotOfChapter(std::int32_t chapterNumber) const;
    void OnClickHiddenRewardBox();

protected:
    void Start() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    void SetChapterSlots();
    void SettingFontColor(engine::Color& font, engine::Color& stageNumber) const;
    void SetTitle();
    void SetPicture();
    void SetColors();
    void SetBadge();

    std::optional<Services> _services;
};

}  // namespace tavor
