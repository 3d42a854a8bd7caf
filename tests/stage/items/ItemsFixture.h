#pragma once
// The popup stack with the message boxes and their texts, a play session
// over a scripted server, and the popups the item slots and the pause
// controller deal with, under their own class names.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Single.pb.h"
#include "app/play/GlobalPlayInfo.h"
#include "stage/items/PuxsGameActiveItemSlot.h"
#include "support/FakeGameServer.h"
#include "ui/popup/MsgBoxFixture.h"

namespace tavor::test {

class PopupPauseMenu : public PopupBase {};
class PopupShop : public PopupBase {};
// Keeps the argument it was opened with.
class PopupActiveItemScene : public PopupBase {
public:
    void OnShow(const PopupParam& param) override {
        if (const auto* a = ParamAs<ActiveItemSceneArgs>(param)) args = *a;
    }
    std::optional<ActiveItemSceneArgs> args;
};

class ItemsFixture : public MsgBoxFixture {
protected:
    void SetUp() override {
        MsgBoxFixture::SetUp();
        AddBuiltInMessages("Base_Common", {{"Notice", "Notice"}});
        AddBuiltInMessages("Base_Error",
                           {{"NotEnoughDiamonds", "Not enough diamonds"}, {"NotEnoughCoins", "Not enough coins"}});
        Register<PopupMsgBox>();
        Register<PopupMsgErrorBox>();
        Register<PopupMsgNetworkErrorBox>();
        RegisterPopup<PopupPauseMenu>();
        RegisterPopup<PopupShop>();
        RegisterPopup<PopupActiveItemScene>();
        playInfo = std::make_unique<GlobalPlayInfo>(server);
    }
    void TearDown() override {
        playInfo.reset();
        MsgBoxFixture::TearDown();
    }

    // The isPause of every GamePause sent, in order.
    std::vector<bool> Pauses() const {
        std::vector<bool> out;
        for (const auto& sent : server.OneWay())
            if (auto pause = sent.As<proto::GamePause>()) out.push_back(pause->ispause());
        return out;
    }
    GameState State() const { return playInfo->gameState.Value(); }
    void SetState(GameState state) { playInfo->gameState.SetValue(state); }

    // The open message box's message, none without one.
    std::optional<std::string> BoxMessage() const {
        const PopupMsgBox* box = Active<PopupMsgBox>();
        if (!box) return std::nullopt;
        return box->messageText->text;
    }
    // Closes the top popup with `result` through its own buttons' path.
    void CloseTop(POPUP_RESULT_ID result) {
        auto handle = stack->GetCurrentPopupHandle();
        ASSERT_NE(handle, nullptr);
        stack->Close(handle->Popup.Get(), result);
        Frame();
    }

    static proto::InReadyGameItemBaseData Row(std::int32_t itemId, proto::PropertyType priceType, std::int32_t price,
                                              std::int32_t rubyPrice) {
        proto::InReadyGameItemBaseData row;
        row.set_itemid(itemId);
        row.set_pricetype(priceType);
        row.set_price(price);
        row.set_rubyprice(rubyPrice);
        return row;
    }

    FakeGameServer server;
    std::unique_ptr<GlobalPlayInfo> playInfo;
};

}  // namespace tavor::test
