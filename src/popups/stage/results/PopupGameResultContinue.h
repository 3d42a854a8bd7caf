#pragma once
// The continue offer, opened by the stage's result panel when time or pills
// ran out with continues left (argument: PopupGameResultContinueArgs).
//
// It shows the missions reached, what a continue gives (the master's relay
// seconds, or its relay pills minus 1) and the price: an owned continue
// ticket (11011 on a time stage, 11010 on a pill stage) or the free
// continue of a timed event make it free; else diamonds at the master price
// of item 11010, or the continue-discount event's sale price.
//
// The price button sends `ContinueGameReq` (useFreeContinueTicket true only
// for the event's free continue; an owned ticket is sent as false and loses
// 1 locally on success), after the purchase confirmation when diamonds pay,
// or leads to the diamond shop when they are short. On success the wallet is
// applied, the response's transaction confirmed, and 1 s later the stage
// resumes with (gameTimeLimit + 1) s or the response's pills. Declining (the
// exit button) waits 0.5 s, then ends the play as failed, or on a bonus
// stage forces its missions clear.
//
// A successful answer is never dropped: one that arrives after the
// network-retry indicator cleared the request mark still applies the wallet
// and confirms its transaction; while the offer is not closing it also
// resumes the stage, since the server counted the continue.
//
// Every timed step waits for the connection and the login before it acts.
//
// Its template is a factory, so the popup is not copied (not copyable).
//
// Threading: main thread only. The timed steps are tasks of this popup and
// end with it; request answers come from the request API's pump.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "GameBase.pb.h"
#include "Single.pb.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/animation/Animator.h"
#include "engine/tasks/Lifetime.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/RequiredHooks.h"
#include "popups/stage/results/ResultPopupServices.h"
#include "stage/result/PuxsPanelResultDoors.h"
#include "ui/popup/PopupBase.h"
#include "ui/widgets/Reddot.h"

namespace tavor {

class PuxsPanelResult;

// The purchase confirmation's argument (opened by name, "PopupConfirmPurchase").
struct PopupConfirmPurchaseArgs {
    static constexpr std::int32_t kPayTypeDiamond = 2;
    struct ProductData {
        std::int32_t payType = 0;
        std::int32_t payItemCode = 0;
        std::int32_t fixedPrice = 0;
        std::int32_t discountPrice = 0;
        bool onSale = false;
    };
    ProductData productData;
};

class PopupGameResultContinueBase : public PopupBase, public HookOwner {
public:
    using Args = PopupGameResultContinueArgs;
    enum class MissionPosition : std::int32_t { Left = 0, Center = 1 };

    static constexpr proto::ItemCode kContinueMovecount = proto::ITEM_CODE_CONTINUE_MOVECOUNT;
    static constexpr proto::ItemCode kContinueTimeplus = proto::ITEM_CODE_CONTINUE_TIMEPLUS;
    static constexpr double kFailMusicDelay = 3.0;
    static constexpr double kResumeDelay = 1.0;
    static constexpr double kCloseDelay = 0.5;
    static constexpr const char* kMessageFile = "Scene_Game_Single";
    static constexpr const char* kShopPopup = "PopupShop";
    static constexpr const char* kConfirmPurchasePopup = "PopupConfirmPurchase";

    PopupGameResultContinueBase() = default;
    PopupGameResultContinueBase(const PopupGameResultContinueBase&) = delete;
    PopupGameResultContinueBase& operator=(const PopupGameResultContinueBase&) = delete;

    std::string HookOwnerName() const override { return PopupName(); }
    void DeclareRequired(RequiredHooks& hooks) const override;

    // ---- View (any may be absent) ----
    engine::Ref<engine::GameObject> inputBlocker;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Button> priceButton;
    engine::Ref<engine::Text> diamondsText;
    engine::Ref<engine::GameObject> pillItemGroup;
    engine::Ref<engine::GameObject> timeItemGroup;
    std::vector<engine::Ref<engine::GameObject>> countMarks;
    engine::Ref<engine::GameObject> diamondIcon;
    engine::Ref<ReddotBalloon> tag;
    engine::Ref<engine::GameObject> fixedPriceGroup;
    engine::Ref<engine::Text> fixedPriceText;
    engine::Ref<engine::GameObject> salePriceGroup;
    engine::Ref<engine::Text> salePriceText;
    engine::Ref<engine::Text> priceText;  // set once, at set-up
    engine::Ref<engine::Text> explanationText;
    engine::Ref<engine::Text> pillCountText;
    engine::Ref<engine::Text> timeCountText;
    engine::Ref<engine::Transform> continueLabel;
    engine::Ref<engine::RectTransform> missionView;

    // ---- Hooks ----
    void OnShow(const PopupParam& param) override;
    void OnExitButtonClicked() override;
    virtual void ShowBox() {}

    // ---- Operations ----
    void ShowContinue();
    void RefreshUI();
    void AdjustMissionPosition(MissionPosition position);
    void OnClick_Price();
    void OnContinueGame(const std::optional<proto::ContinueGameRes>& response);
    void OpenNetErrorPopup();

    bool OnSale() const { return onSale; }
    bool OnFree() const { return onFree; }
    void SetOnSale(bool value);
    void SetOnFree(bool value);
    std::int32_t Price() const;
    bool IsContinued() const { return _onContinue; }
    bool IsRequestOutstanding() const { return _onContinueReq; }
    bool IsClosing() const { return _onClose; }
    PuxsPanelResult* PanelResult() const { return _panelResult.Get(); }

protected:
    void OnAwake() override;
    void OnDestroy() override;
    const ResultPopupServices* Services() const { return ResultPopupLinks::Get(); }
    const MapInfo* CurrentMap() const;
    bool IsTimeStage() const;
    bool IsPillStage() const;

private:
    engine::Task CoWaitTimeAfterAction(double seconds, std::function<void()> action);
    void StartWait(double seconds, std::function<void()> action);
    void SetBlocker(bool shown);
    void SetTrigger(const char* name);
    void SelectSale(IContinueDiscountEvent& event);
    void ShowPriceGroups();
    bool OwnsTicket() const;
    bool EventFreeContinue() const;
    void SendContinue();
    void OpenShopForDiamonds();
    void ApplyWalletAndConfirm(const proto::ContinueGameRes& response);
    void ResumeStage(const proto::ContinueGameRes& response);
    void OnNetworkRetry(bool shown);

    engine::Ref<PuxsPanelResult> _panelResult;
    bool onSale = false;
    bool onFree = false;
    std::optional<proto::InReadyGameItemBaseData> itemBaseData;
    std::optional<proto::InReadyGameItemBaseData> discountItemBaseData;
    bool _onContinue = false;
    bool _onContinueReq = false;
    bool _onClose = false;
    bool _freeContinue = false;
    bool _useFreeContinueTicket = false;
    std::vector<engine::Subscription> _watches;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// World-map stages: the box pictures and the question-box icon.
class PopupGameResultContinue : public PopupGameResultContinueBase {
public:
    engine::Ref<engine::GameObject> commonMapFrame;
    engine::Ref<engine::GameObject> specialMapFrame;
    engine::Ref<engine::GameObject> hiddenBoxPicture;
    engine::Ref<engine::GameObject> crosswayBoxPicture;

    void ShowBox() override;
    bool IsQuestionBoxShown() const { return _questionBoxShown; }

private:
    bool _questionBoxShown = false;
};

// Event-world stages: the mission list at the left.
class PopupGameResultContinue_EventWorld : public PopupGameResultContinueBase {
public:
    void ShowBox() override { AdjustMissionPosition(MissionPosition::Left); }
};

class PopupGameResultContinue_AstrineEventWorld : public PopupGameResultContinue_EventWorld {};

}  // namespace tavor
