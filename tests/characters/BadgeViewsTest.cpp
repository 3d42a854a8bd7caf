/*
 * Runs the badge icon, the badge list and the two badge popups against a player's badge data and a
 * fake game server. The fixture builds the object trees by hand and installs a set of services
 * through which the views reach badges, requests, pictures and preferences. Tests click buttons,
 * answer the waiting request or picture load themselves, and then read the recorders and the
 * player's data. The services are shared static state that points into the fixture, so they are
 * set after the player data exists and cleared before it goes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/master/GlobalMaster.h"
#include "app/player/GlobalMyInfo.h"
#include "characters/badges/BadgeList.h"
#include "characters/badges/BadgePopups.h"
#include "characters/badges/BadgeServices.h"
#include "support/FakeGameServer.h"
#include "ui/popup/PopupFixture.h"

namespace tavor {
namespace {

using ::testing::ElementsAre;
using Reply = test::FakeGameServer::Reply;

// A serial of 0 is the default for tests that don't look at it. The new and worn flags stay unset,
// and a test sets them on the returned message before adding it.
proto::UserBadgeData Badge(proto::BadgeType type, proto::BadgeGradeType grade, std::int32_t order,
                           std::int64_t serial = 0) {
    proto::UserBadgeData badge;
    badge.set_badgetype(type);
    badge.set_badgegradetype(grade);
    badge.set_order(order);
    badge.set_serialnumber(serial);
    return badge;
}

engine::GameObject* Child(engine::GameObject& parent, const char* name) {
    return engine::GameObject::Create(name, &parent.transform());
}

// Wires an icon the way a finished template would have it, with the size and the button on the
// icon's own object and the rest on children.
BadgeIcon* MakeIcon(engine::GameObject& parent) {
    engine::GameObject* object = Child(parent, "BadgeIcon");
    auto* icon = object->AddComponent<BadgeIcon>();
    icon->objectRectTr = object->AddComponent<engine::RectTransform>();
    icon->btnBadge = object->AddComponent<engine::Button>();
    icon->objBG = Child(*object, "BG");
    icon->imgIcon = Child(*object, "Icon")->AddComponent<engine::Image>();
    icon->txtNumber = Child(*object, "Serial")->AddComponent<engine::Text>();
    // The medals are looked up by the grade's enum value, so the list needs an entry for each
    // value up to platinum.
    for (int grade = 0; grade < 4; ++grade) icon->objMedal.push_back(Child(*object, "Medal"));
    return icon;
}

class BadgeViewsTest : public test::PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        GlobalMyInfo::Services s;
        s.userAgent = [this]() -> GameServerRequests* { return &server; };
        // The callbacks read the fixture's flag at the time of the call, so a test can go offline
        // after SetUp by setting connected to false.
        s.isConnected = [this] { return connected; };
        s.isLoggedIn = [this] { return connected; };
        s.waitingIndicator = [](bool) {};
        info = std::make_unique<GlobalMyInfo>(master, std::move(s));
        BadgeServices b{.sounds = sounds, .indicator = busy, .texts = texts, .boxes = boxes};
        // Badges and requests both come out of info, which therefore has to exist before these are
        // called and to outlive them.
        b.badges = [this] { return &info->badge; };
        b.requests = [this] { return &info->Requests(); };
        // No badge has a table row here, so the views must manage with null. The picture names
        // checked below don't depend on a row.
        b.badgeRow = [](std::int32_t, std::int32_t) { return nullptr; };
        // Nothing is loaded. The name and the callback are kept, and a test finishes the loads in
        // whatever order it wants, including too late.
        b.loadPicture = [this](const std::string& name, std::function<void(engine::Sprite)> done) {
            pictures.push_back(name);
            loads.push_back(std::move(done));
        };
        b.isConnected = [this] { return connected; };
        b.getInt = [this](const std::string& key, std::int32_t fallback) {
            // The fallback is used only while the key is absent, so a stored 0 counts as a choice.
            // Checking first also keeps the subscript from inserting an entry.
            return prefs.contains(key) ? prefs[key] : fallback;
        };
        b.setInt = [this](const std::string& key, std::int32_t value) { prefs[key] = value; };
        // Installed last, because the set is moved away here and has to be complete by then.
        BadgeServices::Set(std::move(b));
    }
    void TearDown() override {
        // The order matters: the services hold callbacks into info, so they are cleared before it
        // is released, and the base fixture goes last.
        BadgeServices::Clear();
        info.reset();
        PopupFixture::TearDown();
    }

    BadgeListScrollerController* MakeList() {
        engine::GameObject* root = engine::GameObject::Create("BadgeList");
        // The root stays inactive until its fields are wired and is switched on at the end, so the
        // list isn't active while half built.
        root->SetActive(false);
        auto* list = root->AddComponent<BadgeListScrollerController>();
        list->objEmpty = Child(*root, "Empty");
        list->txtNotice = Child(*root, "Notice");
        list->btnSort = Child(*root, "Sort")->AddComponent<engine::Button>();
        list->txtSort = Child(*root, "SortText")->AddComponent<engine::Text>();
        list->scroller = Child(*root, "Scroller")->AddComponent<RecyclingList>();
        // Tall enough for the few rows of these tests to be in view together. The scroller
        // recycles, so a row outside the viewport might have no active cell to inspect.
        list->scroller->viewportSize = 2000.0f;
        engine::GameObject* rowObj = Child(*root, "Row");
        auto* row = rowObj->AddComponent<BadgeListSlotView>();
        // A row needs exactly Column cells, and their order in icons is the order in which badges
        // fill the row.
        for (int i = 0; i < BadgeListSlotView::Column; ++i) {
            engine::GameObject* cellObj = Child(*rowObj, "Cell");
            auto* cell = cellObj->AddComponent<BadgeListIcon>();
            cell->imgOutline = Child(*cellObj, "Outline");
            cell->objNew = Child(*cellObj, "New");
            cell->badgeIcon = MakeIcon(*cellObj);
            row->icons.push_back(cell);
        }
        // The template serves as a pattern for the rows and must not appear as a row itself.
        rowObj->SetActive(false);
        list->rowTemplate = row;
        root->SetActive(true);
        return list;
    }
    // Returns just the rows the scroller has out at the moment, skipping cells without a view. A
    // badge scrolled out of sight would be missing from it.
    static std::vector<BadgeListSlotView*> Rows(BadgeListScrollerController& list) {
        std::vector<BadgeListSlotView*> rows;
        for (const auto& cell : list.scroller->ActiveCells()) {
            if (cell.view) rows.push_back(cell.view->GetComponent<BadgeListSlotView>());
        }
        return rows;
    }
    std::vector<std::int32_t> ViewSigs() const {
        std::vector<std::int32_t> types;
        for (const auto& sent : server.OneWay()) {
            // The type name is compared as well as the conversion, because the bytes of one
            // protobuf message can often be parsed as another.
            if (auto sig = sent.As<proto::BadgeViewSig>(); sig && sent.type == proto::BadgeViewSig::descriptor()->full_name())
                types.push_back(sig->badgetype());
        }
        return types;
    }

    // The path doesn't exist and the callback gives no value, so the tests don't draw on stored
    // master data.
    GlobalMaster master{"/nonexistent/tavor-badge-test", [] { return std::optional<std::string>(); }};
    test::FakeGameServer server;
    bool connected = true;
    std::unique_ptr<GlobalMyInfo> info;
    std::vector<std::string> pictures;
    // Filled together with pictures, so loads[i] finishes the request for pictures[i].
    std::vector<std::function<void(engine::Sprite)>> loads;
    RecordingBoxes boxes;
    std::map<std::string, std::int32_t> prefs;
    RecordingSounds sounds;
    RecordingBusyIndicator busy;
    RecordingTexts texts;
};

TEST_F(BadgeViewsTest, AnIconIsSizedByItsPlaceAndShowsTheGradeSerialAndLatestPicture) {
    engine::GameObject* holder = engine::GameObject::Create("Holder");
    BadgeIcon* icon = MakeIcon(*holder);
    // The order of the rows counts. The thumbnail leaves the size alone, and its 200 is what the
    // equip row before it set. It also shows that an action given to a place without taps is not
    // run.
    const struct {
        BadgeIcon::IconType type;
        bool withAction;
        float width;
        bool takesTaps;
    } places[] = {
        {BadgeIcon::IconType::UserInfo, true, 128, true},
        {BadgeIcon::IconType::ChangePopup_Detail, true, 338, true},
        {BadgeIcon::IconType::ChangePopup_Equip, false, 200, false},
        {BadgeIcon::IconType::Thumbnail, true, 200, false},  // keeps its size
    };
    int taps = 0;
    for (const auto& p : places) {
        icon->OnInit(p.type, p.withAction ? std::function<void()>([&] { ++taps; }) : std::function<void()>());
        EXPECT_EQ(icon->objectRectTr->sizeDelta.x, p.width) << static_cast<int>(p.type);
        // The counter runs on over all places, so each row looks at the difference its own click
        // made.
        const int before = taps;
        icon->btnBadge->Click();
        EXPECT_EQ(taps - before, p.takesTaps ? 1 : 0) << static_cast<int>(p.type);
    }

    icon->OnInit(BadgeIcon::IconType::UserInfo);
    const proto::UserBadgeData platinum =
        Badge(proto::BADGE_TYPE_WORLD_1, proto::BADGE_GRADE_TYPE_PLATINUM, 1, 7);
    icon->SetIcon(&platinum);
    // A platinum serial is padded to four digits, 7 becoming 0007, while a longer one such as
    // 123456 is neither cut nor padded.
    EXPECT_EQ(icon->txtNumber->text, "0007");
    EXPECT_TRUE(icon->txtNumber->gameObject().activeSelf());
    EXPECT_TRUE(icon->objMedal[proto::BADGE_GRADE_TYPE_PLATINUM]->activeSelf());
    EXPECT_FALSE(icon->objMedal[proto::BADGE_GRADE_TYPE_GOLD]->activeSelf());
    const proto::UserBadgeData big = Badge(proto::BADGE_TYPE_WORLD_1, proto::BADGE_GRADE_TYPE_PLATINUM, 1, 123456);
    icon->SetIcon(&big);
    EXPECT_EQ(icon->txtNumber->text, "123456");
    const proto::UserBadgeData gold = Badge(proto::BADGE_TYPE_EVENT_STAGE_10, proto::BADGE_GRADE_TYPE_GOLD, 2, 9);
    icon->SetIcon(&gold);
    // The gold badge has serial 9, yet the number is hidden: it isn't the missing number but the
    // grade that decides.
    EXPECT_FALSE(icon->txtNumber->gameObject().activeSelf());
    // Each SetIcon asks for its picture, even when the name is the same as before. The name is
    // made of the badge's type and its grade.
    EXPECT_THAT(pictures, ElementsAre("world1_platinum", "world1_platinum", "eventstage10_gold"));

    // Only the latest load shows; a picture after the badge went is dropped.
    ASSERT_EQ(loads.size(), 3u);
    // Two newer badges were set after this load began, so its picture must not show.
    loads[0](engine::Sprite::Create("old"));
    EXPECT_FALSE(icon->imgIcon->gameObject().activeSelf());
    // The cast names the pointer type, so that the call picks the overload for badge data. Null
    // takes the badge off.
    icon->SetIcon(static_cast<const proto::UserBadgeData*>(nullptr));
    // This was the latest load until the badge was taken off. Being the newest request isn't
    // enough once there is no badge to show.
    loads[2](engine::Sprite::Create("late"));
    EXPECT_FALSE(icon->imgIcon->gameObject().activeSelf());
    EXPECT_TRUE(icon->objBG->activeSelf());
    icon->SetIcon(&gold);
    // The last SetIcon added a fourth load, and this one is current. The background and the
    // picture change places: one shows while the other doesn't.
    loads.back()(engine::Sprite::Create("gold"));
    EXPECT_TRUE(icon->imgIcon->gameObject().activeSelf());
    EXPECT_FALSE(icon->objBG->activeSelf());
}

TEST_F(BadgeViewsTest, TheListSortsByOrderOrGradeAndKeepsTheChoice) {
    // The four order values differ, so the list of orders alone tells which badge stands where.
    info->badge.AddBadge(Badge(proto::BADGE_TYPE_WORLD_1, proto::BADGE_GRADE_TYPE_PLATINUM, 5));
    info->badge.AddBadge(Badge(proto::BADGE_TYPE_WORLD_2, proto::BADGE_GRADE_TYPE_PLATINUM, 2));
    info->badge.AddBadge(Badge(proto::BADGE_TYPE_WORLD_3, proto::BADGE_GRADE_TYPE_GOLD, 9));
    info->badge.AddBadge(Badge(proto::BADGE_TYPE_WORLD_4, proto::BADGE_GRADE_TYPE_NORMAL, 1));
    BadgeListScrollerController* list = MakeList();
    const auto orders = [&] {
        std::vector<std::int32_t> out;
        for (const auto& b : list->Sorted()) out.push_back(b.order());
        return out;
    };
    list->LoadBadgeList(true);
    // Sorted by order, the highest comes first and the grade plays no part: the gold 9 stands
    // before both platinum badges.
    EXPECT_THAT(orders(), ElementsAre(9, 5, 2, 1));
    EXPECT_EQ(list->txtSort->text, "Popup_Setting.Sort_Order");
    // Four badges: two rows, the second with one cell shown.
    const auto rows = Rows(*list);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(rows[1]->icons[0]->gameObject().activeSelf());
    EXPECT_FALSE(rows[1]->icons[1]->gameObject().activeSelf());
    EXPECT_EQ(list->scroller->OffsetOf(1), BadgeListScrollerController::kRowHeight);
    EXPECT_TRUE(list->txtNotice->activeSelf());
    EXPECT_FALSE(list->objEmpty->activeSelf());

    list->btnSort->Click();
    // Sorted by grade, platinum comes first, then gold, then normal. Within a grade the lower
    // order leads, so the platinum pair reads 2, 5, the reverse of its place in the other sort.
    EXPECT_THAT(orders(), ElementsAre(2, 5, 9, 1));
    EXPECT_EQ(list->txtSort->text, "Popup_Setting.Sort_Grade");
    EXPECT_EQ(prefs[kBadgeSortPreference], 1);
    EXPECT_THAT(sounds.Keys(), ElementsAre("SOUND_LOBBY.CharacterSelect_GameMode"));
    // A list made later reads the stored choice.
    BadgeListScrollerController* again = MakeList();
    again->LoadBadgeList(true);
    EXPECT_EQ(again->SortType(), BadgeListScrollerController::ESortType::Grade);

    info->badge.Init();
    again->LoadBadgeList(true);
    EXPECT_TRUE(Rows(*again).empty());
    EXPECT_TRUE(again->objEmpty->activeSelf());
    EXPECT_FALSE(again->txtNotice->activeSelf());
}

TEST_F(BadgeViewsTest, TheFirstTapOnANewBadgeTellsTheServerOnceAndCellsFollowTheWornBadge) {
    proto::UserBadgeData fresh = Badge(proto::BADGE_TYPE_WORLD_1, proto::BADGE_GRADE_TYPE_GOLD, 3);
    fresh.set_isnew(true);
    info->badge.AddBadge(fresh);
    info->badge.AddBadge(Badge(proto::BADGE_TYPE_WORLD_2, proto::BADGE_GRADE_TYPE_GOLD, 2));
    BadgeListScrollerController* list = MakeList();
    std::vector<std::int32_t> opened;
    list->onBadgeClicked = [&](std::int32_t type) { opened.push_back(type); };
    list->LoadBadgeList(true);
    // Sorting by order puts the new badge, with 3, into the first cell and the other, with 2, into
    // the second.
    BadgeListIcon* cell = Rows(*list)[0]->icons[0];
    ASSERT_EQ(cell->Shown()->badgetype(), proto::BADGE_TYPE_WORLD_1);
    EXPECT_TRUE(cell->objNew->activeSelf());
    cell->badgeIcon->btnBadge->Click();
    cell->badgeIcon->btnBadge->Click();
    // Both taps open the badge, but the server hears of it once. The mark goes out without waiting
    // for a reply, as the message is one-way.
    EXPECT_THAT(ViewSigs(), ElementsAre(proto::BADGE_TYPE_WORLD_1));
    EXPECT_FALSE(cell->objNew->activeSelf());
    EXPECT_THAT(opened, ElementsAre(proto::BADGE_TYPE_WORLD_1, proto::BADGE_TYPE_WORLD_1));

    // The list isn't loaded again after this. The cells notice the change themselves, and the
    // outline moves from cell to cell.
    info->badge.SetBadgeType(proto::BADGE_TYPE_WORLD_2);
    EXPECT_FALSE(cell->imgOutline->activeSelf());
    EXPECT_TRUE(Rows(*list)[0]->icons[1]->imgOutline->activeSelf());
}

class BadgePopupsTest : public BadgeViewsTest {
protected:
    static BadgeDetailInfo* MakeDetail(engine::GameObject& parent) {
        engine::GameObject* object = Child(parent, "Detail");
        auto* detail = object->AddComponent<BadgeDetailInfo>();
        // Loops over the addresses of the four button fields, giving each a button object of its
        // own.
        for (auto* slot : {&detail->btnClose, &detail->btnEquip, &detail->btnClear, &detail->btnOK}) {
            *slot = Child(*object, "Button")->AddComponent<engine::Button>();
        }
        detail->badgeIcon = MakeIcon(*object);
        detail->textComment = Child(*object, "Comment")->AddComponent<engine::Text>();
        detail->objGainNotice = Child(*object, "Notice");
        return detail;
    }
    void SetUp() override {
        BadgeViewsTest::SetUp();
        // Both popups show the same detail component, so each gets one from the same builder when
        // it is made.
        RegisterPopup<PopupBadgeDetailWrapper>({}, [](PopupBadgeDetailWrapper& p) {
            p.badgeDetailInfo = MakeDetail(p.gameObject());
        });
        RegisterPopup<PopupBadgeGainReward>({}, [](PopupBadgeGainReward& p) {
            p.badgeDetailInfo = MakeDetail(p.gameObject());
        });
    }
    // Opens the detail, runs `act`, and answers how it closed so far.
    std::optional<POPUP_RESULT_ID> OpenDetail(const proto::UserBadgeData& badge, const std::function<void()>& act) {
        // Cleared first, so that an earlier popup's result can't be taken for this one's. An empty
        // answer means that the popup is still open.
        detailClosed.reset();
        stack->Open<PopupBadgeDetailWrapper>(PopupBadgeDetailWrapper::Args{badge},
                                             [this](PopupHandle& h) { detailClosed = h.ResultId(); });
        // Frames pass before act so that the popup is up and Detail() finds it, and again
        // afterwards so that a close can finish and report.
        Frame(2);
        act();
        Frame(2);
        return detailClosed;
    }
    std::optional<POPUP_RESULT_ID> detailClosed;
    // Null while no detail popup is open, so callers check it before reaching for a button.
    BadgeDetailInfo* Detail() const {
        auto* popup = Active<PopupBadgeDetailWrapper>();
        return popup ? popup->badgeDetailInfo : nullptr;
    }
};

TEST_F(BadgePopupsTest, WearingAndTakingOffGoToTheServerAndTheReplyDecides) {
    info->badge.AddBadge(Badge(proto::BADGE_TYPE_WORLD_1, proto::BADGE_GRADE_TYPE_GOLD, 3));
    proto::UserBadgeData worn = Badge(proto::BADGE_TYPE_WORLD_2, proto::BADGE_GRADE_TYPE_GOLD, 2);
    worn.set_isequip(true);
    info->badge.AddBadge(worn);

    // Not worn: the equip button wears it.
    auto closed = OpenDetail(*info->badge.GetBadgeData(proto::BADGE_TYPE_WORLD_1), [&] {
        ASSERT_NE(Detail(), nullptr);
        EXPECT_TRUE(Detail()->btnEquip->gameObject().activeSelf());
        EXPECT_FALSE(Detail()->btnClear->gameObject().activeSelf());
        Detail()->btnEquip->Click();
        EXPECT_TRUE(busy.shown) << "the small spinner while the server answers";
        EXPECT_EQ(busy.shows, std::vector<INDICATOR_TYPE>{INDICATOR_TYPE::MINI});
        proto::EquipBadgeRes res;
        res.set_badgetype(proto::BADGE_TYPE_WORLD_1);
        // The assertion also proves that the click sent a request, since there must be one waiting
        // to be answered.
        ASSERT_TRUE(server.AnswerNextWith(Reply::Of(res)));
    });
    EXPECT_EQ(closed, POPUP_RESULT_ID::OK);
    EXPECT_FALSE(busy.shown);
    EXPECT_EQ(server.Requests().back().As<proto::EquipBadgeReq>()->badgetype(), proto::BADGE_TYPE_WORLD_1);
    // The worn badge changes with the server's reply: the second badge was worn when the popup
    // opened.
    EXPECT_EQ(info->badge.badgeType(), proto::BADGE_TYPE_WORLD_1);

    // Worn: the take-off button sends None; a refusal keeps it worn.
    closed = OpenDetail(*info->badge.GetBadgeData(proto::BADGE_TYPE_WORLD_1), [&] {
        ASSERT_NE(Detail(), nullptr);
        EXPECT_TRUE(Detail()->btnClear->gameObject().activeSelf());
        Detail()->btnClear->Click();
        proto::EquipBadgeRes res;
        res.set_error(proto::INVALID_REQUEST_PARAMETER);
        ASSERT_TRUE(server.AnswerNextWith(Reply::Of(res)));
    });
    // A refusal closes the popup with OK as well, so the result doesn't tell whether the badge
    // changed. The error box and the badge still worn do.
    EXPECT_EQ(closed, POPUP_RESULT_ID::OK);
    EXPECT_EQ(server.Requests().back().As<proto::EquipBadgeReq>()->badgetype(), proto::BADGE_TYPE_NONE);
    EXPECT_EQ(info->badge.badgeType(), proto::BADGE_TYPE_WORLD_1);
    EXPECT_THAT(boxes.ErrorCodes(), ElementsAre(proto::INVALID_REQUEST_PARAMETER));
}

TEST_F(BadgePopupsTest, OfflineTheDetailCanBeLeftButNotWorn) {
    info->badge.AddBadge(Badge(proto::BADGE_TYPE_WORLD_1, proto::BADGE_GRADE_TYPE_GOLD, 3));
    connected = false;
    auto closed = OpenDetail(*info->badge.GetBadgeData(proto::BADGE_TYPE_WORLD_1), [&] {
        ASSERT_NE(Detail(), nullptr);
        // Offline, the click ends in a network error box before anything is sent, and the popup
        // stays open for another try.
        Detail()->btnEquip->Click();
    });
    EXPECT_FALSE(closed.has_value()) << "stays open";
    EXPECT_THAT(boxes.ErrorCodes(), ElementsAre(proto::NETWORK_ERROR));
    EXPECT_TRUE(server.Requests().empty());
    Detail()->btnClose->Click();
    Frame(2);
    EXPECT_EQ(detailClosed, POPUP_RESULT_ID::CANCEL);
    EXPECT_EQ(Active<PopupBadgeDetailWrapper>(), nullptr);

    // No badge: closes as cancelled at once.
    closed = OpenDetail(proto::UserBadgeData(), [] {});
    // A default message has no badge type, so there is nothing to show and the popup cancels
    // itself without any click.
    EXPECT_EQ(closed, POPUP_RESULT_ID::CANCEL);
}

TEST_F(BadgePopupsTest, TheGainPopupPresentsEachBadgeInOrderUntilItsOk) {
    std::optional<POPUP_RESULT_ID> closed;
    PopupBadgeGainReward::Args args;
    args.BadgeList = {Badge(proto::BADGE_TYPE_WORLD_1, proto::BADGE_GRADE_TYPE_GOLD, 1),
                      Badge(proto::BADGE_TYPE_WORLD_2, proto::BADGE_GRADE_TYPE_PLATINUM, 2, 7),
                      Badge(proto::BADGE_TYPE_WORLD_3, proto::BADGE_GRADE_TYPE_NORMAL, 3)};
    stack->Open<PopupBadgeGainReward>(args, [&](PopupHandle& h) { closed = h.ResultId(); });
    Frame(2);
    auto* popup = Active<PopupBadgeGainReward>();
    ASSERT_NE(popup, nullptr);
    for (int shown = 1; shown <= 3; ++shown) {
        ASSERT_EQ(popup->Presented(), shown);
        BadgeDetailInfo* detail = popup->badgeDetailInfo;
        EXPECT_TRUE(detail->btnOK->gameObject().activeSelf());
        EXPECT_TRUE(detail->objGainNotice->activeSelf());
        // The early click isn't lost. It doesn't cut the presentation short, but once the time is
        // up the next badge follows without a second click.
        detail->btnOK->Click();  // before the half second: the presentation still lasts it
        Frame(2);
        EXPECT_FALSE(closed.has_value());
        Frame(5);
    }
    // The third round ends with no badge left, so the popup closes by itself with EXIT.
    EXPECT_EQ(closed, POPUP_RESULT_ID::EXIT);
    // One sound per badge, in the order presented: platinum has its own, while gold and normal
    // share one.
    EXPECT_THAT(sounds.Keys(), ElementsAre("SOUND_LOBBY.Gain_Noraml_Badge", "SOUND_LOBBY.Gain_Platinum_Badge",
                                           "SOUND_LOBBY.Gain_Noraml_Badge"));
    for (const RecordingSounds::Played& played : sounds.played) EXPECT_EQ(played.type, SOUND_DATA_TYPE::Effect);
}

}  // namespace
}  // namespace tavor
