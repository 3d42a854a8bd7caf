// The diamond tab's bonus-stage banner and the paid-play confirmation on the
// real popup stack: the banner's states and cooldown text, its taps in and
// out of the lobbies and without the map, and the confirmation's diamond
// check, the play that turned free meanwhile and the detail.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/master/GlobalMaster.h"
#include "app/stores/GlobalBonusStage.h"
#include "popups/stage/ready/views/PopupStageReady_StartButton.h"
#include "shop/bonus/BonusStagePopups.h"
#include "shop/bonus/BonusStageServices.h"
#include "shop/bonus/ShopBonusStageBanner.h"
#include "shop/screens/ShopScreenServices.h"
#include "support/FakeGameServer.h"
#include "support/ForwardingRoles.h"
#include "roles/ShopDoor.h"
#include "ui/popup/PopupFixture.h"

namespace tavor {
namespace {

using namespace std::chrono_literals;

// Returns the label itself, so tests can compare label names. The cooldown label is the exception:
// it needs three placeholders for the hours, minutes and seconds to become visible.
class TextsOfLabels final : public ITextLookup {
public:
    std::string GetText(int, std::string_view label) override {
        return label == "BonusStage_Banner_Nexttime" ? "{0}:{1}:{2}" : std::string(label);
    }
};

// Stands in for the tag's view and keeps the last ratio it was given; an empty text means none was
// set.
class RatioTag final : public engine::Component, public IBonusStageIconPaidTag {
public:
    void SetBonusRatio(const std::string& ratio) override { shown = "x" + ratio; }
    std::string shown;
};

// A message box that was asked for but not drawn. The test holds its close callback and decides
// when it closes and with which answer.
struct Box {
    PopupMsgBox::Args args;
    ShopScreenServices::Closed onClose;
};

class BonusStageTest : public test::PopupFixture {
protected:
    // The popup stack comes from the base class, so that is set up first. The service lambdas read
    // the fixture's fields at call time, which lets a test change the lobby, the map or the
    // tutorial halfway through.
    void SetUp() override {
        PopupFixture::SetUp();
        Error::SetTextLookup(&texts);
        ShopScreenServices s{
            .sounds = sounds, .indicator = NoBusyIndicator(), .connection = NoConnection(), .player = player, .clock = NoClock(),
            .account = NoAccount(),
            .items = NoItems(), .texts = shopTexts, .boxes = shopBoxes};
        s.localizedNumber = [](std::int32_t v) { return std::to_string(v); };
        // The callback for the box's closing is dropped here, so nothing that waits for an error
        // box to close would go on.
        s.showErrorBox = [this](const Error& error, ShopScreenServices::Closed) { errors.push_back(error.Code()); };
        ShopScreenServices::Set(s);
        BonusStageServices b{.shops = shops};
        b.store = [this] { return &store; };
        // Answers true for this one tutorial key alone, so a banner asking about any other
        // tutorial would be drawn as if it were not cleared.
        b.isTutorialCleared = [this](proto::TutorialEventKey key) {
            return key == proto::TUTORIAL_EVENT_KEY_DEMO_MULTI_OPEN && versusTutorialCleared;
        };
        b.remainingResetTime = [this] { return resetIn; };
        b.isInLobbies = [this] { return inLobby; };
        // Gives out the map only under the bonus stage's own id; a wrong id looks the same to the
        // caller as a missing map.
        b.mapInfo = [this](const std::string& id) -> std::shared_ptr<const MapInfo> {
            if (!hasMap || id != GlobalBonusStage::kMapId) return nullptr;
            auto map = std::make_shared<MapInfo>();
            map->id = id;
            return map;
        };
        b.openStageReady = [this](const MapInfo& map) -> engine::Task {
            stageReadyOpened.push_back(map.id);
            co_return;
        };
        // Notes the name and then really closes the popup on the stack, so a test can check both
        // the order of the calls and their effect.
        b.forceClose = [this](std::string_view name) {
            closedByForce.emplace_back(name);
            stack->ForceClose(name);
        };
        b.openRewardDetail = [this] { ++details; };
        // The first value fills the detail popup's text, which then ends in "(10)".
        b.rewardDetailValues = [] { return std::array<std::string, 4>{"10", "2", "3", "4"}; };
        BonusStageServices::Set(b);
    }
    // Undoes SetUp in reverse. The text lookup is a plain pointer to a member of this fixture, so
    // it must be reset before the fixture is gone.
    void TearDown() override {
        BonusStageServices::Clear();
        ShopScreenServices::Clear();
        Error::SetTextLookup(nullptr);
        PopupFixture::TearDown();
    }

    // The day's counts: free used of max, paid used of max, at `price` diamonds.
    void Figures(int freeUsed, int freeMax, int paidUsed, int paidMax, int price = 100) {
        // Changes the store's counts without telling anyone. A banner that is already up needs a
        // Refresh or a pulse of OnNotifyBonusStage to show them.
        proto::BonusStageAdmissionInfo info;
        info.set_currentfreecount(freeUsed);
        info.set_systemfreelimit(freeMax);
        info.set_currentpaidcount(paidUsed);
        info.set_systempaidlimit(paidMax);
        info.set_admissionprice(price);
        info.set_admissionpaymenttype(proto::ITEM_TYPE_DIAMOND);
        store.StageInfo().Update(&info);
    }

    ShopBonusStageBanner* MakeBanner() {
        auto* go = engine::GameObject::Create("BonusStageBanner");
        // The object is kept inactive until its fields are wired, so the banner does not come to
        // life with missing buttons and texts. The frame after switching it on lets it draw its
        // first state.
        go->SetActive(false);
        auto* banner = go->AddComponent<ShopBonusStageBanner>();
        auto child = [go](const char* name) { return engine::GameObject::Create(name, &go->transform()); };
        banner->objFreeBtn = child("Free");
        banner->btnFree = banner->objFreeBtn->AddComponent<engine::Button>();
        banner->objPaid = child("Paid");
        banner->btnPaid = banner->objPaid->AddComponent<engine::Button>();
        banner->txtPrice = child("Price")->AddComponent<engine::Text>();
        tag = child("Tag")->AddComponent<RatioTag>();
        // Set through the interface, while the fixture keeps the concrete type to read what was
        // shown.
        banner->paidTag = tag;
        banner->objCooldownDimed = child("Dimmed");
        banner->txtCooldown = child("Cooldown")->AddComponent<engine::Text>();
        go->SetActive(true);
        Frame();
        return banner;
    }
    static bool Shows(const engine::Ref<engine::GameObject>& object) { return object->activeSelf(); }
    // What the shop door records when the diamond tab is opened from the navigation bar: "bar "
    // and the tab's number.
    static std::vector<std::string> DiamondTabFromTheBar() {
        return {"bar " + std::to_string(static_cast<int>(ShopType::Diamond))};
    }

    // Opens the confirmation on the real stack and returns it, or null if it is not active two
    // frames later. The argument is the number of diamonds already taken up by items, which the
    // popup subtracts from the balance.
    PopupConfirmPurchase_BonusStage* OpenConfirm(std::int32_t usedItemPrice) {
        RegisterPopup<PopupConfirmPurchase_BonusStage>({"exit"}, [](PopupConfirmPurchase_BonusStage& popup) {
            auto child = [&popup](const char* name) {
                return engine::GameObject::Create(name, &popup.gameObject().transform());
            };
            popup.txtDesc = child("Desc")->AddComponent<engine::Text>();
            popup.txtRemainingTodayCount = child("Count")->AddComponent<engine::Text>();
            popup.txtPrice = child("Price")->AddComponent<engine::Text>();
            popup.btnPurchase = child("Purchase")->AddComponent<engine::Button>();
            popup.txtPurchase = child("PurchaseText")->AddComponent<engine::Text>();
            popup.btnRewardDetail = child("Detail")->AddComponent<engine::Button>();
        });
        stack->Open<PopupConfirmPurchase_BonusStage>(
            PopupConfirmPurchase_BonusStage::Args{usedItemPrice},
            [this](PopupHandle& handle) { result = handle.ResultId().value_or(POPUP_RESULT_ID::NONE); }, true,
            POPUP_DEPTH::DEFAULT);
        Frame(2);
        return Active<PopupConfirmPurchase_BonusStage>();
    }

    TextsOfLabels texts;
    test::FakeGameServer server;
    GlobalMaster master{"/nonexistent/tavor-bonus-stage-test", [] { return std::optional<std::string>(); }};
    // Built from the server and the master data, so it has to stay declared after both; it is then
    // also destroyed before them.
    GlobalBonusStage store{server, master, {[] { return std::optional<std::int32_t>(40); }}};
    RatioTag* tag = nullptr;
    // The 150 diamonds are the balance behind the confirmation tests: 50 for items leaves exactly
    // the price of 100, 60 leaves too little.
    RecordingPlayerData player = [] {
        RecordingPlayerData me;
        me.diamonds = 150;
        return me;
    }();
    std::int32_t& diamonds = player.diamonds;
    bool versusTutorialCleared = true;
    bool inLobby = true;
    bool hasMap = true;
    std::optional<Ticks> resetIn;
    std::vector<Box> boxes;
    // Appends a placeholder to each label, so a formatted text shows its argument, as in
    // "BonusStage_Count_Desc(2)".
    test::TextsByRule shopTexts{[](MS_FILE_TYPE, std::string_view label) { return std::string(label) + "({0})"; }};
    test::MessageBoxesTo shopBoxes{[this](const PopupMsgBox::Args& box, ShopScreenServices::Closed onClose) {
        boxes.push_back({box, std::move(onClose)});
    }};
    std::vector<std::int32_t> errors;
    RecordingSounds sounds;
    std::vector<std::string> stageReadyOpened;
    std::vector<std::string> closedByForce;
    // Records which shop pages were opened and by which way; its barShown switch plays a missing
    // navigation bar.
    RecordingShopDoor shops;
    int details = 0;
    std::optional<POPUP_RESULT_ID> result;
};

TEST_F(BonusStageTest, TheBannerFollowsTheStatusAndTheTutorial) {
    // One free play is left, so the free button wins although paid plays are open as well.
    Figures(0, 1, 0, 3);
    ShopBonusStageBanner* banner = MakeBanner();
    EXPECT_TRUE(banner->gameObject().activeSelf());
    EXPECT_TRUE(Shows(banner->objFreeBtn));
    EXPECT_FALSE(Shows(banner->objPaid));
    EXPECT_EQ(banner->cachedMapId, "7-10001-0");

    Figures(1, 1, 0, 3, 120);
    // The value goes up and straight back down, which is how the store announces a change. The
    // banner has to redraw from this alone, with no Refresh call.
    store.OnNotifyBonusStage.SetValue(true);
    store.OnNotifyBonusStage.SetValue(false);
    EXPECT_FALSE(Shows(banner->objFreeBtn)) << "a pulse redraws";
    EXPECT_TRUE(Shows(banner->objPaid));
    EXPECT_FALSE(Shows(banner->objCooldownDimed));
    EXPECT_EQ(banner->txtPrice->text, "120");
    EXPECT_EQ(tag->shown, "x" + store.BonusRatio());

    // Wipes the counts, as if the server had not sent them yet.
    store.StageInfo().Update(nullptr);
    banner->Refresh(&store.StageInfo());
    EXPECT_FALSE(banner->gameObject().activeSelf()) << "counts not received hide it";

    versusTutorialCleared = false;
    // With both counts used up the banner would normally show its cooldown; the uncleared tutorial
    // has to override that.
    Figures(1, 1, 3, 3);
    banner->Refresh(&store.StageInfo());
    EXPECT_TRUE(banner->gameObject().activeSelf());
    EXPECT_TRUE(Shows(banner->objFreeBtn)) << "before the versus tutorial: always free";
    EXPECT_FALSE(Shows(banner->objCooldownDimed));
}

TEST_F(BonusStageTest, TheCooldownCountsTotalHoursToTheReset) {
    // No free and no paid play is left, the one state in which the banner dims and counts down.
    Figures(1, 1, 3, 3);
    ShopBonusStageBanner* banner = MakeBanner();
    ASSERT_TRUE(Shows(banner->objCooldownDimed));
    EXPECT_FALSE(Shows(banner->objPaid));
    struct Case {
        std::optional<Ticks> left;
        const char* text;
    };
    // Hours are not wrapped into days, so 26h stays "26:00:00". A reset already past and an
    // unknown one both read as zero instead of a negative or stale time.
    for (const Case& c : {Case{1h + 2min + 3s, "01:02:03"}, Case{26h, "26:00:00"}, Case{26h + 59min + 1s, "26:59:01"},
                          Case{0s, "00:00:00"}, Case{-5s, "00:00:00"}, Case{std::nullopt, "00:00:00"}}) {
        resetIn = c.left;
        banner->UpdateRemainingTime();
        EXPECT_EQ(banner->txtCooldown->text, c.text);
        EXPECT_EQ(banner->timeStr, c.text);
    }
    // A paid play is open again, so the five hours must not appear. The text keeps the zeros of
    // the last case; a banner still counting would show "05:00:00".
    Figures(1, 1, 0, 3);
    banner->Refresh(&store.StageInfo());
    resetIn = 5h;
    banner->UpdateRemainingTime();
    EXPECT_EQ(banner->txtCooldown->text, "00:00:00") << "only an inactive banner counts down";
}

TEST_F(BonusStageTest, ATapOpensTheStageReadyInTheLobbiesOnlyAndNeedsTheMap) {
    Figures(1, 1, 0, 3);
    ShopBonusStageBanner* banner = MakeBanner();
    // Opening the stage is a task, so the result is checked a frame later. By then the loading
    // flag must be down again, or the next tap could be taken for a second one during loading.
    banner->btnPaid->Click();
    Frame();
    EXPECT_EQ(stageReadyOpened, std::vector<std::string>{"7-10001-0"});
    EXPECT_FALSE(banner->IsLoadingStageReady());

    // The same tap now explains itself in a message box, and the count of opened stages stays at
    // one.
    inLobby = false;
    banner->btnPaid->Click();
    Frame();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].args.Message, "BonusStage_Ingame_Tooltip_Msg");
    EXPECT_EQ(boxes[0].args.MessageFile, MS_FILE_TYPE::Popup_BonusStage);
    EXPECT_EQ(stageReadyOpened.size(), 1u) << "no stage-ready outside the lobbies";

    inLobby = true;
    // In the lobby but without map data the tap ends in an error code, and the message box is not
    // used.
    hasMap = false;
    banner->btnPaid->Click();
    Frame();
    EXPECT_EQ(errors, std::vector<std::int32_t>{proto::BONUS_STAGE_INVALID_STAGE_ID});
    EXPECT_EQ(stageReadyOpened.size(), 1u);
}

TEST_F(BonusStageTest, TheConfirmationWeighsTheDiamondsLessTheItemsAgainstThePrice) {
    // One of three paid plays is used, hence the "(2)" in the count text.
    Figures(1, 1, 1, 3);
    PopupConfirmPurchase_BonusStage* popup = OpenConfirm(50);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->txtPrice->text, "100");
    EXPECT_EQ(popup->txtRemainingTodayCount->text, "BonusStage_Count_Desc(2)");
    popup->btnPurchase->Click();
    Frame(2);
    EXPECT_EQ(result, POPUP_RESULT_ID::OK) << "150 - 50 >= 100";
    EXPECT_TRUE(boxes.empty());

    // Forgets the first OK, otherwise the later check that the confirmation is still open would
    // read the old answer.
    result.reset();
    // 150 - 60 leaves 90, less than the price of 100, so the purchase turns into the shortage box
    // with its failure sound.
    popup = OpenConfirm(60);
    ASSERT_NE(popup, nullptr);
    popup->btnPurchase->Click();
    Frame();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].args.Message, "NotEnoughDiamonds");
    EXPECT_EQ(boxes[0].args.Title, "Notice");
    EXPECT_EQ(boxes[0].args.Style, PopupMsgBox::Style::OkCancel);
    ASSERT_FALSE(sounds.played.empty());
    EXPECT_EQ(sounds.played.back().key, "SOUND_COMMON.SFX_Button_Pay_Fail01");
    // Going to the shop does not close the confirmation; it stays open beneath with no result.
    boxes[0].onClose(POPUP_RESULT_ID::OK);
    Frame();
    EXPECT_EQ(shops.Pages(), DiamondTabFromTheBar()) << "OK leads to the diamond tab";
    EXPECT_FALSE(result.has_value()) << "over the confirmation";
    // The same stored callback is called a second time to play the other answer, and this one does
    // close the confirmation with CANCEL.
    boxes[0].onClose(POPUP_RESULT_ID::CANCEL);
    Frame(2);
    EXPECT_EQ(result, POPUP_RESULT_ID::CANCEL);
}

TEST_F(BonusStageTest, APlayThatTurnedFreeRestartsFromTheDiamondTab) {
    Figures(1, 1, 1, 3);
    PopupConfirmPurchase_BonusStage* popup = OpenConfirm(0);
    ASSERT_NE(popup, nullptr);
    // The counts change behind the open popup with no pulse, so the click itself has to look at
    // the store again instead of relying on what was drawn.
    Figures(0, 1, 0, 3);
    popup->btnPurchase->Click();
    Frame();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].args.Message, "BonusStage_FreePlay_Restart");
    EXPECT_TRUE(shops.opened.empty()) << "not before the box closes";
    boxes[0].onClose(POPUP_RESULT_ID::OK);
    Frame(2);
    // The stage-ready popup is closed before the confirmation, and both before the diamond tab is
    // checked. The result only has to differ from OK, because a forced close need not carry an
    // answer.
    EXPECT_EQ(closedByForce, (std::vector<std::string>{"PopupStageReady", "PopupConfirmPurchase_BonusStage"}));
    EXPECT_EQ(Active<PopupConfirmPurchase_BonusStage>(), nullptr);
    EXPECT_EQ(shops.Pages(), DiamondTabFromTheBar());
    EXPECT_NE(result, POPUP_RESULT_ID::OK) << "the start does not go on";
}

TEST_F(BonusStageTest, ThePriceInAnotherCurrencyDoesNothingAndTheDetailShowsTheFigures) {
    proto::BonusStageAdmissionInfo info;
    info.set_systemfreelimit(1);
    info.set_currentfreecount(1);
    info.set_systempaidlimit(3);
    info.set_admissionprice(10);
    // Same counts as a normal paid play, but priced in coins: the button then neither opens a box
    // nor closes the popup.
    info.set_admissionpaymenttype(proto::ITEM_TYPE_COIN);
    store.StageInfo().Update(&info);
    PopupConfirmPurchase_BonusStage* popup = OpenConfirm(0);
    ASSERT_NE(popup, nullptr);
    popup->btnPurchase->Click();
    Frame(2);
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(result.has_value());
    popup->btnRewardDetail->Click();
    EXPECT_EQ(details, 1);

    RegisterPopup<PopupConfirmPurchase_BonusStageDetail>({"exit"}, [](PopupConfirmPurchase_BonusStageDetail& d) {
        d.txtDesc = engine::GameObject::Create("Desc", &d.gameObject().transform())->AddComponent<engine::Text>();
    });
    auto* detail = OpenAndShow<PopupConfirmPurchase_BonusStageDetail>();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->txtDesc->text, "BonusStage_RewardDetails_Desc(10)");
}

TEST_F(BonusStageTest, WithoutANavigationBarOrServicesTheDiamondTabStaysShut) {
    shops.barShown = false;
    Figures(1, 1, 1, 3);
    // The shortage is provoked just to get a box whose OK would lead to the shop.
    PopupConfirmPurchase_BonusStage* popup = OpenConfirm(60);
    ASSERT_NE(popup, nullptr);
    popup->btnPurchase->Click();
    Frame();
    ASSERT_EQ(boxes.size(), 1u);
    boxes[0].onClose(POPUP_RESULT_ID::OK);
    EXPECT_TRUE(shops.opened.empty()) << "no bar, no shop";

    // The bar is back, so if the old box still opens nothing, the reason is the cleared services
    // and not the bar.
    shops.barShown = true;
    ShopBonusStageBanner* banner = MakeBanner();
    // The banner was made while the services existed and outlives them; from here it has to report
    // them as missing and survive a tap.
    BonusStageServices::Clear();
    RequiredHooks hooks("ShopBonusStageBanner");
    banner->DeclareRequired(hooks);
    EXPECT_EQ(hooks.Missing(), std::vector<std::string>{"services"});
    boxes[0].onClose(POPUP_RESULT_ID::OK);
    banner->btnPaid->Click();
    Frame();
    EXPECT_TRUE(shops.opened.empty()) << "a box closing after the services ended opens nothing";
    EXPECT_TRUE(stageReadyOpened.empty());
    // The tap still gets its message because the shop screen's services remain set; without an
    // answer about the lobby the banner treats the player as outside it.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].args.Message, "BonusStage_Ingame_Tooltip_Msg") << "not known to be in the lobbies";
}

}  // namespace
}  // namespace tavor
