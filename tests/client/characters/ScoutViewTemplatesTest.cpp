// The scout's and the special offers' built-in templates: the popups open by
// name with their parts wired, and the scout screen's result views work as
// built.
#include "client/characters/ScoutViewTemplates.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "characters/scout/info/PopupScoutInfo.h"
#include "characters/scout/reward/ScoutViewServices.h"
#include "shop/offers/SpecialOfferPopups.h"
#include "ui/popup/PopupFixture.h"

namespace tavor::test {
namespace {

// Runs the templates against a popup stack with bare roles and a few hooks. The hooks lead back to
// this fixture's members, so the services set may only be installed while the fixture and its info
// are alive.
class ScoutViewTemplatesTest : public PopupFixture {
protected:
    void SetUp() override {
        // The base goes first, as the engine used at the end of this method comes from it.
        PopupFixture::SetUp();
        info = std::make_unique<GlobalMyInfo>(master, GlobalMyInfo::Services{});
        // The roles have to be given when the struct is built, while the hooks can be filled in
        // afterwards.
        ScoutViewServices s{.sounds = NoSounds(), .texts = NoTexts(), .items = NoItems()};
        // Reads the pointer at each call, so the hook follows the member and not the object it
        // held during set-up.
        s.myInfo = [this] { return info.get(); };
        s.master = [this] { return &master; };
        s.languageCode = [] { return std::string("en-US"); };
        s.scoutIdle = [this] { idle = true; };
        ScoutViewServices::Set(std::move(s));
        RegisterScoutViewTemplates(engine().resources());
    }
    void TearDown() override {
        // The order matters: the hooks capture this fixture, so they leave the static slot before
        // info is destroyed and before the base takes down its part.
        ScoutViewServices::Clear();
        info.reset();
        PopupFixture::TearDown();
    }
    // Opens through the stack by name, as the client does, and runs a frame before looking. The
    // result is null both when no such popup is active and when the template built another type,
    // so tests assert on it first.
    template <class T>
    T* OpenByName(PopupParam param = {}) {
        stack->Open(PopupNameOf<T>(), std::move(param));
        Frame();
        return dynamic_cast<T*>(stack->GetActivePopup(PopupNameOf<T>()));
    }

    // Declared before info, which is built from it, so that it is also destroyed after it.
    GlobalMaster master{"/nonexistent/tavor-scout-templates-test", [] { return std::optional<std::string>(); }};
    std::unique_ptr<GlobalMyInfo> info;
    bool idle = false;
};

proto::ScoutPercentData Rate(std::int32_t code, double percent) {
    proto::ScoutPercentData r;
    r.set_charactercode(static_cast<proto::CharacterCode>(code));
    r.set_percent(percent);
    return r;
}

TEST_F(ScoutViewTemplatesTest, EveryPopupIsRegisteredUnderItsName) {
    for (const std::string name : {"PopupScoutInfo", "PopupScoutDetailInfo", "PopupEventSpecialOffers",
                                   "PopupShopSpecialOfferDetail", "PopupShopCharacterOfferDetail",
                                   "PopupSpecialOfferPaidCharacter"}) {
        // The key is the built-in folder plus the name, the same path the popup test of the roles
        // registers under.
        EXPECT_TRUE(engine().resources().HasTemplate(std::string(PopupManager::BuiltInPopupFolder) + name)) << name;
    }
}

TEST_F(ScoutViewTemplatesTest, TheRatesPopupShowsTheMachinesGroupedRates) {
    // Three rates make two cells: codes 1 and 2 share the first and 1000 goes to the second.
    auto* popup = OpenByName<PopupScoutInfo>(PopupParam(PopupScoutInfo::Args{
        {Rate(1, 12.5), Rate(2, 0.0), Rate(1000, 40.0)}, proto::SCOUT_TYPE_DOCTOR}));
    ASSERT_NE(popup, nullptr);
    // With NoTexts the labels hold text keys, so the test checks which key was chosen and needs no
    // translations.
    EXPECT_EQ(popup->textCaution->text, "Scout_ListTitle_Doctor");
    EXPECT_EQ(popup->textDesc->text, "Scout_ListNotice");
    EXPECT_TRUE(popup->goCharacterInfo->activeSelf());
    EXPECT_FALSE(popup->goItemInfo->activeSelf());
    ScoutInfoList* list = popup->scoutInfoList;
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetNumberOfCells(*list->scroller), 2);
    auto* doctors = list->GetCellView(*list->scroller, 0, 0)->GetComponent<ScoutInfoSlotView>();
    EXPECT_EQ(doctors->textSparate->text, "Scout_Dr");
    EXPECT_EQ(doctors->scoutItem[0]->textPercentage->text, "12.5%");
    // A rate of 0.0 is not printed as "0%" but replaced by this text.
    EXPECT_EQ(doctors->scoutItem[1]->textPercentage->text, "ScoutInfo_Rank_Max");
    // The first group has two entries, so the third place in its row has to be switched off.
    EXPECT_FALSE(doctors->scoutItem[2]->gameObject().activeSelf());
    ASSERT_TRUE(popup->exitButton->Click());
    Frame();
    EXPECT_EQ(stack->GetActivePopup("PopupScoutInfo"), nullptr);
}

TEST_F(ScoutViewTemplatesTest, TheOfferPopupHasEveryLeagueTemplate) {
    // Built straight from the template and not opened, since only the wiring is of interest here.
    engine::GameObject* go = engine().resources().Instantiate(std::string(PopupManager::BuiltInPopupFolder) +
                                                              "PopupEventSpecialOffers");
    ASSERT_NE(go, nullptr);
    auto* popup = go->GetComponent<PopupEventSpecialOffers>();
    // Covers leagues 2 to 9, eight names from "SpecialOffer_League2" to "SpecialOffer_League9".
    for (int league = 2; league <= 9; ++league) {
        const std::string name = "SpecialOffer_League" + std::to_string(league);
        // Asserted first, because the next line goes through the entry it finds.
        ASSERT_TRUE(popup->popupTemplates.contains(name)) << name;
        auto* view = popup->popupTemplates[name]->GetComponent<SpecialOfferPopupView>();
        ASSERT_NE(view, nullptr) << name;
        EXPECT_TRUE(view->btnClose && view->btnGotoShop && view->btnBuy) << name;
    }
}

TEST_F(ScoutViewTemplatesTest, TheResultViewsShowItemsAndCloseBackToIdle) {
    auto* parent = engine::GameObject::Create("Screen");
    ScoutResultViews views = BuildScoutResultViews(&parent->transform());
    ASSERT_NE(views.result, nullptr);
    ASSERT_NE(views.costumeTicket, nullptr);
    // The ticket view has to be built hidden, or it would show together with the result view.
    EXPECT_FALSE(views.costumeTicket->gameObject().activeSelf());
    proto::ItemData coins;
    coins.set_itemtype(proto::ITEM_TYPE_COIN);
    coins.set_quantity(300);
    // One item fills one icon: 300 coins read "X300" and the second icon is switched off.
    views.result->SetScoutResultItem({coins});
    ScoutResultItem* item = views.result->scoutResultItem;
    ASSERT_TRUE(item->gameObject().activeSelf());
    ASSERT_FALSE(item->Icons().empty());
    EXPECT_EQ(item->Icons()[0]->textItemCount->text, "X300");
    EXPECT_FALSE(item->Icons()[1]->gameObject().activeSelf());
    Frame();
    ASSERT_TRUE(item->btnOk->Click());
    EXPECT_FALSE(item->gameObject().activeSelf());
    // Set by the scoutIdle hook from the set-up, so OK has to hide the view and also tell the
    // screen that it is idle.
    EXPECT_TRUE(idle);
}

TEST_F(ScoutViewTemplatesTest, ThePaidCharacterPopupShowsTheCharacterAndClosesOnOk) {
    // The stored progress is set with other numbers than the received data, so the gauge of 4 read
    // below has to come from the popup's argument.
    info->SetCharacterProgress(static_cast<proto::CharacterCode>(1), 2, 1, proto::COSTUME_TYPE_NONE);
    proto::CharacterData received;
    received.set_charactercode(static_cast<proto::CharacterCode>(1));
    received.set_rank(2);
    received.set_rankupgauge(4);
    auto* popup = OpenByName<PopupSpecialOfferPaidCharacter>(
        PopupParam(PopupSpecialOfferPaidCharacter::Args{received, false}));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Shown().rankUpGauge, 4);
    EXPECT_TRUE(popup->scoutResultCharacter->gameObject().activeSelf());
    Frame();
    ASSERT_TRUE(popup->scoutResultCharacter->btnOk->Click());
    // The click only starts the closing; the popup is looked for after a frame has run.
    Frame();
    EXPECT_EQ(stack->GetActivePopup("PopupSpecialOfferPaidCharacter"), nullptr);
}

}  // namespace
}  // namespace tavor::test
