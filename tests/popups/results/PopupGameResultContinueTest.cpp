// The continue offer: what it sends for tickets, events and diamonds, the
// resume one second after a success, the decline path (fail or, on a bonus
// stage, forced mission clear), the diamond shortage, the network-retry
// mark and answers that arrive after it, and the price view.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "Single.pb.h"
#include "engine/ui/Button.h"
#include "popups/stage/results/PopupGameResultContinue.h"
#include "popups/results/ResultPopupsFixture.h"
#include "ui/navigation/PropertyInfoBar.h"
#include "ui/util/GamePopupHelper.h"

namespace tavor::test {
namespace {

using Offer = PopupGameResultContinue;

// Serves as the template factory for the offer. The object is switched off while its fields are
// wired and switched on only at the end, so the component never becomes active with half of its
// references missing.
engine::GameObject* BuildOffer(engine::Transform* parent) {
    auto* go = engine::GameObject::Create("PopupGameResultContinue", parent);
    go->SetActive(false);
    auto* offer = go->AddComponent<Offer>();
    offer->inputBlocker = AddObject(*go, "Blocker");
    offer->animator = go->AddComponent<engine::Animator>();
    offer->priceButton = AddObject(*go, "Price")->AddComponent<engine::Button>();
    offer->exitButton = AddObject(*go, "Close")->AddComponent<engine::Button>();
    offer->diamondsText = AddText(*go, "Diamonds");
    offer->pillItemGroup = AddObject(*go, "PillItem");
    offer->timeItemGroup = AddObject(*go, "TimeItem");
    offer->countMarks = {AddObject(*go, "Mark1"), AddObject(*go, "Mark2")};
    offer->diamondIcon = AddObject(*go, "DiamondIcon");
    offer->tag = AddObject(*go, "Tag")->AddComponent<ReddotBalloon>();
    // The tag holds two faces as children of its own object, one for the sale balloon and one for
    // the free label. The sale-and-free test reads them to tell which one is showing.
    offer->tag->objBalloon = AddObject(offer->tag->gameObject(), "Balloon");
    offer->tag->objFree = AddObject(offer->tag->gameObject(), "Free");
    offer->fixedPriceGroup = AddObject(*go, "FixedPrice");
    offer->fixedPriceText = AddText(*offer->fixedPriceGroup, "Text");
    offer->salePriceGroup = AddObject(*go, "SalePrice");
    offer->salePriceText = AddText(*offer->salePriceGroup, "Text");
    offer->priceText = AddText(*go, "PriceOnce");
    offer->explanationText = AddText(*go, "Explanation");
    offer->pillCountText = AddText(*go, "PillCount");
    offer->timeCountText = AddText(*go, "TimeCount");
    offer->continueLabel = &AddObject(*go, "ContinueLabel")->transform();
    offer->missionView = AddObject(*go, "Mission")->AddComponent<engine::RectTransform>();
    offer->commonMapFrame = AddObject(*go, "CommonFrame");
    offer->specialMapFrame = AddObject(*go, "SpecialFrame");
    offer->hiddenBoxPicture = AddObject(*go, "HiddenBox");
    offer->crosswayBoxPicture = AddObject(*go, "CrosswayBox");
    go->SetActive(true);
    return go;
}

// Keeps discount rows in memory and starts as not loaded. A test either fills it by hand before
// opening the offer, or leaves it unloaded so that the offer has to ask the server for the rows.
class FakeDiscount final : public IContinueDiscountEvent {
public:
    bool OnInit() const override { return loaded; }
    std::optional<proto::InReadyGameItemBaseData> ContinueRow() const override {
        // Matches on the item id and ignores the map key, so a row stored under 1 or under 4 is
        // found alike. With several matching rows the lowest key wins, and with none the result is
        // empty.
        for (const auto& [key, row] : rows)
            if (row.itemid() == proto::ITEM_CODE_CONTINUE_MOVECOUNT) return row;
        return std::nullopt;
    }
    // Replaces all earlier rows and marks the event as loaded, even when the new map is empty.
    void SetDiscountData(const std::map<std::int32_t, proto::InReadyGameItemBaseData>& data) override {
        rows = data;
        loaded = true;
    }
    bool loaded = false;
    std::map<std::int32_t, proto::InReadyGameItemBaseData> rows;
};

// The row carries the move-count code for time stages too, because ContinueRow looks for that code
// alone.
proto::InReadyGameItemBaseData SaleRow(std::int32_t price) {
    proto::InReadyGameItemBaseData row;
    row.set_itemid(proto::ITEM_CODE_CONTINUE_MOVECOUNT);
    row.set_price(price);
    return row;
}

class PopupGameResultContinueTest : public ResultPopupsFixture {
protected:
    void SetUp() override {
        ResultPopupsFixture::SetUp();
        // The base set-up resets the engine, so the template is registered after it and has to be
        // registered again on each SetUp.
        engine::Engine::Instance().resources().RegisterTemplate("Prefabs/Common/PopupGameResultContinue", BuildOffer);
    }

    // Puts the map into play, opens the offer over the result panel and runs one frame. The result
    // is null if the popup did not open, which is why callers assert on it before using it.
    Offer* Open(MapInfo map) {
        Play(map);
        // Two continues are left at the start, so a test can see one success bring the count down
        // to 1 without using it up.
        playInfo->continueLimitCount = 2;
        GamePopupHelper::OpenContinuePopup(map, PopupGameResultContinueArgs{panel, playInfo->PuxMapData});
        Step();
        return Active<Offer>();
    }

    // The last argument is the play type: 1 makes a stage that is continued with seconds, 2 one
    // that is continued with pills.
    Offer* OpenTimeStage() { return Open(Map("1-5-0", proto::GAME_MAP_TYPE_STAGE, 5, 0, 1)); }
    Offer* OpenPillStage() { return Open(Map("1-6-0", proto::GAME_MAP_TYPE_STAGE, 6, 0, 2)); }

    std::vector<proto::ContinueGameReq> ContinueRequests() const {
        std::vector<proto::ContinueGameReq> out;
        const auto sent = server.Requests();
        // Reading starts at requestBase because the server keeps its list across repeated set-ups.
        // Messages of other types are skipped, so discount requests do not disturb the count.
        for (std::size_t i = requestBase; i < sent.size(); ++i)
            if (auto req = sent[i].As<proto::ContinueGameReq>()) out.push_back(*req);
        return out;
    }
    // Lists the pause flags in the order they were sent. A time stage that was held and then
    // resumed reads {true, false}.
    std::vector<bool> Pauses() const {
        std::vector<bool> out;
        const auto sent = server.OneWay();
        for (std::size_t i = oneWayBase; i < sent.size(); ++i)
            if (auto msg = sent[i].As<proto::GamePause>()) out.push_back(msg->ispause());
        return out;
    }
    // Builds an answer with its error field left unset, which the offer takes as success. The 500
    // coins are there so that a test can see the wallet part applied; the transaction id is empty
    // unless a test passes one.
    static proto::ContinueGameRes Success(std::int32_t time, std::int32_t pills, const std::string& transaction = {}) {
        proto::ContinueGameRes res;
        res.set_gametimelimit(time);
        res.set_pillmovelimitcount(pills);
        res.set_transactionid(transaction);
        res.mutable_propertydata()->set_coins(500);
        return res;
    }
    void Tap(Offer* offer) { offer->priceButton->Click(); }
    // Answers the next waiting request. A failed ASSERT leaves only this helper, so the calling
    // test runs on after it.
    void Answer(const proto::ContinueGameRes& res) {
        ASSERT_TRUE(server.AnswerNextWith(FakeGameServer::Reply::Of(res)));
    }
};

// ---- What is sent for tickets and events ----

TEST_F(PopupGameResultContinueTest, TicketsAndEventsDecideTheFreeContinueFlagAndTheLocalTicket) {
    struct Case {
        const char* name;
        bool pillStage;
        bool ownsTicket;
        bool event;
        bool sentFree;
        std::int32_t ticketsAfter;
    };
    // Each owned ticket starts at a quantity of 2. Without the event the flag is false and one
    // ticket is spent, leaving 1. With the event the flag is true and the ticket is kept, leaving
    // 2. The flag thus follows the event and not the ticket, whatever its name suggests.
    const Case cases[] = {
        {"time ticket only", false, true, false, false, 1},
        {"time ticket and event", false, true, true, true, 2},
        {"event only", false, false, true, true, 0},
        {"pill ticket only", true, true, false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp once, so each case takes that down before it builds
        // a fresh state of its own.
        TearDown();
        SetUp();
        const proto::ItemCode ticket =
            c.pillStage ? proto::ITEM_CODE_CONTINUE_MOVECOUNT : proto::ITEM_CODE_CONTINUE_TIMEPLUS;
        if (c.ownsTicket) GiveItem(ticket, 2);
        freeContinueEvent = c.event;
        Offer* offer = c.pillStage ? OpenPillStage() : OpenTimeStage();
        ASSERT_NE(offer, nullptr);
        EXPECT_TRUE(offer->OnFree());
        Tap(offer);
        EXPECT_TRUE(confirmations.empty()) << "a free continue asks no confirmation";
        const auto requests = ContinueRequests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].usefreecontinueticket(), c.sentFree);
        // Only the limit that fits the stage is filled in: 30 seconds for a time stage or 7 pills
        // for a pill stage, with the other left at zero.
        Answer(Success(c.pillStage ? 0 : 30, c.pillStage ? 7 : 0));
        EXPECT_EQ(myInfo->GetItemQuantity(ticket), c.ticketsAfter);
        // Neither a ticket nor the event costs diamonds, so no diamond spending may be tracked.
        EXPECT_TRUE(diamondEvents.empty());
    }
}

TEST_F(PopupGameResultContinueTest, OpeningStopsTheMusicForTheFailSoundAndTheFailMusicLoopsLater) {
    Offer* offer = OpenTimeStage();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(sounds.stops, std::vector<SOUND_DATA_TYPE>{SOUND_DATA_TYPE::BGM});
    const RecordingSounds::Played fail{"SOUND_GAME_PUXS.GameEnd_Fail", SOUND_DATA_TYPE::Effect, SOUND_PLAY_TYPE::Once};
    const RecordingSounds::Played music{"SOUND_GAME_PUXS.GameEnd_BGM_Fail", SOUND_DATA_TYPE::BGM,
                                        SOUND_PLAY_TYPE::Loop};
    // Right after opening only the fail sound has played. The looping music must wait, or it would
    // cover the effect.
    EXPECT_EQ(sounds.played, std::vector<RecordingSounds::Played>{fail});
    // The extra frame carries the clock past the delay, so the check does not depend on which side
    // of the limit the last frame falls.
    Step(FramesOf(Offer::kFailMusicDelay) + 1);
    EXPECT_EQ(sounds.played, (std::vector<RecordingSounds::Played>{fail, music}));
}

TEST_F(PopupGameResultContinueTest, ASecondTapWhileTheRequestIsOutIsIgnored) {
    GiveItem(proto::ITEM_CODE_CONTINUE_TIMEPLUS, 1);
    Offer* offer = OpenTimeStage();
    ASSERT_NE(offer, nullptr);
    Tap(offer);
    Tap(offer);
    // The first request is left unanswered on purpose. Sending a second one could spend two
    // tickets on one continue.
    EXPECT_EQ(ContinueRequests().size(), 1u);
    EXPECT_TRUE(offer->IsRequestOutstanding());
}

// ---- Resuming ----

TEST_F(PopupGameResultContinueTest, ATimeStageResumesOneSecondLaterWithTheServersTimePlusOne) {
    GiveItem(proto::ITEM_CODE_CONTINUE_TIMEPLUS, 1);
    Offer* offer = OpenTimeStage();
    ASSERT_NE(offer, nullptr);
    // The label comes from the master data (20 seconds), not from the answer. The time really
    // granted is the server's 30 seconds, checked further down.
    EXPECT_EQ(offer->timeCountText->text, "+20s");
    EXPECT_TRUE(offer->timeItemGroup->activeSelf());
    EXPECT_FALSE(offer->pillItemGroup->activeSelf());
    // The end state is set by hand, so that the change to Continue below can only come from the
    // answer.
    playInfo->SetGameState(GameState::GameEnd);
    Tap(offer);
    Answer(Success(30, 0));
    EXPECT_EQ(playInfo->gameState.Value(), GameState::Continue);
    EXPECT_EQ(Pauses(), (std::vector<bool>{true}));
    EXPECT_EQ(myInfo->coins.Value(), 500) << "the wallet of the answer is applied";
    // Open allowed two continues, and this success used one.
    EXPECT_EQ(playInfo->continueLimitCount, 1);
    EXPECT_EQ(playInfo->usedItemCounts[proto::ITEM_CODE_CONTINUE_TIMEPLUS], 1);

    // One second is 64 frames, so 63 frames must leave the game waiting and the offer open. The
    // two frames after that bring the total to 65, just past the limit.
    Step(FramesOf(1.0) - 1);
    EXPECT_EQ(playInfo->gameState.Value(), GameState::Continue) << "not before one second";
    EXPECT_NE(Active<Offer>(), nullptr);
    Step(2);
    EXPECT_EQ(playInfo->gameState.Value(), GameState::Play);
    // Game time is kept in milliseconds: the answered 30 seconds plus one make 31 * 1000 = 31000.
    EXPECT_EQ(playInfo->gameTime, 31000);
    // The pause goes out with the successful answer and is lifted only at the resume, so the
    // server's clock stands still during the second between them.
    EXPECT_EQ(Pauses(), (std::vector<bool>{true, false}));
    EXPECT_EQ(skillRefreshes, 1);
    EXPECT_EQ(extraEffects, 1);
    EXPECT_FALSE(panel->IsShown());
    // The closed popup leaves the stack one frame after the game has resumed.
    Step();
    EXPECT_EQ(Active<Offer>(), nullptr) << "the offer closed";
    EXPECT_TRUE(doors.failPopups.empty());
}

TEST_F(PopupGameResultContinueTest, APillStageShowsTheMasterPillsMinusOneAndResumesWithTheAnsweredPills) {
    GiveItem(proto::ITEM_CODE_CONTINUE_MOVECOUNT, 1);
    Offer* offer = OpenPillStage();
    ASSERT_NE(offer, nullptr);
    // The master data grants 5 pills and the label shows one less, so it reads +4.
    EXPECT_EQ(offer->pillCountText->text, "+4");
    EXPECT_EQ(offer->explanationText->text, "Scene_Game_Single/Continue_Pill");
    Tap(offer);
    Answer(Success(0, 7));
    Step(FramesOf(1.0) + 1);
    // The answered 7 pills are taken as they are. Neither the label's minus one nor the time
    // stage's plus one applies here.
    EXPECT_EQ(playInfo->User[0].moveCountLimit.Value(), 7);
    EXPECT_TRUE(playInfo->isContinueByPillCount);
    EXPECT_TRUE(Pauses().empty()) << "a pill stage is not paused";
    EXPECT_EQ(playInfo->usedItemCounts[proto::ITEM_CODE_CONTINUE_MOVECOUNT], 1);
}

TEST_F(PopupGameResultContinueTest, TheTimedStepsWaitForTheConnection) {
    GiveItem(proto::ITEM_CODE_CONTINUE_TIMEPLUS, 1);
    Offer* offer = OpenTimeStage();
    ASSERT_NE(offer, nullptr);
    Tap(offer);
    Answer(Success(30, 0));
    // The connection drops after the answer has arrived, so the request is settled and only the
    // timed resume is left to hold back.
    connection.connected = false;
    Step(FramesOf(3.0));
    EXPECT_EQ(playInfo->gameState.Value(), GameState::Continue);
    connection.connected = true;
    // Two frames are enough although the wait is a full second. The time spent offline has
    // counted, and reconnecting does not start the second again.
    Step(2);
    EXPECT_EQ(playInfo->gameState.Value(), GameState::Play);
}

// ---- Diamonds ----

TEST_F(PopupGameResultContinueTest, APaidContinueIsConfirmedAndItsTransactionCompleted) {
    myInfo->UpdateDiamonadInfo(100, 40);
    Offer* offer = OpenTimeStage();
    ASSERT_NE(offer, nullptr);
    EXPECT_FALSE(offer->OnFree());
    // With no ticket, event or sale the price is the one in the master row, 30.
    EXPECT_EQ(offer->Price(), kContinuePrice);
    EXPECT_EQ(offer->diamondsText->text, "100");
    EXPECT_TRUE(offer->fixedPriceGroup->activeSelf());
    EXPECT_FALSE(offer->salePriceGroup->activeSelf());
    Tap(offer);
    Step();
    ASSERT_EQ(confirmations.size(), 1u);
    // Popup arguments travel as std::any. The pointer form of any_cast gives null for another type
    // instead of throwing, so a wrong argument type fails the assertion below.
    const auto* product = std::any_cast<PopupConfirmPurchaseArgs>(&confirmations[0]);
    ASSERT_NE(product, nullptr);
    EXPECT_EQ(product->productData.payType, PopupConfirmPurchaseArgs::kPayTypeDiamond);
    EXPECT_EQ(product->productData.fixedPrice, kContinuePrice);
    EXPECT_FALSE(product->productData.onSale);
    EXPECT_TRUE(ContinueRequests().empty()) << "nothing is sent before the confirmation";

    stack->Close("PopupConfirmPurchase", POPUP_RESULT_ID::OK);
    Step();
    const auto requests = ContinueRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_FALSE(requests[0].usefreecontinueticket());
    EXPECT_EQ(CountSound("SOUND_GAME_PUXS.Continue_Payment"), 1);

    // The transaction id links the spending to its completion. The offer must pass it on, and the
    // recorder keeps it together with the callback.
    Answer(Success(30, 0, "tx-9"));
    ASSERT_EQ(confirmationsSent.size(), 1u);
    EXPECT_EQ(confirmationsSent[0].ids, (std::vector<std::string>{"tx-9"}));
    // The fixture never calls this callback by itself. The test reports the new balance here, 100
    // - 30 = 70, and the offer has to write it to the player's store.
    confirmationsSent[0].onDone(Error(ErrorCode::NONE), 70, 40);
    EXPECT_EQ(myInfo->diamonds.Value(), 70);
    EXPECT_EQ(diamondEvents, (std::vector<std::string>{"U_GAME_CONTINUE:Timeplus"}));
    EXPECT_GE(std::count(analytics.events.begin(), analytics.events.end(), "flush"), 1);
}

TEST_F(PopupGameResultContinueTest, ARefusedConfirmationSendsNothingAndFreesThePriceButton) {
    myInfo->UpdateDiamonadInfo(100, 0);
    Offer* offer = OpenTimeStage();
    ASSERT_NE(offer, nullptr);
    Tap(offer);
    Step();
    stack->Close("PopupConfirmPurchase", POPUP_RESULT_ID::CANCEL);
    Step();
    EXPECT_TRUE(ContinueRequests().empty());
    // The blocker must be off again after a refusal, or the player could neither retry nor
    // decline.
    EXPECT_FALSE(offer->inputBlocker->activeSelf());
}

TEST_F(PopupGameResultContinueTest, ShortDiamondsLeadToTheDiamondShopAndBack) {
    // Ten diamonds against a price of 30 lead to the shortage box in place of the purchase
    // confirmation.
    myInfo->UpdateDiamonadInfo(10, 0);
    Offer* offer = OpenTimeStage();
    ASSERT_NE(offer, nullptr);
    Tap(offer);
    Step();
    EXPECT_EQ(CountSound("SOUND_GAME_PUXS.Continue_Payment_Unavailable"), 1);
    ASSERT_TRUE(IsOpen("PopupMsgBox"));
    stack->Close("PopupMsgBox", POPUP_RESULT_ID::OK);
    // The first box has to close before the shop opens, so two frames are run.
    Step(2);
    EXPECT_FALSE(offer->gameObject().activeSelf()) << "the offer steps aside for the shop";
    ASSERT_EQ(shops.size(), 1u);
    const auto* landing = std::any_cast<PropertyInfoBar::ShopArgs>(&shops[0]);
    ASSERT_NE(landing, nullptr);
    EXPECT_EQ(landing->LandingType, ShopType::Diamond);
    // Leaving the shop brings the same offer back. Nothing has been bought for the player in the
    // meantime, so the price button has to be tapped again.
    stack->Close("PopupShop", POPUP_RESULT_ID::EXIT);
    Step();
    EXPECT_TRUE(offer->gameObject().activeSelf());
    EXPECT_TRUE(ContinueRequests().empty());
}

TEST_F(PopupGameResultContinueTest, SaleAndFreeTogetherReadFreeAndHideBothPrices) {
    FakeDiscount sale;
    // Marked as loaded before opening, so the sale row counts from the first view without a round
    // trip to the server.
    sale.loaded = true;
    sale.rows[1] = SaleRow(15);
    discount = &sale;
    freeContinueEvent = true;
    Offer* offer = OpenTimeStage();
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(offer->OnSale());
    EXPECT_TRUE(offer->OnFree());
    // Free wins over sale in the view although both OnSale and OnFree hold. A price shown here
    // would suggest that the continue costs something.
    EXPECT_TRUE(offer->tag->objFree->activeSelf()) << "the tag reads free";
    EXPECT_FALSE(offer->tag->objBalloon->activeSelf());
    EXPECT_TRUE(offer->tag->gameObject().activeSelf());
    EXPECT_FALSE(offer->fixedPriceGroup->activeSelf());
    EXPECT_FALSE(offer->salePriceGroup->activeSelf());
    EXPECT_FALSE(offer->diamondIcon->activeSelf());
    // With the icon and both prices hidden, nothing stands beside the label, so it moves to the
    // centre.
    EXPECT_EQ(offer->continueLabel->localPosition.x, 0.0f);
}

TEST_F(PopupGameResultContinueTest, DiscountRowsAreAskedForWhenNotLoadedAndSetTheSalePrice) {
    FakeDiscount sale;
    discount = &sale;
    Offer* offer = OpenTimeStage();
    ASSERT_NE(offer, nullptr);
    // The offer opens at once without waiting for the rows, and shows no sale until they arrive.
    EXPECT_FALSE(offer->OnSale());
    proto::EventItemDiscountInfoRes res;
    (*res.mutable_inreadygameitembasedata())[4] = SaleRow(12);
    // This can only succeed if the offer has asked for the rows, so it checks the request as well
    // as feeding the answer.
    ASSERT_TRUE(server.AnswerNextWith(FakeGameServer::Reply::Of(res)));
    EXPECT_TRUE(sale.loaded);
    EXPECT_TRUE(offer->OnSale());
    // The row's 12 replaces the master price of 30, and the view changes while the offer is
    // already open.
    EXPECT_EQ(offer->Price(), 12);
    EXPECT_EQ(offer->salePriceText->text, "12");
    EXPECT_TRUE(offer->salePriceGroup->activeSelf());
    EXPECT_FALSE(offer->fixedPriceGroup->activeSelf());
    EXPECT_EQ(offer->tag->tag(), ReddotBase::TAG_TYPE::Sale);
}

// ---- Declining ----

TEST_F(PopupGameResultContinueTest, DecliningEndsThePlayAsFailedHalfASecondLater) {
    Offer* offer = OpenTimeStage();
    ASSERT_NE(offer, nullptr);
    offer->exitButton->Click();
    // The offer counts as closing from the click on, while the play itself ends only after the
    // delay.
    EXPECT_TRUE(offer->IsClosing());
    // Half a second is 32 frames. After 31 the game must still be open, and the three further
    // frames cover the end of the delay and the closing of the popup.
    Step(FramesOf(0.5) - 1);
    EXPECT_TRUE(doors.gameEnds.empty());
    Step(3);
    EXPECT_EQ(doors.gameEnds.size(), 1u) << "ShowFail ends the game";
    EXPECT_EQ(doors.failPopups.size(), 1u);
    EXPECT_EQ(forcedMissionClears, 0);
    EXPECT_EQ(Active<Offer>(), nullptr);
}

TEST_F(PopupGameResultContinueTest, DecliningOnABonusStageForcesItsMissionsClearInstead) {
    Offer* offer = Open(Map("7-1-0", proto::GAME_MAP_TYPE_BONUS_STAGE, 1, 0, 1));
    ASSERT_NE(offer, nullptr);
    offer->exitButton->Click();
    Step(FramesOf(0.5) + 2);
    // A bonus stage has its missions cleared by force on a decline. It must not also run the fail
    // path, so both of that path's records stay empty.
    EXPECT_EQ(forcedMissionClears, 1);
    EXPECT_TRUE(doors.failPopups.empty());
    EXPECT_TRUE(doors.gameEnds.empty());
}

TEST_F(PopupGameResultContinueTest, AFailedAnswerShowsTheErrorBoxWhoseOkDeclines) {
    GiveItem(proto::ITEM_CODE_CONTINUE_TIMEPLUS, 1);
    Offer* offer = OpenTimeStage();
    ASSERT_NE(offer, nullptr);
    Tap(offer);
    proto::ContinueGameRes refused;
    refused.set_error(static_cast<ErrorCode>(7001));
    Answer(refused);
    Step();
    ASSERT_TRUE(IsOpen("PopupMsgErrorBox"));
    // A ticket is taken off locally only after a success. A refusal must leave the one that was
    // given.
    EXPECT_EQ(myInfo->GetItemQuantity(proto::ITEM_CODE_CONTINUE_TIMEPLUS), 1);
    stack->Close("PopupMsgErrorBox", POPUP_RESULT_ID::OK);
    // OK in the error box takes the same path as the exit button, with its half-second delay. The
    // three extra frames leave room for the box to close first.
    Step(FramesOf(0.5) + 3);
    EXPECT_EQ(doors.failPopups.size(), 1u);
}

TEST_F(PopupGameResultContinueTest, WithoutServicesDecliningStillEndsThePlay) {
    // Assigning an empty subscription uninstalls the services, and the next line makes sure that
    // the lookup gives null. The decline must therefore work without connection, sounds or server.
    installed = {};
    ASSERT_EQ(ResultPopupLinks::Get(), nullptr);
    Offer* offer = OpenTimeStage();
    ASSERT_NE(offer, nullptr);
    offer->exitButton->Click();
    Step(FramesOf(0.5) + 2);
    EXPECT_EQ(doors.failPopups.size(), 1u);
}

// ---- The network-retry mark ----

TEST_F(PopupGameResultContinueTest, ASuccessAfterTheRetryMarkWasClearedStillCountsAndResumes) {
    GiveItem(proto::ITEM_CODE_CONTINUE_TIMEPLUS, 1);
    Offer* offer = OpenTimeStage();
    ASSERT_NE(offer, nullptr);
    Tap(offer);
    // Raises the mark from outside while the request is still unanswered. The offer stops treating
    // the request as outstanding, but the server can still answer it.
    networkRetry.SetValue(true);
    Step();
    EXPECT_FALSE(offer->IsRequestOutstanding());
    EXPECT_TRUE(IsOpen("PopupMsgBox")) << "the network-error box";
    // The late answer is genuine: the server has already granted the continue. Dropping it would
    // cost the player the ticket and leave the transaction open.
    Answer(Success(30, 0, "tx-1"));
    EXPECT_EQ(myInfo->coins.Value(), 500);
    ASSERT_EQ(confirmationsSent.size(), 1u);
    EXPECT_EQ(confirmationsSent[0].ids, (std::vector<std::string>{"tx-1"}));
    Step(FramesOf(1.0) + 1);
    EXPECT_EQ(playInfo->gameState.Value(), GameState::Play);
    EXPECT_TRUE(doors.failPopups.empty());
}

TEST_F(PopupGameResultContinueTest, ASuccessAfterTheOfferStartedClosingStillConfirmsItsSpending) {
    myInfo->UpdateDiamonadInfo(100, 0);
    Offer* offer = OpenTimeStage();
    ASSERT_NE(offer, nullptr);
    Tap(offer);
    Step();
    stack->Close("PopupConfirmPurchase", POPUP_RESULT_ID::OK);
    Step();
    networkRetry.SetValue(true);
    offer->exitButton->Click();
    EXPECT_TRUE(offer->IsClosing());
    // The answer arrives during the half-second delay. The spending is real and is booked in full,
    // but the decline already under way must not turn into a resume.
    Answer(Success(30, 0, "tx-2"));
    EXPECT_EQ(myInfo->coins.Value(), 500);
    ASSERT_EQ(confirmationsSent.size(), 1u);
    confirmationsSent[0].onDone(Error(ErrorCode::NONE), 70, 0);
    EXPECT_EQ(myInfo->diamonds.Value(), 70);
    // The decline runs to its end although a success came in between: the fail popup opens and the
    // game does not return to Play.
    Step(FramesOf(0.5) + 3);
    EXPECT_EQ(doors.failPopups.size(), 1u) << "the decline goes on";
    EXPECT_NE(playInfo->gameState.Value(), GameState::Play);
}

TEST_F(PopupGameResultContinueTest, NotConnectedOpensTheNetworkErrorBoxAndSendsNothing) {
    GiveItem(proto::ITEM_CODE_CONTINUE_TIMEPLUS, 1);
    Offer* offer = OpenTimeStage();
    ASSERT_NE(offer, nullptr);
    connection.connected = false;
    Tap(offer);
    Step();
    EXPECT_TRUE(IsOpen("PopupMsgBox"));
    EXPECT_TRUE(ContinueRequests().empty());
    // The tap ends before anything is sent, so no answer will come to release the blocker. It has
    // to be off already.
    EXPECT_FALSE(offer->inputBlocker->activeSelf());
}

// The gate shows its own notice when it refuses; the offer adds no box of
// its own, connected or not, and sends nothing.
TEST_F(PopupGameResultContinueTest, ARefusingServiceGateStopsThePriceWithoutASecondBox) {
    // Without a connection the offer normally opens the network-error box, as the test above
    // shows. That none opens here in either state means that the gate decides before the
    // connection is looked at.
    for (const bool connected : {true, false}) {
        SCOPED_TRACE(connected ? "connected" : "not connected");
        TearDown();
        SetUp();
        GiveItem(proto::ITEM_CODE_CONTINUE_TIMEPLUS, 1);
        Offer* offer = OpenTimeStage();
        ASSERT_NE(offer, nullptr);
        // Switched off only after the offer is open, which works because the installed callback
        // reads the member at the time of the tap.
        serviceAvailable = false;
        connection.connected = connected;
        Tap(offer);
        Step();
        EXPECT_FALSE(IsOpen("PopupMsgBox"));
        EXPECT_TRUE(ContinueRequests().empty());
        EXPECT_FALSE(offer->inputBlocker->activeSelf());
        EXPECT_EQ(myInfo->GetItemQuantity(proto::ITEM_CODE_CONTINUE_TIMEPLUS), 1);
    }
}

// ---- The boxes and mission place ----

TEST_F(PopupGameResultContinueTest, BoxPicturesAndTheQuestionBoxPlaceTheMissionList) {
    struct Case {
        const char* name;
        proto::GameMapType type;
        std::int32_t sub;
        bool questionBox;
        bool hidden;
        bool crossway;
        float x;
    };
    // The mission list sits at 5.3 when no box is shown. A question box or a hidden-stage picture
    // moves it left to -49 to make room.
    const Case cases[] = {
        {"plain stage", proto::GAME_MAP_TYPE_STAGE, 0, false, false, false, 5.3f},
        {"question box", proto::GAME_MAP_TYPE_STAGE, 0, true, false, false, -49.0f},
        {"hidden stage", proto::GAME_MAP_TYPE_HIDDEN_STAGE, 0, false, true, false, -49.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        MapInfo map = Map("1-5-0", c.type, 5, c.sub, 1);
        // The question box belongs to a stage by id, so the player's progress has to name this
        // very map before the offer opens.
        if (c.questionBox) myInfo->singleGameInfo.questionBoxStageId = map.id;
        Offer* offer = Open(map);
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(offer->hiddenBoxPicture->activeSelf(), c.hidden);
        EXPECT_EQ(offer->crosswayBoxPicture->activeSelf(), c.crossway);
        // The special frame goes with the box pictures alone. A question box shifts the list but
        // keeps the frame of an ordinary stage.
        EXPECT_EQ(offer->specialMapFrame->activeSelf(), c.hidden || c.crossway);
        EXPECT_EQ(offer->IsQuestionBoxShown(), c.questionBox);
        EXPECT_FLOAT_EQ(offer->missionView->anchoredPosition.x, c.x);
    }
}

}  // namespace
}  // namespace tavor::test
