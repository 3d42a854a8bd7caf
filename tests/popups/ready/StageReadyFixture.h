#pragma once
// The stage-ready popup on the real popup stack with a small layout of its
// own (holders, a slot template, the description and heart pictures), the
// player stores over master data of one stage group, recording hooks, and
// stand-ins for the screens it opens by name that keep their arguments.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GameBase.pb.h"
#include "app/master/GlobalMaster.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "assets/sound/SoundKeys.h"
#include "board/field/PuxGameField.h"
#include "popups/stage/ready/PopupStageReady.h"
#include "popups/stage/ready/PopupStageReadyDoors.h"
#include "roles/Connection.h"
#include "roles/Scenes.h"
#include "roles/Sounds.h"
#include "roles/Texts.h"
#include "roles/Tutorials.h"
#include "support/FakeGameServer.h"
#include "ui/popup/MsgBoxFixture.h"

namespace tavor::test {

// The screens the popup opens by name: each keeps its argument.
template <class ArgsT>
class ArgsPopup : public PopupBase {
public:
    void OnShow(const PopupParam& param) override {
        // A parameter of another type leaves args as it was, so after a first show an empty args
        // means the popup was opened without the expected argument.
        if (const auto* a = ParamAs<ArgsT>(param)) args = *a;
    }
    std::optional<ArgsT> args;
};
class PopupConfirmPurchase_BonusStage : public ArgsPopup<StageReadyBonusStagePurchaseArgs> {};
class PopupConfirmItemPurchase : public ArgsPopup<StageReadyItemPurchaseArgs> {};
class BuddyPopup : public ArgsPopup<StageReadyBuddyArgs> {};
class PopupCharInfo : public ArgsPopup<StageReadyCharInfoArgs> {};

class FakeWorld final : public IStageReadyWorld {
public:
    void ClearSelectedMapInfo() override { ++clears; }
    int clears = 0;
};

struct LeaveCall {
    std::function<void(bool)> onEnd;
};

class StageReadyFixture : public MsgBoxFixture {
protected:
    // Map takes the type and main index from these ids: type 1 with index 5, type 5 with index 1,
    // and type 7 with index 1.
    static constexpr const char* kStage = "1-5-0";
    static constexpr const char* kEventStage = "5-1-0";
    static constexpr const char* kBonusStage = "7-1-0";

    void SetUp() override;
    void TearDown() override;

    // Master data: each stage id's equipment group holds `codes` in order.
    void SetEquipment(const std::vector<std::pair<std::string, std::vector<proto::ItemCode>>>& stages);
    static proto::InReadyGameItemBaseData ItemRow(proto::ItemCode code, proto::PropertyType type, int price, int ruby,
                                                  int value = 0);
    void Own(proto::ItemCode code, int quantity);
    int Owned(proto::ItemCode code) const { return myInfo->GetItemQuantity(code); }
    void SetHighestMainIndex(int mainIndex);

    static MapInfo Map(const std::string& id);
    PopupStageReady* Open(std::optional<MapInfo> map, IStageReadyWorld* world = nullptr, PuxGameField* field = nullptr);
    // Needs a popup from Open and an index within its slot list.
    PuxsGameItemSlot* Slot(int i) const { return popup->GetItemSlot()[static_cast<std::size_t>(i)].Get(); }
    bool Locked(int i) const { return Slot(i)->objLockItem->activeSelf(); }
    void Tap(int i) {
        Slot(i)->btnItemSlot->Click();
        // One frame lets work that the click started finish its first step before the test looks.
        Frame();
    }
    void CloseTop(POPUP_RESULT_ID result) {
        auto handle = stack->GetCurrentPopupHandle();
        ASSERT_NE(handle, nullptr);
        stack->Close(handle->Popup.Get(), result);
        Frame();
    }
    // No value means that no message box is open, which differs from a box with an empty text.
    std::optional<std::string> BoxMessage() const {
        const PopupMsgBox* box = Active<PopupMsgBox>();
        if (!box) return std::nullopt;
        return box->messageText->text;
    }
    bool Played(SOUND_COMMON key) const {
        const std::string text = SoundKeyText(key);
        for (const auto& s : sounds.played)
            if (s.key == text) return true;
        return false;
    }
    int BgmStops() const {
        return static_cast<int>(std::count(sounds.stops.begin(), sounds.stops.end(), SOUND_DATA_TYPE::BGM));
    }
    // Keeps the order of the equipped list, so a test can compare sequence as well as content.
    std::vector<proto::ItemCode> EquippedCodes() const {
        std::vector<proto::ItemCode> out;
        for (const auto& e : playInfo->equippedItem) out.push_back(e.itemCode);
        return out;
    }

    PopupStageReady::Services MakeServices();

    FakeGameServer server;
    // Starts with nothing to load, as the callback gives no value; the rows come from
    // SetEquipment. Declared ahead of myInfo, which is built on it, and so destroyed after it.
    GlobalMaster master{"/nonexistent/tavor-stage-ready-test", [] { return std::optional<std::string>(); }};
    std::unique_ptr<GlobalMyInfo> myInfo;
    std::unique_ptr<GlobalPlayInfo> playInfo;
    proto::MasterDataRes masterData;
    PopupStageReady* popup = nullptr;

    // Recorded hook calls and the answers the hooks give.
    RecordingSounds sounds;
    RecordingTexts texts;
    RecordingItems items;
    RecordingTutorials tutorials;
    std::vector<ShopType> shops;
    RecordingScenes sceneFlow;
    // Another name for the list inside sceneFlow, so it must be declared after it.
    std::vector<SCENE_TYPE>& scenes = sceneFlow.moves;
    RecordingAnalytics analytics;
    std::vector<std::pair<std::string, std::vector<proto::UseItemData>>> readySends;
    std::vector<LeaveCall> leaves;
    std::vector<bool> mainModel;
    int eventStagePopups = 0;
    int trails = 0;
    int bonusRestores = 0;
    RecordingConnection connection;
    BonusStageSatus bonusStatus = BonusStageSatus::Free;
    // Unscaled seconds 1000 from SetUp.
    RecordingClock clock;
    engine::ReactiveProperty<bool> networkRetry{false};
    std::vector<std::pair<std::int32_t, std::int32_t>> needConditions;  // kind, count
    std::vector<proto::CharacterSlotType> unequips;
};

}  // namespace tavor::test
