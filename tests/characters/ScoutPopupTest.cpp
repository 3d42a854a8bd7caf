/*
 * Tests the scout screen against a fake game server, with real requests, player data and popup
 * stack behind it. Opening sends a scout-data request and then a wallet sync, and a test answers
 * them in that order before the screen is usable. A draw goes from the purchase popup to a server
 * request, through a timed animation to a result view, and back to idle. The shared scout state
 * guards this path, so a test has to bring it back to idle before the next draw. Sounds,
 * analytics, badges and reports are recorded in fixture members.
 */
#include "characters/scout/ScoutPopup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <type_traits>
#include <vector>

#include "app/master/GlobalMaster.h"
#include "assets/sound/SoundKeys.h"
#include "characters/scout/reward/ScoutViewServices.h"
#include "foundation/logging/ErrorReport.h"
#include "roles/NotificationBadges.h"
#include "shop/screens/ShopScreenServices.h"
#include "support/FakeGameServer.h"
#include "ui/popup/PopupFixture.h"

namespace tavor {
namespace scout_popup_test {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using Reply = test::FakeGameServer::Reply;
using PayType = ScoutPopup::PayType;

constexpr auto kTicket = proto::ITEM_CODE_GACHA_TICKET_NORMAL;

// An empty popup, needed only so that the tests can see the buddy screen become the active one.
class BuddyPopup : public PopupBase {};

// Builds an object with a RectTransform and sets its active flag last. Parts that the screen
// itself has to switch on are created inactive, so finding one active later proves that the screen
// did it.
engine::GameObject* Child(engine::GameObject& parent, const char* name, bool active = true) {
    engine::GameObject* go = engine::GameObject::Create(name, &parent.transform());
    go->AddComponent<engine::RectTransform>();
    go->SetActive(active);
    return go;
}
engine::Button* ButtonOf(engine::GameObject& parent, const char* name) {
    return Child(parent, name)->AddComponent<engine::Button>();
}
// Builds a price label with its two faces, the normal one on and the discount one off. The
// discount face holds both the original and the reduced price, so a sale of 80 instead of 100
// shows both numbers.
DiscountText* Price(engine::GameObject& parent, const char* name) {
    engine::GameObject* go = Child(parent, name);
    auto* text = go->AddComponent<DiscountText>();
    text->normalObj = Child(*go, "Normal");
    text->normalText = text->normalObj->AddComponent<engine::Text>();
    text->discountObj = Child(*go, "Discount", false);
    text->discountOriginText = Child(*text->discountObj, "Origin")->AddComponent<engine::Text>();
    text->discountText = Child(*text->discountObj, "Sale")->AddComponent<engine::Text>();
    return text;
}
// Sale tags start hidden; the price tests check that they appear with a sale and vanish at its
// end.
ReddotBalloon* Tag(engine::GameObject& parent, const char* name) {
    return Child(parent, name, false)->AddComponent<ReddotBalloon>();
}
// Gives each mascot the same three clips, so whichever of them the screen animates finds the clip
// it plays by name.
engine::Animation* Mascot(engine::GameObject& parent, const char* name) {
    auto* animation = Child(parent, name)->AddComponent<engine::Animation>();
    for (const char* clip : {"AN_Scout_Character_01", "AN_Scout_Character_02", "AN_Scout_Character_02_Idle"}) {
        animation->AddClip({clip, 1.0, false});
    }
    return animation;
}
// The machines share one controller recipe with the same argument, which keeps their timing equal.
// The tests then read the state they are in by name.
engine::Animator* Machine(engine::GameObject& parent, const char* name, bool active = true) {
    auto* animator = Child(parent, name, active)->AddComponent<engine::Animator>();
    animator->SetController(MakeScoutAnimatorController(1.0));
    return animator;
}

// Wires up the whole screen, including the result box and the costume ticket picker nested in it.
// It runs when the popup is registered through RegisterPopup's callback, so each newly opened
// screen gets a fresh set of parts.
void Lay(ScoutPopup& p) {
    engine::GameObject& go = p.gameObject();
    p.exitButton = ButtonOf(go, "Exit");
    // The order is fixed: index 0 is coins, 1 diamonds and 2 tickets, and the tests address the
    // buttons by these numbers.
    for (const char* name : {"Coin", "Dia", "Ticket"}) p.btnScout.push_back(ButtonOf(go, name));
    p.btnDoctorScout = ButtonOf(go, "Medal");
    p.textGoldValue = Price(go, "GoldValue");
    p.textGoldOffValue = Price(go, "GoldOffValue");
    p.textDiaValue = Price(go, "DiaValue");
    p.textTicketValue = Child(go, "TicketValue")->AddComponent<engine::Text>();
    p.textDoctorMedalValue = Price(go, "MedalValue");
    p.textDoctorMedalOffValue = Price(go, "MedalOffValue");
    p.textDoctorMedal.push_back(Child(go, "MedalBalance")->AddComponent<engine::Text>());
    p.reddotGold = Tag(go, "TagGold");
    p.reddotDia = Tag(go, "TagDia");
    p.reddotDoctorMedal = Tag(go, "TagMedal");
    p.btnScoutDetailInfo = ButtonOf(go, "Rates");
    p.goScoutCaution = Child(go, "Caution");
    p.goBottomButton = Child(go, "Bottom");
    p.touchBlocker = Child(go, "TouchBlocker", false);
    p.goDoorFrame = Child(go, "DoorFrame", false);
    p.goDoorDeco_1 = Child(go, "DoorDeco1", false);
    p.goDoorDeco_2 = Child(go, "DoorDeco2", false);
    p.goBanner = Child(go, "Banner", false);
    p.bannerImage = p.goBanner->AddComponent<engine::RawImage>();
    p.bannerText = Child(*p.goBanner.Get(), "Text")->AddComponent<engine::Text>();
    p.animatorMain = Machine(go, "Background");
    p.animatorScoutScreen = Machine(go, "Screen");
    p.animatorDoctorScoutScreen = Machine(go, "DoctorScreen");
    // Only the basis machine starts active and the doctor machine is off, which matches the
    // machine the screen begins with.
    p.defaultScout = Machine(go, "BasisMachine");
    p.doctorScout = Machine(go, "DoctorMachine", false);
    p.animationScoutMurbel = Mascot(go, "Mascot");
    p.animationActiveMurbel = Mascot(go, "MascotActive");
    p.animationDoctorScoutMurbel = Mascot(go, "DoctorMascot");
    p.animationDoctorActiveMurbel = Mascot(go, "DoctorMascotActive");
    // The box and both views inside it start hidden. Showing a result means switching on the box
    // and one view, which is why the tests look at the state in the hierarchy.
    engine::GameObject* box = Child(go, "ScoutResult", false);
    auto* result = box->AddComponent<ScoutResult>();
    engine::GameObject* character = Child(*box, "Character", false);
    result->scoutResultCharacter = character->AddComponent<ScoutResultCharacter>();
    result->scoutResultCharacter->btnOk = ButtonOf(*character, "OK");
    engine::GameObject* items = Child(*box, "Items", false);
    result->scoutResultItem = items->AddComponent<ScoutResultItem>();
    result->scoutResultItem->btnOk = ButtonOf(*items, "OK");
    // Two positions mean two icon slots: a draw with a single item fills the first, and the test
    // expects the second to exist but be inactive.
    for (const char* name : {"Pos1", "Pos2"}) result->scoutResultItem->trItemPos.push_back(&Child(*items, name)->transform());
    // The icon the slots are made from. It is inactive itself, so it does not show up next to the
    // icons made from it.
    engine::GameObject* icon = Child(*items, "Icon", false);
    icon->AddComponent<ScoutResultItem_GetItem>()->textItemCount = Child(*icon, "Count")->AddComponent<engine::Text>();
    result->scoutResultItem->iconTemplate = icon;
    p.scoutResult = result;
    engine::GameObject* picker = Child(go, "CostumeTicket", false);
    p.costumeTicket = picker->AddComponent<ScoutCostumeTicket>();
    p.costumeTicket->costumeList = Child(*picker, "List")->AddComponent<ScoutCostumeTicketList>();
    p.btnBack = ButtonOf(go, "Back");
    p.btnBuddy = ButtonOf(go, "Buddy");
    p.btnShiftDoctorScout = ButtonOf(go, "ToDoctor");
    p.btnShiftDefaultScout = ButtonOf(go, "ToBasis");
}

// Makes a game item row; the type is fixed because the tests only hand out items of that kind.
proto::ItemData Item(proto::ItemCode code, std::int32_t quantity) {
    proto::ItemData item;
    item.set_itemid(code);
    item.set_itemtype(proto::ITEM_TYPE_GAME_ITEM);
    item.set_quantity(quantity);
    return item;
}

// Used with plain brace lists, so the order of the fields matters: {1000, 0, 0, 2} is 1000 coins
// and two tickets.
struct Wallet {
    std::int32_t coins = 0;
    std::int32_t diamonds = 0;
    std::int32_t medals = 0;
    std::int32_t tickets = 0;
};

// Covers three of the four wallet fields. Tickets are not part of the property message and travel
// in the item map of a sync or in the remaining-ticket field of a draw answer.
proto::UserPropertyData Property(const Wallet& w) {
    proto::UserPropertyData p;
    p.set_coins(w.coins);
    p.set_diamonds(w.diamonds);
    p.set_doctormedal(w.medals);
    return p;
}

// Makes the price record of the machines. The one flag sets both "possible" fields, so passing
// false exhausts the basis and the doctor machine together. There is no ticket price here; a
// ticket draw costs 1.
proto::ScoutGroup Group(std::int32_t coin, std::int32_t dia, std::int32_t medal, bool possible = true) {
    proto::ScoutGroup g;
    g.set_paycountcoin(coin);
    g.set_paycountdia(dia);
    g.set_paycountdoctormedal(medal);
    g.set_ispossiblescout(possible);
    g.set_ispossiblescoutonlydoctor(possible);
    return g;
}

// The screen's services cannot be built without their sounds.
static_assert(!std::is_default_constructible_v<ScoutServices>);

// Keeps the recorders, the fake server and the player data as members, and gives the services
// functions that read them at each call. A test can therefore change a member, such as the
// price-down or the gate, while the screen is open.
class ScoutPopupTest : public test::PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        // The old sink is kept so that TearDown can put it back. Reports from here and from the
        // view services below land in one list in the same form, code first, so a test can count
        // them whichever way they came.
        previousSink = ErrorReport::SetSink([this](int code, std::string_view message, std::string_view) {
            reports.push_back(std::to_string(code) + " " + std::string(message));
        });
        ScoutViewServices views{.sounds = NoSounds(), .texts = NoTexts(), .items = NoItems()};
        views.myInfo = [this] { return &myInfo; };
        // Closing a result view reports idle through this hook, and the shared state is what
        // allows the next draw.
        views.scoutIdle = [this] { play.scoutState = ScoutState::Idle; };
        views.report = [this](std::int32_t code, const std::string& message) {
            reports.push_back(std::to_string(code) + " " + message);
        };
        views.showErrorBox = [this](std::int32_t code) { errorBoxes.push_back(code); };
        ScoutViewServices::Set(std::move(views));
        ShopScreenServices shop{
            .sounds = NoSounds(), .indicator = NoBusyIndicator(), .connection = connection, .player = player, .clock = NoClock(),
            .account = NoAccount(),
            .items = NoItems(), .texts = NoTexts(), .boxes = NoBoxes()};
        ShopScreenServices::Set(std::move(shop));
        ScoutServices s{.sounds = sounds,
                        .connection = connection,
                        .player = player,
                        .indicator = requestIndicator,
                        .analytics = recordedAnalytics,
                        .texts = texts,
                        .assets = loader,
                        .shops = shops,
                        .badges = badges};
        s.myInfo = [this] { return &myInfo; };
        s.playInfo = [this] { return &play; };
        // Builds the real request class on top of the fake server, so the tests check the messages
        // that actually go out and not calls to a recorder.
        s.makeRequests = [this](ScoutRequests::Services hooks) {
            return std::make_unique<ScoutRequests>(server, myInfo, play, boxes, std::move(hooks));
        };
        s.boxes = [this] { return &boxes; };
        // Ignores the range and hands out the queued numbers in order, or 0 once the queue is
        // empty. A test that cares about chance queues its own number before the draw.
        s.random = [this](std::int32_t, std::int32_t) {
            const std::int32_t next = draws.empty() ? 0 : draws.front();
            if (!draws.empty()) draws.pop_front();
            return next;
        };
        s.priceDown = [this] { return priceDown; };
        // Does not answer by itself. The callback is kept, so a test decides when the prices
        // arrive and can count how often they were asked for.
        s.requestDiscount = [this](std::function<void(const ScoutDiscount&)> onPrices) {
            discountAsks.push_back(std::move(onPrices));
        };
        // Writes reason, amount and balance as one string into the list that the recorded
        // analytics also use, which keeps the order between the two sources visible.
        s.trackScoutTicketEvent = [this](std::int32_t reason, std::int32_t amount, std::int32_t balance) {
            analytics.push_back("ticket " + std::to_string(reason) + " " + std::to_string(amount) + " " +
                                std::to_string(balance));
        };
        s.mainScene = [] { return SCENE_TYPE::LobbyScene; };
        s.refreshLobbyWorld = [this] { ++lobbyRefreshes; };
        s.setTutorialCondition = [this](std::int32_t c) { conditions.push_back(c); };
        s.openScoutInfo = [this](const std::vector<proto::ScoutPercentData>& rates, proto::ScoutType machine) {
            ratesShown.push_back({rates.size(), machine});
        };
        ScoutServices::Set(std::move(s));
        RegisterPopup<ScoutPopup>({}, [](ScoutPopup& p) { Lay(p); });
        // The screen's purchase popup. The scout fixture gives it only the labels and the detail
        // button; ok and exit are requested by name.
        RegisterPopup<PopupConfirmPurchase_Scout>({"ok", "exit"}, [](PopupConfirmPurchase_Scout& p) {
            p.textDesc = Child(p.gameObject(), "Desc")->AddComponent<engine::Text>();
            p.textTitle = Child(p.gameObject(), "Title")->AddComponent<engine::Text>();
            p.textPurchaseBtn = Child(p.gameObject(), "Buy")->AddComponent<engine::Text>();
            p.btnDetail = ButtonOf(p.gameObject(), "Detail");
        });
        RegisterPopup<BuddyPopup>({"exit"});
    }
    void TearDown() override {
        // The service sets go before the popup fixture is taken down, because their functions
        // reach into this object. The report sink is restored too, as it would otherwise keep
        // calling into a fixture that no longer exists.
        ScoutServices::Clear();
        ShopScreenServices::Clear();
        ScoutViewServices::Clear();
        ErrorReport::SetSink(previousSink);
        PopupFixture::TearDown();
    }

    // Opens the screen and answers its loading with `group` and `wallet`.
    ScoutPopup* OpenScreen(const proto::ScoutGroup& group, const Wallet& wallet) {
        (void)myInfo.SetItemData(TicketMap(wallet.tickets));
        // The ticket count was set to the same value that the sync below returns. With a
        // difference the screen would file a report, which the tests counting reports could not
        // use.
        stack->Open<ScoutPopup>();
        Frame();
        proto::ScoutDataRes data;
        *data.mutable_data() = group;
        // The wallet request goes out only after the scout data has been answered, so these two
        // answers cannot change places.
        EXPECT_TRUE(server.AnswerNextWith(Reply::Of(data)));
        proto::SyncPropertyRes sync;
        *sync.mutable_propertydata() = Property(wallet);
        *sync.mutable_owneditemmap() = TicketMap(wallet.tickets);
        EXPECT_TRUE(server.AnswerNextWith(Reply::Of(sync)));
        // Twelve frames of 0.1 s let the screen finish its appearing before a test touches it.
        Frame(12);
        return Active<ScoutPopup>();
    }
    static google::protobuf::Map<std::int32_t, proto::ItemData> TicketMap(std::int32_t tickets) {
        google::protobuf::Map<std::int32_t, proto::ItemData> items;
        // The map is keyed by item code, and the rare ticket gets a row with quantity 0, so a sync
        // states "none" openly instead of leaving the row out.
        items[kTicket] = Item(kTicket, tickets);
        items[proto::ITEM_CODE_GACHA_RARE_TICKET] = Item(proto::ITEM_CODE_GACHA_RARE_TICKET, 0);
        return items;
    }
    // An unset reference counts as not shown, so a missing button cannot crash the check.
    static bool Shown(const engine::Ref<engine::Button>& b) { return b && b->gameObject().activeSelf(); }
    static bool CharacterShown(const ScoutPopup& scout) {
        // Asks for the state in the hierarchy: the view's own flag may be on while the result box
        // around it is off.
        return scout.scoutResult->scoutResultCharacter->gameObject().activeInHierarchy();
    }
    static bool ItemsShown(const ScoutPopup& scout) {
        return scout.scoutResult->scoutResultItem->gameObject().activeInHierarchy();
    }
    // Closes the result view on screen with its OK button.
    void CloseResult(const ScoutPopup& scout) {
        // Falls back to the item view when no character is shown, so it should be called only
        // while one of the two is on screen. The cast gives both branches the common base type the
        // conditional needs.
        ScoutResultBase* view = CharacterShown(scout) ? static_cast<ScoutResultBase*>(scout.scoutResult->scoutResultCharacter)
                                                      : scout.scoutResult->scoutResultItem;
        Frame();
        ASSERT_TRUE(view->btnOk->Click());
        Frame();
    }
    // The doctors and assistants `codes` known to the player data, not owned.
    void Known(std::initializer_list<std::int32_t> codes) {
        for (const std::int32_t code : codes) {
            // Rank 0 makes the character known without owning it. A drawn code without such a row
            // cannot be shown and ends in report 5032, as the case with code 777 demonstrates.
            myInfo.SetCharacterProgress(static_cast<proto::CharacterCode>(code), 0, 0, proto::COSTUME_TYPE_NONE);
        }
    }
    template <class T>
    static bool ShownOf(const engine::Ref<T>& c) {
        return c && c->gameObject().activeSelf();
    }
    // Confirms a draw with `pay` and returns the ScoutReq that went out.
    std::optional<proto::ScoutReq> Confirm(ScoutPopup& scout, PayType pay) {
        // Goes through the screen's own entry point, so the balance check, the exhausted flag and
        // the service gate all apply. If one of them stops the draw, no popup is found and the
        // caller gets nothing back.
        scout.OpenPurchasePopup(pay);
        Frame();
        auto* confirm = Active<PopupConfirmPurchase_Scout>();
        if (!confirm || !confirm->okButton) return std::nullopt;
        confirm->okButton->Click();
        Frame();
        // Runs through the whole list and keeps the newest draw request, because other kinds of
        // requests may stand among them.
        for (const auto& sent : server.Requests()) {
            if (auto req = sent.As<proto::ScoutReq>()) lastReq = req;
        }
        return lastReq;
    }
    // Builds a draw answer with the wallet after the draw. The wallet is included in refusals too,
    // since the screen has to take it over in either case.
    proto::ScoutRes1_2 Answer(const Wallet& after, proto::ErrorCode error = proto::NONE) {
        proto::ScoutRes1_2 res;
        res.set_error(error);
        *res.mutable_propertydata() = Property(after);
        res.set_remaingachaticket(after.tickets);
        return res;
    }
    template <class T>
    std::size_t SentCount() const {
        std::size_t n = 0;
        // Compares the protobuf type name, so one helper can count any kind of message that went
        // out.
        for (const auto& sent : server.Sent()) n += sent.type == T::descriptor()->full_name() ? 1 : 0;
        return n;
    }

    ErrorReport::Sink previousSink;
    std::vector<std::string> reports;
    test::FakeGameServer server;
    // Without file or download, so prices and characters come from the answers and calls of each
    // test.
    GlobalMaster master{"/nonexistent/tavor-scout-popup-test", [] { return std::optional<std::string>(); }};
    GlobalMyInfo myInfo{master, GlobalMyInfo::Services{}};
    // Members are built in the order they are declared, so the server, master data and player
    // record stand before what is made from them. This one looks the record up at each call.
    StorePlayerData player{[this] { return &myInfo; }};
    GlobalPlayInfo play{server};
    RecordingSessionUi boxes;
    std::deque<std::int32_t> draws;
    std::optional<ScoutPriceDown> priceDown;
    std::vector<std::function<void(const ScoutDiscount&)>> discountAsks;
    RecordingConnection connection;
    // The scout-data chain's spinner.
    RecordingBusyIndicator requestIndicator;
    // The session logs in again after a drop.
    void Relogin() {
        // A pulse and not a state: the value goes back to false so that the next call is a change
        // from false to true again. The retry test needs two such pulses.
        connection.relogin.SetValue(true);
        connection.relogin.SetValue(false);
    }
    RecordingSounds sounds;
    std::vector<std::string> analytics;
    // Takes the list declared just above it, so the order of the two members must stay.
    RecordingAnalytics recordedAnalytics{analytics};
    RecordingTexts texts;
    RecordingAssets loader;
    // Only another name for the loader's own list, which is why the loader has to be declared
    // first.
    std::vector<std::string>& downloads = loader.downloads;
    std::vector<std::int32_t> conditions;
    std::vector<std::int32_t> errorBoxes;
    std::optional<proto::ScoutReq> lastReq;
    std::vector<std::pair<std::size_t, proto::ScoutType>> ratesShown;
    RecordingShopDoor shops;
    RecordingNotificationBadges badges;
    int lobbyRefreshes = 0;
};

// ---- Pay types and prices ----

TEST_F(ScoutPopupTest, EachRequestOfTheScoutDataChainShowsTheSmallSpinnerUntilItsAnswer) {
    (void)myInfo.SetItemData(TicketMap(0));
    stack->Open<ScoutPopup>();
    Frame();
    EXPECT_TRUE(requestIndicator.IsShown()) << "while the scout data is asked";
    proto::ScoutDataRes data;
    *data.mutable_data() = Group(100, 30, 5);
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(data)));
    // The spinner is shown again although it was hidden once: the first request has ended and the
    // second has begun. The counters tell this from a spinner that simply stayed up.
    EXPECT_TRUE(requestIndicator.IsShown()) << "while the wallet is synced";
    EXPECT_EQ(requestIndicator.hides, 1);
    proto::SyncPropertyRes sync;
    *sync.mutable_propertydata() = Property({1000, 0, 0, 0});
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(sync)));
    EXPECT_FALSE(requestIndicator.IsShown());
    EXPECT_EQ(requestIndicator.shows, (std::vector<INDICATOR_TYPE>{INDICATOR_TYPE::MINI, INDICATOR_TYPE::MINI}));
    EXPECT_EQ(requestIndicator.hides, 2);
}

TEST_F(ScoutPopupTest, EachPayTypeSendsItsItemTypeAndConfirmsItsIconAndPrices) {
    struct Case {
        PayType pay;
        proto::ItemType sent;
        proto::ItemCode icon;
        std::int32_t fixed;
    };
    // The ticket is the only pay type with an item code, as its item type covers all game items
    // and does not say which one is meant. Its price is a fixed 1 where the other three come from
    // the record.
    for (const Case& c : {Case{PayType::Coin, proto::ITEM_TYPE_COIN, proto::ITEM_CODE_NONE, 100},
                          Case{PayType::Dia, proto::ITEM_TYPE_DIAMOND, proto::ITEM_CODE_NONE, 30},
                          Case{PayType::Ticket, proto::ITEM_TYPE_GAME_ITEM, kTicket, 1},
                          Case{PayType::DoctorMedal, proto::ITEM_TYPE_DOCTOR_MEDAL, proto::ITEM_CODE_NONE, 5}}) {
        SCOPED_TRACE(static_cast<int>(c.pay));
        EXPECT_EQ(ScoutPopup::ItemTypeOf(c.pay), c.sent);
        EXPECT_EQ(ScoutPopup::IconCodeOf(c.pay), c.icon);
    }
    // Enough of everything, so that none of the four draws is stopped by a shortage.
    ScoutPopup* scout = OpenScreen(Group(100, 30, 5), {1000, 1000, 100, 2});
    ASSERT_NE(scout, nullptr);
    for (PayType pay : {PayType::Coin, PayType::Dia, PayType::Ticket, PayType::DoctorMedal}) {
        SCOPED_TRACE(static_cast<int>(pay));
        const auto req = Confirm(*scout, pay);
        ASSERT_TRUE(req);
        EXPECT_EQ(req->payitemtype(), ScoutPopup::ItemTypeOf(pay));
        // The server refuses (silently): back to Idle for the next case.
        ASSERT_TRUE(server.AnswerNextWith(Reply::Of(Answer({1000, 1000, 100, 2}, proto::NOT_ENOUGH_COIN))));
        // Without this step back to idle the next pay type would send nothing, since a draw under
        // way blocks another.
        EXPECT_EQ(play.scoutState, ScoutState::Idle);
    }
}

TEST_F(ScoutPopupTest, GetPayTakesTheListedReducedPriceElseTheRecords) {
    ScoutPopup* scout = OpenScreen(Group(100, 30, 5), {});
    ASSERT_NE(scout, nullptr);
    EXPECT_EQ(scout->GetPay(PayType::Coin), 100);
    EXPECT_EQ(scout->GetPay(PayType::Dia), 30);
    EXPECT_EQ(scout->GetPay(PayType::Ticket), 1);
    EXPECT_EQ(scout->GetPay(PayType::DoctorMedal), 5);

    // A running sale, with 60 s to its end and its start 10 s ago. The prices are not part of it
    // and are asked for separately.
    priceDown = ScoutPriceDown{true, 60, -10};
    scout->OnCheckEvent();
    ASSERT_EQ(discountAsks.size(), 1u);
    proto::EventScoutDiscountInfoRes1_3_5 reply;
    *reply.mutable_scoutbasedata() = Group(100, 30, 5);
    // Five prices are listed and three are kept: hearts are no way to pay here, and a ticket draw
    // costs 1 even though the list says 2.
    for (auto [type, count] : std::vector<std::pair<proto::ItemType, int>>{
             {proto::ITEM_TYPE_COIN, 80}, {proto::ITEM_TYPE_HEART, 1}, {proto::ITEM_TYPE_DIAMOND, 20},
             {proto::ITEM_TYPE_GAME_ITEM, 2}, {proto::ITEM_TYPE_DOCTOR_MEDAL, 3}}) {
        auto* info = reply.add_discountinfo();
        info->set_paymenttype(type);
        info->set_paymentcount(count);
    }
    discountAsks[0](ReadScoutDiscount(reply));
    EXPECT_EQ(scout->GetPay(PayType::Coin), 80);
    EXPECT_EQ(scout->GetPay(PayType::Dia), 20);
    EXPECT_EQ(scout->GetPay(PayType::Ticket), 1) << "a ticket draw is never reduced";
    EXPECT_EQ(scout->GetPay(PayType::DoctorMedal), 3);
    EXPECT_EQ(scout->DiscountInfos().size(), 3u);
    EXPECT_EQ(scout->reddotGold->tag(), ReddotBase::TAG_TYPE::Sale);
    EXPECT_EQ(scout->textGoldValue->discountText->text, "80");
    // During a sale the label shows both prices, the record's 100 as the original and the listed
    // 80 as the reduced one.
    EXPECT_EQ(scout->textGoldValue->discountOriginText->text, "100");
}

TEST_F(ScoutPopupTest, WithoutARecordEveryPriceIsZeroAndNothingOpens) {
    stack->Open<ScoutPopup>();
    Frame();
    // The load fails and the error box has to be closed before the screen counts as initialised,
    // so the frames come after the close.
    ASSERT_TRUE(server.AnswerNextWith(Reply::None()));
    ASSERT_TRUE(boxes.CloseFirst());
    Frame(12);
    ScoutPopup* scout = Active<ScoutPopup>();
    ASSERT_NE(scout, nullptr);
    EXPECT_TRUE(scout->IsInitialised()) << "a failed load counts as finished once its box closed";
    for (PayType pay : {PayType::Coin, PayType::Dia, PayType::Ticket, PayType::DoctorMedal}) {
        // Zero for tickets as well: their fixed price of 1 applies only once a record has been
        // loaded. A price of zero must not be taken for a free draw, hence the check that no
        // purchase popup opens.
        EXPECT_EQ(scout->GetPay(pay), 0);
    }
    scout->OpenPurchasePopup(PayType::Coin);
    Frame();
    EXPECT_EQ(Active<PopupConfirmPurchase_Scout>(), nullptr);
}

TEST_F(ScoutPopupTest, ButtonsFollowTheBalances) {
    struct Case {
        const char* name;
        Wallet wallet;
        bool coin, dia, ticket, medal, coinOff, medalOff;
    };
    // A balance equal to the price is enough: 100 coins and 5 medals pass, 99 and 4 do not and
    // bring up the "off" labels instead. Diamonds behave differently. Their button shows with a
    // balance of 0, because a shortage is explained by a notice after the press, and it gives way
    // only when a ticket is held.
    for (const Case& c : {
             Case{"coins equal to the price", {100, 0, 5, 0}, true, true, false, true, false, false},
             Case{"coins and medals short", {99, 0, 4, 0}, false, true, false, false, true, true},
             Case{"a ticket takes the diamond button's place", {0, 0, 0, 1}, false, false, true, false, true, true},
         }) {
        SCOPED_TRACE(c.name);
        ScoutPopup* scout = OpenScreen(Group(100, 30, 5), c.wallet);
        ASSERT_NE(scout, nullptr);
        EXPECT_EQ(Shown(scout->btnScout[0]), c.coin);
        EXPECT_EQ(Shown(scout->btnScout[1]), c.dia);
        EXPECT_EQ(Shown(scout->btnScout[2]), c.ticket);
        EXPECT_EQ(Shown(scout->btnDoctorScout), c.medal);
        EXPECT_EQ(ShownOf(scout->textGoldOffValue), c.coinOff);
        EXPECT_EQ(ShownOf(scout->textDoctorMedalOffValue), c.medalOff);
        EXPECT_EQ(scout->textTicketValue->text, std::to_string(c.wallet.tickets));
        // Closed at the end of each round, because OpenScreen opens a new screen and its two
        // answers belong to that one.
        stack->ForceClose<ScoutPopup>();
        Frame(2);
    }
}

TEST_F(ScoutPopupTest, CoinButtonFollowsTheCoinBalance) {
    ScoutPopup* scout = OpenScreen(Group(100, 30, 5), {50, 0, 0, 0});
    ASSERT_NE(scout, nullptr);
    EXPECT_FALSE(Shown(scout->btnScout[0]));
    // No frame runs between the change and the checks: the button listens to the balance and
    // reacts within the call.
    myInfo.coins.SetValue(100);
    EXPECT_TRUE(Shown(scout->btnScout[0]));
    EXPECT_FALSE(ShownOf(scout->textGoldOffValue));
}

// Its close asks for the mission, mailbox and scout badges, one request each.
TEST_F(ScoutPopupTest, TheCloseRefreshesTheBadgesItMayHaveChanged) {
    ASSERT_NE(OpenScreen(Group(100, 30, 5), {50, 0, 0, 0}), nullptr);
    // Nothing may be refreshed by opening alone, so the three entries below can only come from the
    // close.
    EXPECT_TRUE(badges.refreshes.empty());
    stack->ForceClose<ScoutPopup>();
    Frame(2);
    EXPECT_EQ(badges.refreshes, (std::vector<std::vector<proto::NotificationType>>{
                                    {proto::NOTIFICATION_TYPE_MISSION},
                                    {proto::NOTIFICATION_TYPE_MAILBOX},
                                    {proto::NOTIFICATION_TYPE_SCOUT}}));
    EXPECT_EQ(badges.allRefreshes, 0);
}

TEST_F(ScoutPopupTest, DiamondShortageShowsTheNoticeWhoseOkOpensTheDiamondShop) {
    // One diamond short of the price of 30, the tightest case that must be refused.
    ScoutPopup* scout = OpenScreen(Group(100, 30, 5), {0, 29, 0, 0});
    ASSERT_NE(scout, nullptr);
    scout->OpenPurchasePopup(PayType::Dia);
    Frame();
    EXPECT_EQ(Active<PopupConfirmPurchase_Scout>(), nullptr);
    ASSERT_EQ(boxes.OpenBoxes().size(), 1u);
    EXPECT_EQ(boxes.OpenBoxes()[0]->message.messageLabel, "NotEnoughDiamonds");
    EXPECT_EQ(boxes.OpenBoxes()[0]->message.messageFile, MS_FILE_TYPE::Base_Error);
    ASSERT_FALSE(sounds.played.empty());
    EXPECT_EQ(sounds.played.back(), (RecordingSounds::Played{SoundKeyText(SOUND_COMMON::SFX_Button_Pay_Fail01),
                                                             SOUND_DATA_TYPE::Effect, SOUND_PLAY_TYPE::Once}));
    // Closes the notice with yes, which leads to the diamond shop. No draw request has been sent
    // by this point.
    ASSERT_TRUE(boxes.CloseFirst(true));
    EXPECT_EQ(shops.Pages(), std::vector<std::string>{"popup 1"});
    EXPECT_EQ(SentCount<proto::ScoutReq>(), 0u);

    // Diamonds exactly the price: the confirmation opens.
    myInfo.diamonds.SetValue(30);
    scout->OpenPurchasePopup(PayType::Dia);
    Frame();
    auto* confirm = Active<PopupConfirmPurchase_Scout>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->ScoutType(), proto::SCOUT_TYPE_BASIS);
}

TEST_F(ScoutPopupTest, AnExhaustedMachineShowsItsNoticeAndSendsNothing) {
    // The wallet is ample, so only the flag that the machine has nothing left to give can stop
    // these draws.
    ScoutPopup* scout = OpenScreen(Group(100, 30, 5, false), {1000, 1000, 100, 0});
    ASSERT_NE(scout, nullptr);
    scout->OpenPurchasePopup(PayType::DoctorMedal);
    scout->OpenPurchasePopup(PayType::Coin);
    Frame();
    ASSERT_EQ(boxes.OpenBoxes().size(), 2u);
    // The boxes stand in the order of the two calls, and each machine has a notice of its own:
    // first the doctor machine's, then the basis machine's.
    EXPECT_EQ(boxes.OpenBoxes()[0]->message.messageLabel, "Doctor_Ticket_Max");
    EXPECT_EQ(boxes.OpenBoxes()[1]->message.messageLabel, "Scout_Notice_AllUpgrade");
    EXPECT_EQ(Active<PopupConfirmPurchase_Scout>(), nullptr);
}

TEST_F(ScoutPopupTest, ATicketCountChangedByTheSyncIsReported) {
    (void)myInfo.SetItemData(TicketMap(2));
    // Done by hand and not with OpenScreen, which uses the same ticket count before and after the
    // sync. Here the player record says 2 and the sync brings 3.
    stack->Open<ScoutPopup>();
    Frame();
    proto::ScoutDataRes data;
    *data.mutable_data() = Group(100, 30, 5);
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(data)));
    proto::SyncPropertyRes sync;
    *sync.mutable_propertydata() = Property({});
    *sync.mutable_owneditemmap() = TicketMap(3);
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(sync)));
    Frame(12);
    EXPECT_THAT(reports, ElementsAre("3027 Invalid Ticket Count(2 -> 3)"));
    ASSERT_NE(Active<ScoutPopup>(), nullptr);
    // The report does not stop the screen: it opens as usual and takes the server's count.
    EXPECT_EQ(Active<ScoutPopup>()->ScoutTicketCount(), 3);
}

// ---- Price-down timers ----

TEST_F(ScoutPopupTest, APriceDownBeforeItsStartWakesTheScreenAtTheStartAndReloadsAtTheEnd) {
    ScoutPopup* scout = OpenScreen(Group(100, 30, 5), {});
    ASSERT_NE(scout, nullptr);
    // The sale is not running yet and starts in 1.0 s. Checking now must not ask for prices; it
    // leaves a timer that looks again at the start.
    priceDown = ScoutPriceDown{false, 10, 1.0};
    scout->OnCheckEvent();
    EXPECT_TRUE(discountAsks.empty());
    EXPECT_TRUE(scout->HasPriceTimer());
    // Swapped while the timer waits, so that the wake-up finds the sale running with 0.5 s left.
    // Eleven frames are 1.1 s, just past the start.
    priceDown = ScoutPriceDown{true, 0.5, 0};
    Frame(11);
    ASSERT_EQ(discountAsks.size(), 1u) << "asked at the start";
    proto::EventScoutDiscountInfoRes1_3_5 reply;
    *reply.mutable_scoutbasedata() = Group(100, 30, 5);
    auto* info = reply.add_discountinfo();
    info->set_paymenttype(proto::ITEM_TYPE_COIN);
    info->set_paymentcount(70);
    discountAsks[0](ReadScoutDiscount(reply));
    EXPECT_EQ(scout->GetPay(PayType::Coin), 70);
    // Counted before the end of the sale, as opening the screen has already sent a request of this
    // type.
    const std::size_t before = SentCount<proto::ScoutDataReq>();
    // 0.6 s, one frame beyond the sale's remaining 0.5 s. Its end drops the reduced prices, hides
    // the tag and loads the record again.
    Frame(6);
    EXPECT_TRUE(scout->DiscountInfos().empty()) << "the end clears the sale";
    EXPECT_FALSE(scout->reddotGold->gameObject().activeSelf());
    EXPECT_EQ(SentCount<proto::ScoutDataReq>(), before + 1) << "the record is loaded afresh";
}

// ---- The draw ----

TEST_F(ScoutPopupTest, ASuccessfulDrawRunsTheGateOpeningMascotAndResultInOrder) {
    ScoutPopup* scout = OpenScreen(Group(100, 30, 5), {1000, 0, 0, 0});
    ASSERT_NE(scout, nullptr);
    ASSERT_TRUE(Confirm(*scout, PayType::Coin));
    // Already set while the answer is pending. Until the result shows, the blocker is up and the
    // buttons do not respond.
    EXPECT_EQ(play.scoutState, ScoutState::Scout_Wait);
    EXPECT_TRUE(scout->touchBlocker->activeSelf());
    EXPECT_FALSE(scout->btnScout[0]->interactable);
    EXPECT_EQ(scout->animatorScoutScreen->currentStateName(), "AN_Scout_Screen_Active");

    // Needed before the answer arrives, since a result can only be shown for a character that the
    // player data knows.
    Known({1001});
    proto::ScoutRes1_2 res = Answer({900, 0, 0, 0});
    res.mutable_upgradecharacter()->set_charactercode(static_cast<proto::CharacterCode>(1001));
    res.mutable_upgradecharacter()->set_rank(1);
    *res.mutable_scoutgroup() = Group(120, 30, 5);
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(res)));
    EXPECT_EQ(play.scoutState, ScoutState::Scout);
    EXPECT_EQ(scout->GetPay(PayType::Coin), 120) << "the answer's record";

    // Frames of 0.1 s; each check leaves a frame either side of its instant.
    Frame(14);
    EXPECT_EQ(scout->animatorScoutScreen->currentStateName(), "AN_Scout_Screen_Active") << "the gate holds 1.5 s";
    Frame(4);
    EXPECT_EQ(scout->animatorScoutScreen->currentStateName(), "AN_Scout_Screen_Open");
    EXPECT_EQ(scout->defaultScout->currentStateName(), "AN_Scout_Open");
    Frame(8);
    EXPECT_FALSE(scout->animationScoutMurbel->IsPlaying("AN_Scout_Character_01")) << "1.2 s after the opening";
    Frame(5);
    EXPECT_TRUE(scout->animationScoutMurbel->IsPlaying("AN_Scout_Character_01"));
    Frame(13);
    EXPECT_FALSE(scout->scoutResult->gameObject().activeSelf()) << "the result waits 1.8 s after the mascot";
    Frame(6);
    ASSERT_TRUE(CharacterShown(*scout));
    EXPECT_FALSE(ItemsShown(*scout));
    EXPECT_EQ(scout->scoutResult->CharacterData().characterCode, 1001);
    // The state moves on to Result, and the screen is released again as soon as the result shows,
    // not when it is closed.
    EXPECT_EQ(play.scoutState, ScoutState::Result);
    EXPECT_FALSE(scout->touchBlocker->activeSelf());
    EXPECT_TRUE(scout->btnScout[0]->interactable);
    EXPECT_FALSE(scout->goDoorFrame->activeSelf()) << "an assistant never gets the door";

    // Moves the machine away from idle, so that the idle state checked after the close must come
    // from the close itself.
    scout->defaultScout->Play("AN_Scout_Appear");
    CloseResult(*scout);
    EXPECT_FALSE(CharacterShown(*scout));
    EXPECT_EQ(play.scoutState, ScoutState::Idle);
    EXPECT_EQ(scout->defaultScout->currentStateName(), "AN_Scout_Idle") << "a closed character result";
    EXPECT_EQ(SentCount<proto::ScoutReq>(), 1u);
}

TEST_F(ScoutPopupTest, FailedAnswersApplyTheirWalletFirstThenReset) {
    struct Case {
        proto::ErrorCode error;
        const char* message;  // empty: no box
    };
    for (const Case& c : {Case{proto::OWNED_ALL_CHARACTERS_ARE_MAX_LEVEL, "All_Upgrade"},
                          Case{proto::NOT_ENOUGH_COIN, ""}}) {
        SCOPED_TRACE(c.error);
        ScoutPopup* scout = OpenScreen(Group(100, 30, 5), {1000, 0, 0, 0});
        ASSERT_NE(scout, nullptr);
        // Drops boxes left from the previous round, so the counts below belong to this answer
        // alone.
        boxes.boxes.clear();
        ASSERT_TRUE(Confirm(*scout, PayType::Coin));
        // The refusal brings a new wallet of 40 coins and a new price of 150. Both must be taken
        // over although the draw failed, and the coin button then disappears because 40 is less
        // than 150.
        proto::ScoutRes1_2 res = Answer({40, 0, 0, 0}, c.error);
        *res.mutable_scoutgroup() = Group(150, 30, 5);
        ASSERT_TRUE(server.AnswerNextWith(Reply::Of(res)));
        EXPECT_EQ(myInfo.coins.Value(), 40);
        EXPECT_EQ(scout->GetPay(PayType::Coin), 150);
        EXPECT_FALSE(Shown(scout->btnScout[0])) << "the answer's wallet is short now";
        EXPECT_EQ(play.scoutState, ScoutState::Idle);
        EXPECT_FALSE(scout->touchBlocker->activeSelf());
        EXPECT_TRUE(scout->btnScout[0]->interactable);
        if (*c.message) {
            ASSERT_EQ(boxes.OpenBoxes().size(), 1u);
            EXPECT_EQ(boxes.OpenBoxes()[0]->message.messageLabel, c.message);
        } else {
            EXPECT_THAT(boxes.OpenBoxes(), IsEmpty());
        }
        Frame(40);
        EXPECT_FALSE(scout->scoutResult->gameObject().activeSelf());
        stack->ForceClose<ScoutPopup>();
        Frame(2);
    }
}

TEST_F(ScoutPopupTest, AConfirmationSendsOneDrawAndALostAnswerIsAskedAgainOnce) {
    ScoutPopup* scout = OpenScreen(Group(100, 30, 5), {1000, 0, 0, 0});
    ASSERT_NE(scout, nullptr);
    ASSERT_TRUE(Confirm(*scout, PayType::Coin));
    // A second press during the wait. Dropping it is what keeps one confirmation from being paid
    // for twice.
    scout->ClickScoutButton(proto::ITEM_TYPE_COIN);
    EXPECT_EQ(SentCount<proto::ScoutReq>(), 1u) << "a draw under way sends nothing more";

    // The connection came back without an answer, so the screen asks for the result of the draw
    // and does not send the draw itself again. It does this once; after another drop it gives up
    // and goes back to idle.
    Relogin();
    EXPECT_EQ(SentCount<proto::ScoutReqResult>(), 1u);
    EXPECT_EQ(play.scoutState, ScoutState::Scout_Wait);
    Relogin();
    EXPECT_EQ(SentCount<proto::ScoutReqResult>(), 1u);
    EXPECT_EQ(play.scoutState, ScoutState::Idle) << "a second relogin resets";
    EXPECT_FALSE(scout->touchBlocker->activeSelf());
    EXPECT_EQ(SentCount<proto::ScoutReq>(), 1u);
}

TEST_F(ScoutPopupTest, AClosedServiceGateOpensNoConfirmation) {
    ScoutPopup* scout = OpenScreen(Group(100, 30, 5), {1000, 0, 0, 0});
    ASSERT_NE(scout, nullptr);
    connection.serviceOpen = false;
    scout->OpenPurchasePopup(PayType::Coin);
    Frame();
    EXPECT_EQ(Active<PopupConfirmPurchase_Scout>(), nullptr);
    // The gate was asked once and refused, so the popup's absence is due to the gate and not to
    // the balance.
    EXPECT_EQ(connection.gatePasses, 1);

    connection.serviceOpen = true;
    EXPECT_TRUE(Confirm(*scout, PayType::Coin).has_value()) << "open again, the draw goes out";
}

TEST_F(ScoutPopupTest, OnlyTheFirstOfTheDrawAndItsRetryAnswersIsPlayed) {
    ScoutPopup* scout = OpenScreen(Group(100, 30, 5), {1000, 0, 0, 0});
    ASSERT_NE(scout, nullptr);
    ASSERT_TRUE(Confirm(*scout, PayType::Coin));
    // Now two requests wait for an answer, the draw and the question about its result, and the
    // server answers both.
    Relogin();
    // The two answers differ in coins and quantity, so the screen shows which one it used: 900
    // coins and "X1" belong to the first, 800 and "X2" to the second.
    proto::ScoutRes1_2 first = Answer({900, 0, 0, 0});
    first.add_iteminfo()->CopyFrom(Item(kTicket, 1));
    proto::ScoutRes1_2 second = Answer({800, 0, 0, 0});
    second.add_iteminfo()->CopyFrom(Item(kTicket, 2));
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(first)));
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(second)));
    // Long enough for the full 4.5 s between answer and result.
    Frame(50);
    ASSERT_TRUE(ItemsShown(*scout));
    EXPECT_FALSE(scout->goDoorFrame->activeSelf()) << "no character, no door";
    const auto& icons = scout->scoutResult->scoutResultItem->Icons();
    // One icon for each of the two positions in the layout; the unused one is switched off and not
    // removed.
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_EQ(icons[0]->textItemCount->text, "X1");
    EXPECT_FALSE(icons[1]->gameObject().activeSelf());
    EXPECT_EQ(myInfo.coins.Value(), 900);
}

TEST_F(ScoutPopupTest, ADrawnCostumeTicketOpensThePickerBesideTheItems) {
    for (const bool ticket : {false, true}) {
        SCOPED_TRACE(ticket ? "a costume ticket" : "no costume ticket");
        ScoutPopup* scout = OpenScreen(Group(100, 30, 5), {1000, 0, 0, 0});
        ASSERT_NE(scout, nullptr);
        // The picker is put into a known state, so its flag after the draw depends on the drawn
        // items alone.
        scout->costumeTicket->gameObject().SetActive(false);
        // A doctor without a costume, whom the picker offers.
        myInfo.SetCharacterProgress(proto::CHARACTER_CODE_DR_01, 1, 0, proto::COSTUME_TYPE_NONE);
        ASSERT_TRUE(Confirm(*scout, PayType::Coin));
        proto::ScoutRes1_2 res = Answer({900, 0, 0, 0});
        // Both rounds carry this item, so the item view opens in either. Only the rare ticket
        // beside it makes the picker appear.
        res.add_iteminfo()->CopyFrom(Item(proto::ITEM_CODE_TIMEPLUS, 1));
        if (ticket) res.add_iteminfo()->CopyFrom(Item(proto::ITEM_CODE_GACHA_RARE_TICKET, 1));
        ASSERT_TRUE(server.AnswerNextWith(Reply::Of(res)));
        Frame(45);
        ASSERT_TRUE(ItemsShown(*scout));
        EXPECT_EQ(scout->costumeTicket->gameObject().activeSelf(), ticket);
        // The picker stays when the items close.
        CloseResult(*scout);
        EXPECT_EQ(play.scoutState, ScoutState::Idle);
        EXPECT_EQ(scout->costumeTicket->gameObject().activeSelf(), ticket);
        stack->ForceClose<ScoutPopup>();
        Frame(2);
    }
}

TEST_F(ScoutPopupTest, TheSpendIsReportedByPayType) {
    struct Case {
        const char* name;
        PayType pay;
        Wallet before, after;
        std::vector<std::string> expected;
    };
    // The amounts come from comparing the wallets: 1000 to 900 coins reports 100 spent and 900
    // left. A draw not paid with a ticket is booked as one ticket gained and one used, so 2
    // tickets go to 3 and back to 2. Paying by ticket books only the use, 3 to 2. Equal wallets
    // report nothing, not even a flush.
    for (const Case& c : std::vector<Case>{
             {"coins", PayType::Coin, {1000, 0, 0, 2}, {900, 0, 0, 2},
              {"property 1 25 100 900", "ticket 1 1 3", "ticket 13 1 2", "flush"}},
             {"diamonds", PayType::Dia, {0, 50, 0, 0}, {0, 20, 0, 0},
              {"diamonds 25", "ticket 0 1 1", "ticket 13 1 0", "flush"}},
             {"medals", PayType::DoctorMedal, {0, 0, 10, 0}, {0, 0, 5, 0},
              {"property 4 25 5 5", "ticket 1 1 1", "ticket 13 1 0", "flush"}},
             {"a ticket", PayType::Ticket, {0, 0, 0, 3}, {0, 0, 0, 2}, {"ticket 13 1 2", "flush"}},
             {"nothing spent", PayType::Coin, {1000, 0, 0, 0}, {1000, 0, 0, 0}, {}},
         }) {
        SCOPED_TRACE(c.name);
        analytics.clear();
        ScoutPopup* scout = OpenScreen(Group(100, 30, 5), c.before);
        ASSERT_NE(scout, nullptr);
        ASSERT_TRUE(Confirm(*scout, c.pay));
        // Even a refused draw is reported if the wallet moved: the difference decides and not the
        // error code. The refusal also saves waiting for the animation.
        ASSERT_TRUE(server.AnswerNextWith(Reply::Of(Answer(c.after, proto::NOT_ENOUGH_COIN))));
        EXPECT_EQ(analytics, c.expected);
        stack->ForceClose<ScoutPopup>();
        Frame(2);
    }
}

TEST_F(ScoutPopupTest, TheDoorFollowsTheSeededDrawForDoctorsOnly) {
    ScoutPopup* scout = OpenScreen(Group(100, 30, 5), {100000, 0, 0, 0});
    ASSERT_NE(scout, nullptr);
    // All codes that may be drawn are known beforehand; an unknown one would end in an error and
    // not in a result.
    for (std::int32_t code = 1; code <= 35; ++code) Known({code});
    int doors = 0;
    constexpr int kDraws = 20;
    for (int i = 0; i < kDraws; ++i) {
        SCOPED_TRACE(i);
        // A different number for each round, 7919, 15838 and so on, so the seeds and with them the
        // outcomes vary while the test stays repeatable.
        const std::int32_t draw = 7919 * (i + 1);
        draws.push_back(draw);
        ASSERT_TRUE(Confirm(*scout, PayType::Coin));
        // Read just before the answer without a frame in between, because the screen mixes the
        // current time into its seed when the answer arrives.
        const double now = engine().time().time();
        proto::ScoutRes1_2 res = Answer({100000, 0, 0, 0});
        res.mutable_upgradecharacter()->set_charactercode(static_cast<proto::CharacterCode>(1 + i % 35));
        res.mutable_upgradecharacter()->set_rank(1);
        // Every other answer also carries items, which show instead.
        const bool items = i % 2 == 1;
        if (items) res.add_iteminfo()->CopyFrom(Item(proto::ITEM_CODE_TIMEPLUS, 1));
        ASSERT_TRUE(server.AnswerNextWith(Reply::Of(res)));
        PuxRand expected;
        // The same seed as the screen's: time plus drawn number, cut to a whole number. At 12.3 s
        // with 7919 that is 7931. The cast has to come after the sum for the two generators to
        // agree.
        expected.Seed(static_cast<std::int32_t>(now + draw));
        const bool door = expected.Range(0, 100) < 90;
        // The door is settled as soon as the answer is in, before the animation runs, and the
        // frame and its decoration go together.
        EXPECT_EQ(scout->goDoorFrame->activeSelf(), door);
        EXPECT_EQ(scout->goDoorDeco_1->activeSelf(), door);
        doors += door ? 1 : 0;
        // 45 frames of 0.1 s cover the 1.5, 1.2 and 1.8 s stages. The result must then be closed,
        // or the next draw would not start.
        Frame(45);
        ASSERT_TRUE(items ? ItemsShown(*scout) : CharacterShown(*scout));
        CloseResult(*scout);
    }
    // A loose bound of more than 10 out of 20, which only guards against doors hardly appearing;
    // the exact outcome is checked in each round.
    EXPECT_GT(doors, kDraws / 2) << "about nine in ten";
}

TEST_F(ScoutPopupTest, AResultThatCannotBeShownLeavesTheScreenUsable) {
    struct Case {
        const char* name;
        std::optional<std::int32_t> character;  // none: neither items nor a character
        std::int32_t report;
        std::optional<std::int32_t> errorBox;
    };
    // Both answers claim success but cannot be shown. An unknown character is reported and
    // explained in a box, while an answer with neither character nor items is only reported.
    for (const Case& c : {Case{"a code the player data lacks", 777, 5032, 5032},
                          Case{"empty success", std::nullopt, 5035, std::nullopt}}) {
        SCOPED_TRACE(c.name);
        reports.clear();
        errorBoxes.clear();
        ScoutPopup* scout = OpenScreen(Group(100, 30, 5), {1000, 0, 0, 0});
        ASSERT_NE(scout, nullptr);
        ASSERT_TRUE(Confirm(*scout, PayType::Coin));
        proto::ScoutRes1_2 res = Answer({900, 0, 0, 0});
        if (c.character) {
            res.mutable_upgradecharacter()->set_charactercode(static_cast<proto::CharacterCode>(*c.character));
        }
        ASSERT_TRUE(server.AnswerNextWith(Reply::Of(res)));
        Frame(45);
        EXPECT_FALSE(CharacterShown(*scout));
        EXPECT_EQ(play.scoutState, ScoutState::Idle);
        ASSERT_EQ(reports.size(), 1u);
        // Tests for a prefix: rfind with position 0 can match only at the start. The space after
        // the number keeps a longer code from matching.
        EXPECT_EQ(reports[0].rfind(std::to_string(c.report) + " ", 0), 0u) << reports[0];
        EXPECT_EQ(errorBoxes, c.errorBox ? std::vector<std::int32_t>{*c.errorBox} : std::vector<std::int32_t>{});
        EXPECT_FALSE(scout->touchBlocker->activeSelf());
        EXPECT_TRUE(scout->btnScout[0]->interactable);
        // The real aim of the test: after the failure the screen is idle again, so the back button
        // works and the player is not stuck.
        scout->btnBack->Click();
        Frame(2);
        EXPECT_EQ(Active<ScoutPopup>(), nullptr) << "the screen can be left";
    }
}

// ---- Showing, switching, banner, leaving ----

TEST_F(ScoutPopupTest, TheBannerShowsOnlyATlsPicture) {
    ScoutPopup* scout = OpenScreen(Group(100, 30, 5), {});
    ASSERT_NE(scout, nullptr);
    ASSERT_FALSE(server.OneWay().empty());
    // Opening the screen asks for a banner in a one-way message; the server's reply comes as a
    // push and not as an answer to a request.
    const auto ask = server.OneWay().back().As<proto::ScoutBannerSigC>();
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->scouttype(), proto::SCOUT_TYPE_BASIS);
    proto::ScoutBannerSigS sig;
    sig.set_bannerurl("http://cdn.example/banner.png");
    sig.set_message("Banner_1");
    server.Push(sig);
    // An address without TLS is dropped before any download starts, so the banner stays hidden and
    // the download list empty.
    EXPECT_FALSE(scout->goBanner->activeSelf());
    EXPECT_TRUE(downloads.empty()) << "a plain address is not fetched";
    sig.set_bannerurl("https://cdn.example/banner.png");
    server.Push(sig);
    EXPECT_FALSE(scout->goBanner->activeSelf()) << "shown once its picture came";
    // The picture's arrival is what shows the banner. The text alone is not enough, even though it
    // came with the push.
    ASSERT_TRUE(loader.AnswerDownload(0, engine::Texture::Create("banner", 4, 4)));
    EXPECT_TRUE(scout->goBanner->activeSelf());
    EXPECT_EQ(scout->bannerText->text, "Scene_Scout.Banner_1");
    EXPECT_THAT(downloads, ElementsAre("https://cdn.example/banner.png"));
    // A push with an error takes down a banner that is already showing, although its address is
    // still a valid one.
    sig.set_error(proto::NETWORK_ERROR);
    server.Push(sig);
    EXPECT_FALSE(scout->goBanner->activeSelf());
}

TEST_F(ScoutPopupTest, SwitchingMachinesEndsOnTheTargetAndAsksForItsBanner) {
    ScoutPopup* scout = OpenScreen(Group(100, 30, 5), {});
    ASSERT_NE(scout, nullptr);
    // The second press meets a screen already on the doctor machine. It must stay there and not
    // toggle back to the basis machine.
    for (int twice = 0; twice < 2; ++twice) {
        scout->btnShiftDoctorScout->Click();
        Frame(12);
        EXPECT_EQ(scout->CurrentScoutType(), proto::SCOUT_TYPE_DOCTOR);
        EXPECT_FALSE(scout->defaultScout->gameObject().activeSelf());
        EXPECT_EQ(scout->animatorMain->currentStateName(), "AN_Scout_BG_Idle");
    }
    // The last one-way message, as opening the screen has already asked for the basis machine's
    // banner.
    const auto ask = server.OneWay().back().As<proto::ScoutBannerSigC>();
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->scouttype(), proto::SCOUT_TYPE_DOCTOR);
    scout->btnShiftDefaultScout->Click();
    Frame(12);
    EXPECT_EQ(scout->CurrentScoutType(), proto::SCOUT_TYPE_BASIS);
    EXPECT_FALSE(scout->doctorScout->gameObject().activeSelf());
}

TEST_F(ScoutPopupTest, BackLeavesOnlyWhenIdleAndRestoresTheLobby) {
    ScoutPopup* scout = OpenScreen(Group(100, 30, 5), {1000, 0, 0, 0});
    ASSERT_NE(scout, nullptr);
    EXPECT_EQ(myInfo.Location().Value(), proto::SCOUT) << "the player is at the scout while it shows";
    ASSERT_TRUE(Confirm(*scout, PayType::Coin));
    // The key press counts as handled although the screen stays. Returning true keeps it from
    // being passed on while the draw is under way.
    EXPECT_TRUE(scout->OnBackButtonClicked());
    scout->btnBack->Click();
    Frame(2);
    EXPECT_NE(Active<ScoutPopup>(), nullptr) << "a draw under way keeps the screen";
    // The refusal brings the screen back to idle, and the same back button that did nothing before
    // now closes it.
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(Answer({1000, 0, 0, 0}, proto::NOT_ENOUGH_COIN))));
    scout->btnBack->Click();
    Frame(2);
    EXPECT_EQ(Active<ScoutPopup>(), nullptr);
    // Leaving refreshes the lobby once; the ignored attempts before must not have done so.
    EXPECT_EQ(lobbyRefreshes, 1);
    EXPECT_EQ(conditions.back(), ScoutPopup::kConditionWorldMapStay);
    EXPECT_EQ(myInfo.Location().Value(), proto::WORLD) << "no scene or popup left to place the player";
}

TEST_F(ScoutPopupTest, TheBuddyButtonHandsOverOnlyWhenIdle) {
    ScoutPopup* scout = OpenScreen(Group(100, 30, 5), {});
    ASSERT_NE(scout, nullptr);
    // A static flag that outlives the test, so it is set to false first; otherwise a value left by
    // another test would satisfy the check.
    ScoutPopup::callByScout = false;
    scout->btnBuddy->Click();
    Frame();
    EXPECT_TRUE(ScoutPopup::callByScout);
    EXPECT_NE(Active<BuddyPopup>(), nullptr);
}

TEST_F(ScoutPopupTest, TheConfirmationShowsTheScoutTextsByPayType) {
    struct Case {
        PayType pay;
        const char* desc;
        const char* title;
    };
    ScoutPopup* scout = OpenScreen(Group(100, 30, 5), {1000, 1000, 100, 1});
    ASSERT_NE(scout, nullptr);
    for (const Case& c : {Case{PayType::Coin, "Scout_PurchaseMsgCoinOrTicket", "Scout_PurchaseTitle"},
                          Case{PayType::Dia, "Scout_PurchaseMsg", "Scout_PurchaseTitle"},
                          Case{PayType::DoctorMedal, "Scout_Doctor_PurchaseMsg", "Scout_Doctor_PurchaseTitle"}}) {
        SCOPED_TRACE(c.desc);
        PopupConfirmPurchase_Scout::Args args;
        args.purchase.productData.payType = ScoutPopup::ItemTypeOf(c.pay);
        // The machine type is the doctor's in all three cases, yet the texts differ. They follow
        // the pay type: coins keep the basis title, and only medals bring the doctor's.
        args.scoutType = proto::SCOUT_TYPE_DOCTOR;
        // Opened by name with its own arguments, past the screen's checks, as only the texts
        // matter here.
        stack->Open(ScoutPopup::kConfirmPopup, args);
        Frame();
        auto* confirm = Active<PopupConfirmPurchase_Scout>();
        ASSERT_NE(confirm, nullptr);
        EXPECT_EQ(confirm->ScoutType(), proto::SCOUT_TYPE_DOCTOR);
        EXPECT_THAT(confirm->textDesc->text, HasSubstr(c.desc));
        EXPECT_THAT(confirm->textTitle->text, HasSubstr(c.title));
        EXPECT_THAT(confirm->textPurchaseBtn->text, HasSubstr("Scout_PurchaseBtn"));
        confirm->exitButton->Click();
        Frame();
    }
    // Leaving through the exit button must not count as a draw, so the state has not moved.
    EXPECT_EQ(play.scoutState, ScoutState::Idle);
}

TEST_F(ScoutPopupTest, TheRatesAreAskedForTheMachineOnScreenFromTheScreenAndTheConfirmation) {
    ScoutPopup* scout = OpenScreen(Group(100, 30, 5), {1000, 0, 0, 0});
    ASSERT_NE(scout, nullptr);
    scout->btnShiftDoctorScout->Click();
    // Lets the switch finish; the request must name the machine that is on screen when the button
    // is pressed.
    Frame(12);
    scout->btnScoutDetailInfo->Click();
    auto ask = server.Requests().back().As<proto::ScoutPercentReq>();
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->scouttype(), proto::SCOUT_TYPE_DOCTOR);
    proto::ScoutPercentRes rates;
    rates.add_scoutpercentdata()->set_percent(1.5);
    rates.add_scoutpercentdata()->set_percent(0);
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(rates)));
    ASSERT_EQ(ratesShown.size(), 1u);
    // Both rows are handed over, the one with 0 percent included, together with the machine they
    // belong to.
    EXPECT_EQ(ratesShown[0], std::make_pair(std::size_t{2}, proto::SCOUT_TYPE_DOCTOR));
    // From the screen a failure shows its box; from the confirmation nothing.
    scout->btnScoutDetailInfo->Click();
    ASSERT_TRUE(server.AnswerNextWith(Reply::None()));
    ASSERT_EQ(boxes.OpenBoxes().size(), 1u);
    EXPECT_EQ(boxes.OpenBoxes()[0]->code, proto::INVALID_RESPONSE);

    PopupConfirmPurchase_Scout::Args args;
    args.scoutType = proto::SCOUT_TYPE_DOCTOR;
    stack->Open(ScoutPopup::kConfirmPopup, args);
    Frame();
    auto* confirm = Active<PopupConfirmPurchase_Scout>();
    ASSERT_NE(confirm, nullptr);
    ASSERT_TRUE(confirm->btnDetail);
    confirm->btnDetail->Click();
    ask = server.Requests().back().As<proto::ScoutPercentReq>();
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->scouttype(), proto::SCOUT_TYPE_DOCTOR);
    ASSERT_TRUE(server.AnswerNextWith(Reply::None()));
    // The box from the earlier failure is still open, so a count of 1 means that this failure
    // added none.
    EXPECT_EQ(boxes.OpenBoxes().size(), 1u);
}

TEST_F(ScoutPopupTest, OpenedFromTheBuddyScreenItClosesItAtHalfTheAppearAndTheBackKeyReturnsToIt) {
    int buddyCloses = 0;
    // Works on a copy of the services and puts it back before the screen opens, so only the two
    // buddy hooks differ from the other tests.
    ScoutServices s = ScoutServices::Get();
    s.isCalledByBuddy = [] { return true; };
    s.closeBuddy = [&buddyCloses] { ++buddyCloses; };
    ScoutServices::Set(std::move(s));
    (void)myInfo.SetItemData(TicketMap(0));
    // OpenScreen would run twelve frames at once and pass the moment this test looks for, so the
    // opening is played out by hand.
    stack->Open<ScoutPopup>();
    Frame();
    proto::ScoutDataRes data;
    *data.mutable_data() = Group(100, 30, 5);
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(data)));
    proto::SyncPropertyRes sync;
    *sync.mutable_propertydata() = Property({});
    ASSERT_TRUE(server.AnswerNextWith(Reply::Of(sync)));
    Frame(3);
    EXPECT_EQ(buddyCloses, 0) << "the background has not reached half its appear";
    // Three frames were too early and seven are enough: 0.3 s and 0.7 s lie either side of the
    // half-way point. The buddy screen is closed behind the background once, not at each later
    // frame.
    Frame(4);
    EXPECT_EQ(buddyCloses, 1);
    ScoutPopup* scout = Active<ScoutPopup>();
    ASSERT_NE(scout, nullptr);
    EXPECT_FALSE(scout->touchBlocker->activeSelf());
    // With the screen opened from the buddy screen, the back key leads there again instead of to
    // the lobby.
    EXPECT_TRUE(scout->OnBackButtonClicked());
    Frame(2);
    EXPECT_EQ(Active<ScoutPopup>(), nullptr);
    EXPECT_NE(Active<BuddyPopup>(), nullptr) << "back to the buddy screen";
}

}  // namespace scout_popup_test
}  // namespace tavor
