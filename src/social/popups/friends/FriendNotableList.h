#pragma once
// The notable friends that came with the single-player friends board: a
// strip of pictures with names; a tap opens that friend's profile.
//
// Threading: main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/ui/Text.h"
#include "foundation/MonoBehaviourUI.h"
#include "social/friends/FriendInfo.h"
#include "ui/widgets/RecyclingList.h"
#include "ui/widgets/icons/ProfileIcon.h"

namespace tavor {

class FriendNotableSlotView : public MonoBehaviourUI {
public:
    engine::Ref<ProfileIcon> icon;
    engine::Ref<engine::Text> txtSnsNickname;

    void SetData(const social::FriendInfo& info, int dataIndex, std::int64_t myUserNo,
                 std::function<void(int)> onSelectNotableProfileIcon);

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    std::function<void(int)> _onSelectNotableProfileIcon;
};

class FriendNotableList : public MonoBehaviourUI, public IRecyclingListSource {
public:
    static constexpr float kCellSize = 100.0f;

    FriendNotableList() = default;
    FriendNotableList(const FriendNotableList& other);

    // ---- Set in the layout ----
    engine::Ref<engine::GameObject> objEmpty;
    engine::Ref<engine::GameObject> objNotable;
    engine::Ref<engine::GameObject> objCharacter;
    engine::Ref<RecyclingList> scrollList;
    engine::Ref<engine::GameObject> rowTemplate;

    // The player's user number, and the profile popup for a tapped picture.
    std::function<std::int64_t()> myUserNo;
    std::function<void(std::int64_t userNo)> openProfile;

    void SetData(const std::vector<social::FriendInfo>& infos, bool bForceUpdate);
    const std::vector<social::FriendInfo>& scrollInfos() const { return _scrollInfos; }

    int GetNumberOfCells(RecyclingList& list) override;
    float GetCellViewSize(RecyclingList& list, int dataIndex) override;
    engine::GameObject* GetCellView(RecyclingList& list, int dataIndex, int cellIndex) override;

protected:
    void Awake() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    std::vector<social::FriendInfo> _scrollInfos;
};

}  // namespace tavor
