// The world list's event row (its looks, the tap before and after the close,
// the ticket's confirmation and its purchase from the server) and the
// ticket's confirmation popup on the popup stack (texts by support region,
// OK behind the service gate).
#include "world/event/EventListSlotView.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "EventEntryFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/RequiredHooks.h"
#include "roles/Boxes.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/TextFixture.h"
#include "world/event/PopupConfirmEventPurchase.h"

namespace tavor::test {
namespace {

using BuyAnswer = std::function<void(std::optional<proto::BuyRichEventAdmissionRes>)>;

// Runs the row against the real admission manager, with the list, the confirmation, the purchase
// and the wallet replaced by recorders. A test moves `clock` around kCloseMs, gives the record
// through AnswerRecord, and plays the player and the server by calling the stored callbacks.
class EventListSlotViewTest : public EventEntryFixture {
protected:
    struct Confirm {
        std::int32_t price = 0;
        std::function<void(POPUP_RESULT_ID)> onClosed;
    };

    void SetUp() override {
        EventEntryFixture::SetUp();
        // Sends the manager's first ask, which stays in flight until AnswerRecord replies; a test
        // that skips that call runs without a record.
        manager->OnStart();
    }

    EventListSlotView* MakeRow() {
        engine::GameObject* object = engine::Engine::Instance().CreateObject("EventRow");
        object->AddComponent<engine::RectTransform>();
        auto* view = object->AddComponent<EventListSlotView>();
        const auto child = [object](const char* name) {
            engine::GameObject* go = engine::GameObject::Create(name, &object->transform());
            go->AddComponent<engine::RectTransform>();
            return go;
        };
        view->eventImage = child("EventImage");
        view->eventImage_Dimmed = child("EventImage_Dimmed");
        view->btnPlay = child("BtnPlay");
        view->btnPurchase = child("BtnPurchase");
        view->textPrice = child("Price")->AddComponent<engine::Text>();
        engine::GameObject* button = child("WorldButton");
        button->AddComponent<engine::Image>();
        view->worldButton = button->AddComponent<engine::Button>();
        view->SetServices(Services());
        return view;
    }
    EventListSlotView::Services Services() {
        EventListSlotView::Services s{.clock = clock, .connection = connection, .boxes = boxes};
        s.admission = manager.get();
        s.closeWorldList = [this] { ++listCloses; };
        s.openConfirmPurchase = [this](const PopupConfirmEventPurchase::Args& args,
                                       std::function<void(POPUP_RESULT_ID)> onClosed) {
            // Price and callback are kept, nothing is opened: the test decides how the popup
            // closes by calling onClosed with a result.
            confirms.push_back({args.itemData.price, std::move(onClosed)});
        };
        // The answer is left pending, so a test can look at the state between the purchase and its
        // reply, or never reply.
        s.buyAdmission = [this](BuyAnswer onAnswer) { purchases.push_back(std::move(onAnswer)); };
        // Notes the diamonds of a wallet passed in; an empty `wallets` therefore means that no
        // wallet was applied.
        s.applyWallet = [this](const proto::UserPropertyData& wallet) { wallets.push_back(wallet.diamonds()); };
        return s;
    }
    static std::shared_ptr<EventWorldListScrollerData> Row(bool unlock, std::int32_t price = 9999) {
        auto row = std::make_shared<EventWorldListScrollerData>();
        row->eventId = kAstrineEventId;
        row->unlock = unlock;
        row->purchasable = !unlock;
        row->price = price;
        return row;
    }
    // Taps the row after the close and confirms with `result`.
    EventListSlotView* TapClosedRowAndConfirm(POPUP_RESULT_ID result) {
        // The close instant itself still counts as open, so one tick past it is the earliest
        // closed moment.
        clock.now = AtMs(kCloseMs) + Ticks(1);
        EventListSlotView* view = MakeRow();
        view->SetData(Row(false));
        Frames(1);
        EXPECT_TRUE(view->worldButton->Click());
        // Expects one confirmation in total, so a test calling this twice must clear `confirms` in
        // between. EXPECT is used because the fatal ASSERT macros need a function returning void;
        // the check below then guards the index.
        EXPECT_EQ(confirms.size(), 1u);
        if (confirms.empty()) return view;
        // Stands for the player closing the popup; the frames after it let the row act on the
        // result before the caller looks at `purchases`.
        confirms[0].onClosed(result);
        Frames(2);
        return view;
    }

    int listCloses = 0;
    std::vector<Confirm> confirms;
    std::vector<BuyAnswer> purchases;
    std::vector<std::int32_t> wallets;
    RecordingBoxes boxes;
};

TEST_F(EventListSlotViewTest, ALockedRowShowsTheDimmedPictureAndThePurchaseButtonAndARecycledRowSwitches) {
    EventListSlotView* view = MakeRow();
    view->SetData(Row(false, 9999));
    EXPECT_FALSE(view->eventImage->activeSelf());
    EXPECT_TRUE(view->eventImage_Dimmed->activeSelf());
    EXPECT_FALSE(view->btnPlay->activeSelf());
    EXPECT_TRUE(view->btnPurchase->activeSelf());
    EXPECT_EQ(view->textPrice->text, "9999");
    // The same view takes new data, as when the list reuses a row: both pictures, both buttons and
    // the price must flip, or the old row would show through.
    view->SetData(Row(true, 300));
    EXPECT_TRUE(view->eventImage->activeSelf());
    EXPECT_FALSE(view->eventImage_Dimmed->activeSelf());
    EXPECT_TRUE(view->btnPlay->activeSelf());
    EXPECT_FALSE(view->btnPurchase->activeSelf());
    EXPECT_EQ(view->textPrice->text, "300");
    // Null is ignored rather than clearing the row, so the price stays 300 from the call before.
    view->SetData(nullptr);
    EXPECT_EQ(view->data->price, 300) << "no row keeps the row shown";
}

TEST_F(EventListSlotViewTest, BeforeTheCloseATapClosesTheListAndEntersEvenWithoutARecord) {
    EventListSlotView* view = MakeRow();
    view->SetData(Row(true));
    Frames(1);
    // No record yet (the manager's ask is in flight): treated as open.
    ASSERT_TRUE(view->worldButton->Click());
    EXPECT_EQ(listCloses, 1);
    EXPECT_EQ(worldLoads, 1);

    AnswerRecord();
    clock.now = AtMs(kCloseMs);  // exactly at the close: still open
    ASSERT_TRUE(view->worldButton->Click());
    EXPECT_EQ(listCloses, 2);
    EXPECT_EQ(worldLoads, 2);
    EXPECT_TRUE(confirms.empty());
}

TEST_F(EventListSlotViewTest, AfterTheCloseAConfirmedTicketIsBoughtFromTheServerAndTheWorldLoads) {
    AnswerRecord(proto::RICH_EVENT_ADMISSION_TYPE_BOTH, 9999);
    EventListSlotView* view = TapClosedRowAndConfirm(POPUP_RESULT_ID::OK);
    ASSERT_EQ(confirms.size(), 1u);
    EXPECT_EQ(confirms[0].price, 9999);
    EXPECT_EQ(listCloses, 0);
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_EQ(worldLoads, 0) << "not before the server's answer";

    proto::BuyRichEventAdmissionRes sold;
    sold.set_eventid(1);
    sold.mutable_propertydata()->set_diamonds(1);
    // One successful answer does four things: applies the wallet, marks the event paid in the
    // manager, closes the list and loads the world.
    purchases[0](sold);
    EXPECT_EQ(wallets, std::vector<std::int32_t>{1});
    EXPECT_TRUE(manager->IsPaid(kAstrineEventId));
    EXPECT_EQ(listCloses, 1);
    EXPECT_EQ(worldLoads, 1);

    // Bought: the closed row enters from now on.
    ASSERT_TRUE(view->worldButton->Click());
    // The clock is still past the close, so it is the paid mark that let this tap in without a
    // second confirmation.
    EXPECT_EQ(worldLoads, 2);
    EXPECT_EQ(confirms.size(), 1u);
    EXPECT_EQ(boxes.OpenCount(), 0u);
}

// One row of the purchase table: the server's error code, or none for a missing reply, against
// whether the player enters and which code the error box shows, if one opens.
struct PurchaseCase {
    const char* name;
    std::optional<proto::ErrorCode> answer;  // none: no answer
    bool enters;
    std::optional<proto::ErrorCode> errorBox;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name on a failure instead
// of the struct's raw bytes.
void PrintTo(const PurchaseCase& c, std::ostream* os) { *os << c.name; }

class EventPurchaseAnswerTest : public EventListSlotViewTest, public ::testing::WithParamInterface<PurchaseCase> {};

TEST_P(EventPurchaseAnswerTest, TheServersAnswerDecides) {
    const PurchaseCase& c = GetParam();
    AnswerRecord();
    TapClosedRowAndConfirm(POPUP_RESULT_ID::OK);
    ASSERT_EQ(purchases.size(), 1u);
    std::optional<proto::BuyRichEventAdmissionRes> answer;
    if (c.answer) {
        answer.emplace();
        answer->set_error(*c.answer);
    }
    // An empty optional is passed on as it is, which is how a missing reply reaches the row.
    purchases[0](answer);
    EXPECT_EQ(worldLoads, c.enters ? 1 : 0);
    // Paid mark and entry must agree: a refused player left marked as paid would enter on the next
    // tap.
    EXPECT_EQ(manager->IsPaid(kAstrineEventId), c.enters);
    EXPECT_EQ(boxes.ErrorCodes(), c.errorBox ? std::vector<int>{*c.errorBox} : std::vector<int>{});
    EXPECT_TRUE(wallets.empty()) << "an answer without a wallet changes none";
}

// An error code is not always a failure: ALREADY_OWNED_ITEM gives one world load, a paid mark and
// no box. With no reply the box shows INVALID_RESPONSE, a code the client supplies since no answer
// carried one.
INSTANTIATE_TEST_SUITE_P(
    Answers, EventPurchaseAnswerTest,
    ::testing::Values(PurchaseCase{"a refusal shows the servers code", proto::RICH_EVENT_ADMISSION_LACK_FEE, false,
                                   proto::RICH_EVENT_ADMISSION_LACK_FEE},
                      PurchaseCase{"a ticket owned already counts as bought", proto::ALREADY_OWNED_ITEM, true,
                                   std::nullopt},
                      PurchaseCase{"no answer", std::nullopt, false, proto::INVALID_RESPONSE}),
    [](const ::testing::TestParamInfo<PurchaseCase>& info) {
        // GoogleTest allows letters, digits and underscores in these names, so `no answer` becomes
        // `no_answer`. Two cases must still differ after the replacement, as duplicate names are
        // rejected.
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// A purchase answered after the row's services were taken away neither pays
// nor enters; the row then reports its services missing.
TEST_F(EventListSlotViewTest, APurchaseAnsweredAfterTheRowsServicesWereClearedIsDropped) {
    AnswerRecord();
    EventListSlotView* view = TapClosedRowAndConfirm(POPUP_RESULT_ID::OK);
    ASSERT_EQ(purchases.size(), 1u);
    // Falls between the purchase and its answer, so the stored callback outlives the services it
    // would use.
    view->ClearServices();
    EXPECT_EQ(CheckRequired(*view).Missing(), std::vector<std::string>{"services"});
    proto::BuyRichEventAdmissionRes sold;
    sold.mutable_propertydata()->set_diamonds(1);
    purchases[0](sold);
    EXPECT_TRUE(wallets.empty());
    EXPECT_FALSE(manager->IsPaid(kAstrineEventId));
    EXPECT_EQ(worldLoads, 0);
    EXPECT_EQ(boxes.OpenCount(), 0u);
    // The button itself still takes the click; the row just has nothing to open a confirmation
    // with.
    ASSERT_TRUE(view->worldButton->Click());
    EXPECT_EQ(confirms.size(), 1u) << "no services: no confirmation";
}

// Goes through the refusals in turn on one fixture, restoring each condition before breaking the
// next, so a missing confirmation has one cause.
TEST_F(EventListSlotViewTest, NoPurchaseWithoutConfirmationGateLoginOrAPaidAdmissionType) {
    AnswerRecord();
    TapClosedRowAndConfirm(POPUP_RESULT_ID::EXIT);
    EXPECT_TRUE(purchases.empty()) << "closed without OK";
    confirms.clear();
    TapClosedRowAndConfirm(POPUP_RESULT_ID::BACK);
    EXPECT_TRUE(purchases.empty());

    confirms.clear();
    connection.serviceOpen = false;
    EventListSlotView* view = MakeRow();
    view->SetData(Row(false));
    Frames(1);
    ASSERT_TRUE(view->worldButton->Click());
    Frames(1);
    EXPECT_TRUE(confirms.empty()) << "the gate refused";
    connection.serviceOpen = true;
    connection.loggedIn = false;
    ASSERT_TRUE(view->worldButton->Click());
    Frames(1);
    EXPECT_TRUE(confirms.empty()) << "not logged in";

    // An event-only admission offers nothing after the close.
    connection.loggedIn = true;
    // Asking for an id the manager does not hold sends a new request, which gives AnswerRecord
    // something to answer. Its reply replaces the event's record with the event-only type.
    manager->GetAdmissionInfo("Missing");  // asks again
    AnswerRecord(proto::RICH_EVENT_ADMISSION_TYPE_EVENT_ONLY);
    ASSERT_TRUE(view->worldButton->Click());
    Frames(1);
    EXPECT_TRUE(confirms.empty());
    EXPECT_EQ(worldLoads, 0);
}

// ---- The confirmation popup on the stack ----

class PopupConfirmEventPurchaseTest : public EventEntryFixture {
protected:
    void SetUp() override {
        EventEntryFixture::SetUp();
        // Localization is process-wide, so texts of an earlier test are dropped first, and the
        // messages are added before Initialize.
        Localization::Destroy();
        InstallBuiltInTextSet();
        AddBuiltInMessages("Popup_AstrineEvent", {{"AstrineEvent_Event_Buy_Popup", "Buy a ticket?"}});
        // The second key is the first with a region suffix: the European account below shows `Buy
        // now`, the General one `Buy`.
        AddBuiltInMessages("Popup_StageReady", {{"Purchase_Item_Btn", "Buy"}, {"Purchase_Item_Btn_EU_ENG", "Buy now"}});
        Localization::Inst().Initialize();
        // The key joins the stack's folder and the popup's own name; it has to be the path the
        // stack asks for, or Open finds no template.
        engine::Engine::Instance().resources().RegisterTemplate(
            std::string(PopupManager::BuiltInPopupFolder) + PopupNameOf<PopupConfirmEventPurchase>(),
            [this](engine::Transform* parent) {
                engine::GameObject* go = engine::GameObject::Create(PopupNameOf<PopupConfirmEventPurchase>(), parent);
                go->SetActive(false);
                go->AddComponent<engine::RectTransform>();
                auto* popup = go->AddComponent<PopupConfirmEventPurchase>();
                const auto text = [go](const char* name) {
                    return engine::GameObject::Create(name, &go->transform())->AddComponent<engine::Text>();
                };
                popup->txtDesc = text("Desc");
                popup->txtOk = text("Ok");
                popup->txtPrice = text("Price");
                engine::GameObject* ok = engine::GameObject::Create("OkButton", &go->transform());
                ok->AddComponent<engine::Image>();
                popup->okButton = ok->AddComponent<engine::Button>();
                engine::GameObject* exit = engine::GameObject::Create("ExitButton", &go->transform());
                exit->AddComponent<engine::Image>();
                popup->exitButton = exit->AddComponent<engine::Button>();
                popup->SetServices(PopupConfirmEventPurchase::Services{.connection = connection, .account = account});
                go->SetActive(true);
                return go;
            });
        stack = PopupManager::Inst();
        ASSERT_NE(stack, nullptr);
    }
    void TearDown() override {
        Localization::Destroy();
        EventEntryFixture::TearDown();
    }
    // Returns null when the popup did not come up. `results` gains an entry when a popup closes,
    // NONE standing for a close without a result.
    PopupConfirmEventPurchase* Open(std::int32_t price) {
        PopupConfirmEventPurchase::Args args;
        args.itemData.price = price;
        stack->Open<PopupConfirmEventPurchase>(args, [this](PopupHandle& handle) {
            results.push_back(handle.ResultId().value_or(POPUP_RESULT_ID::NONE));
        });
        Frames(3, 0.1);
        return stack->GetActivePopup<PopupConfirmEventPurchase>();
    }

    PopupManager* stack = nullptr;
    RecordingAccount account;
    std::vector<POPUP_RESULT_ID> results;
};

TEST_F(PopupConfirmEventPurchaseTest, ShowsThePriceAndTheRegionsOkLabelAndOkClosesOnlyThroughTheGate) {
    account.eulaRegion = EulaRegionType::European;
    PopupConfirmEventPurchase* popup = Open(9999);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->txtDesc->text, "Buy a ticket?");
    EXPECT_EQ(popup->txtOk->text, "Buy now");
    EXPECT_EQ(popup->txtPrice->text, "9999");

    connection.serviceOpen = false;
    ASSERT_TRUE(popup->okButton->Click());
    Frames(3, 0.1);
    EXPECT_TRUE(results.empty()) << "the gate refused: the popup stays";
    EXPECT_NE(stack->GetActivePopup<PopupConfirmEventPurchase>(), nullptr);
    connection.serviceOpen = true;
    ASSERT_TRUE(popup->okButton->Click());
    Frames(5, 0.1);
    // A single OK shows that the click refused earlier left no result behind.
    EXPECT_EQ(results, std::vector<POPUP_RESULT_ID>{POPUP_RESULT_ID::OK});

    account.eulaRegion = EulaRegionType::General;
    PopupConfirmEventPurchase* other = Open(300);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->txtOk->text, "Buy");
    // The back key, past the stack's guard after an open, is the exit: never
    // a confirmation.
    Frames(12, 0.1);
    // By now 1.2 seconds have passed in twelve frames, on top of the 0.3 in Open.
    EXPECT_TRUE(stack->OnBackButtonClicked());
    Frames(5, 0.1);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[1], POPUP_RESULT_ID::EXIT);
}

}  // namespace
}  // namespace tavor::test
