/*
 * Feeds a recycling list with a strip of friends, one row view per friend. SetData stores a copy
 * of the friends, switches the empty and filled objects, and reloads the list, which then calls
 * back for the count, size and view of its cells. A tap travels the other way: the row reports its
 * index, and the list object turns that into a user number for openProfile.
 */
#include "social/popups/friends/FriendNotableList.h"

#include "app/root/GameLanguages.h"
#include "engine/render/Layers.h"
#include "social/popups/friends/FriendRankingList.h"

namespace tavor {

void FriendNotableSlotView::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    icon = Remap(map, icon);
    txtSnsNickname = Remap(map, txtSnsNickname);
}

// Sets badge, default look, picture and name again on every call, so a view filled earlier for
// another friend keeps none of that friend's data. The social picture wins over the game thumbnail
// whenever its address is not empty.
void FriendNotableSlotView::SetData(const social::FriendInfo& info, int dataIndex, std::int64_t myUserNo,
                                    std::function<void(int)> onSelectNotableProfileIcon) {
    _onSelectNotableProfileIcon = std::move(onSelectNotableProfileIcon);
    if (ProfileIcon* picture = icon.Get()) {
        picture->SetBadge(nullptr);
        picture->SetDefaultUI(info.userNo == myUserNo);
        if (!info.snsProfileImageUrl.empty()) {
            picture->SetSnsProfileThumbnail(info.snsProfileImageUrl);
        } else {
            picture->SetGameCharacterThumbnail(info.thumbnail);
        }
        picture->SetClickHandler([this, dataIndex] {
            if (_onSelectNotableProfileIcon) _onSelectNotableProfileIcon(dataIndex);
        });
    }
    if (engine::Text* name = txtSnsNickname.Get()) {
        name->text = GameLanguages::GetNickNameSplit(info.nickname, kFriendSnsNameShown);
    }
}

// The stored friends are not copied, so a copy has zero cells until its own SetData.
FriendNotableList::FriendNotableList(const FriendNotableList& other)
    : MonoBehaviourUI(other),
      IRecyclingListSource(other),
      objEmpty(other.objEmpty),
      objNotable(other.objNotable),
      objCharacter(other.objCharacter),
      scrollList(other.scrollList),
      rowTemplate(other.rowTemplate),
      myUserNo(other.myUserNo),
      openProfile(other.openProfile) {}

void FriendNotableList::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    objEmpty = Remap(map, objEmpty);
    objNotable = Remap(map, objNotable);
    objCharacter = Remap(map, objCharacter);
    scrollList = Remap(map, scrollList);
    rowTemplate = Remap(map, rowTemplate);
}

void FriendNotableList::Awake() {
    // Stays hidden until the first SetData, so neither the strip nor the empty notice shows before
    // there is an answer.
    SetObjectActive(objCharacter, false);
    if (RecyclingList* list = scrollList.Get()) list->SetDelegate(this);
}

void FriendNotableList::SetData(const std::vector<social::FriendInfo>& infos, bool bForceUpdate) {
    _scrollInfos.clear();
    SetObjectActive(objCharacter, true);
    SetObjectActive(objEmpty, infos.empty());
    SetObjectActive(objNotable, !infos.empty());
    // Must be in place before ReloadData, because the list reads its count and rows from here
    // through the delegate.
    _scrollInfos = infos;
    RecyclingList* list = scrollList.Get();
    if (list == nullptr) return;
    // Keeps the offset (clamped) unless forced back to the top.
    list->ReloadData(!bForceUpdate);
}

int FriendNotableList::GetNumberOfCells(RecyclingList&) { return static_cast<int>(_scrollInfos.size()); }

float FriendNotableList::GetCellViewSize(RecyclingList&, int) { return kCellSize; }

engine::GameObject* FriendNotableList::GetCellView(RecyclingList& list, int dataIndex, int) {
    const engine::GameObject* prefab = rowTemplate.Get();
    // With 5 friends, indexes 0 to 4 get a view; -1 and 5 give null.
    if (prefab == nullptr || dataIndex < 0 || static_cast<std::size_t>(dataIndex) >= _scrollInfos.size()) return nullptr;
    engine::GameObject* view = list.GetCellView(*prefab);
    view->SetName("Cell" + std::to_string(dataIndex));
    view->SetLayer(engine::LayerMask::NameToLayer("UI"));
    if (auto* row = view->GetComponent<FriendNotableSlotView>()) {
        row->SetData(_scrollInfos[static_cast<std::size_t>(dataIndex)], dataIndex, myUserNo ? myUserNo() : 0,
                     [this](int index) {
                         // The index is looked up at tap time, not when the row was filled. A
                         // negative one becomes a huge unsigned value and fails the bound check,
                         // as does one past the end of a list that has since become shorter.
                         const auto at = static_cast<std::size_t>(index);
                         if (openProfile && at < _scrollInfos.size()) openProfile(_scrollInfos[at].userNo);
                     });
    }
    return view;
}

}  // namespace tavor
