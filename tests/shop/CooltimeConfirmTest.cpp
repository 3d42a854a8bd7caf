// The league-box cool-time confirmation on the real popup stack over a
// scripted game server: the one-way ask for the box state, the price and
// count from its push, the cool time in total hours, and the force-closes on
// an error push or the retry prompt while the state is awaited.
#include "shop/screens/PopupConfirmPurchase_MultiCooltime.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "engine/tasks/Observable.h"
#include "shop/screens/ShopScreenServices.h"
#include "support/FakeGameServer.h"
#include "support/ForwardingRoles.h"
#include "ui/popup/PopupFixture.h"

namespace tavor {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;

// Opens the cool-time popup over a fake server. Nothing arrives by itself: the test pushes the box
// state, moves the clock and raises the retry prompt.
class CooltimeConfirmTest : public test::PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        ShopScreenServices s{.sounds = NoSounds(), .indicator = indicator, .connection = connection, .player = player, .clock = NoClock(),
            .account = NoAccount(),
            .items = NoItems(), .texts = texts, .boxes = NoBoxes()};
        s.localizedNumber = [](std::int32_t v) { return std::to_string(v); };
        ShopScreenServices::Set(s);
        // Registered once, but the builder runs for each popup that is opened, so a test can open
        // several in a row and each gets its own children and services.
        RegisterPopup<PopupConfirmPurchase_MultiCooltime>(
            {"ok", "exit"}, [this](PopupConfirmPurchase_MultiCooltime& popup) {
                auto child = [&popup](const char* name) {
                    return engine::GameObject::Create(name, &popup.gameObject().transform());
                };
                popup.textFixedPriceValue = child("Fixed")->AddComponent<engine::Text>();
                popup.textDiscountPriceValue = child("Discount")->AddComponent<engine::Text>();
                popup.textPayAfterPurchase = child("After")->AddComponent<engine::Text>();
                popup.textDesc = child("Desc")->AddComponent<engine::Text>();
                popup.objTimer = child("Timer");
                popup.objTimerText = child("TimerText");
                popup.txtCooltime = popup.objTimerText->AddComponent<engine::Text>();
                popup.txtRemainingResetCount = child("Count")->AddComponent<engine::Text>();
                popup.SetServices(Services());
            });
    }
    void TearDown() override {
        ShopScreenServices::Clear();
        PopupFixture::TearDown();
    }

    PopupConfirmPurchase_MultiCooltime::Services Services() {
        PopupConfirmPurchase_MultiCooltime::Services s{.clock = clock};
        s.server = &server;
        s.boxCoolTimeEndTime = [this] { return endMs; };
        // No test fills this, so the popup starts without box data and shows "left 0" until a push
        // arrives.
        s.cooltimeData = [this] { return held; };
        s.isSale = [this] { return sale; };
        // Hands back the subscription, so the watch on the retry prompt can end with the popup.
        // The callback is moved into the inner lambda because it has to outlive this call.
        s.watchNetworkRetry = [this](std::function<void(bool)> onChange) {
            return retry.SubscribeChanges([onChange = std::move(onChange)](const bool& on) { onChange(on); });
        };
        s.forceClose = [this](std::string_view name) { stack->ForceClose(name); };
        return s;
    }

    // Opens the popup, gives it two frames and returns it, or null if it is no longer active. The
    // result is written when the popup closes.
    PopupConfirmPurchase_MultiCooltime* Open() {
        PopupConfirmPurchase::Args args;
        args.productData = {PopupConfirmPurchase::kPayDiamond, proto::ITEM_CODE_NONE, 1, 1, false};
        stack->Open<PopupConfirmPurchase_MultiCooltime>(
            args, [this](PopupHandle& handle) { result = handle.ResultId().value_or(POPUP_RESULT_ID::NONE); }, true,
            POPUP_DEPTH::DEFAULT);
        Frame(2);
        return Active<PopupConfirmPurchase_MultiCooltime>();
    }
    // Builds the push for the box state. The count on screen is allowed minus used, so 5 and 2
    // read as "left 3".
    static proto::LeagueBoxRewardTimeRes1_2 State(int original, int sale, int allowed, int used) {
        proto::LeagueBoxRewardTimeRes1_2 state;
        auto* data = state.mutable_boxinitcooltimedata1_2();
        data->set_originalcost(original);
        data->set_salecost(sale);
        data->set_todayinitcout(allowed);
        data->set_currentinitcount(used);
        return state;
    }
    // Counts the one-way messages that ask for the box state, comparing by full type name; a
    // matching message adds 1, another adds 0.
    std::size_t Asks() const {
        std::size_t n = 0;
        for (const auto& m : server.OneWay()) n += m.type == proto::LeagueBoxRewardTimeReq::descriptor()->full_name();
        return n;
    }

    test::FakeGameServer server;
    RecordingClock clock{ServerTimeFromEpochMilliseconds(1'000'000'000'000)};
    // Ends 25 hours, 3 minutes and 4 seconds after the clock's start, in milliseconds. More than a
    // day is needed to see that the hours are not wrapped.
    std::int64_t endMs = 1'000'000'000'000 + (25 * 3600 + 3 * 60 + 4) * 1000;
    std::optional<proto::BoxInitCoolTimeData1_2> held;
    bool sale = false;
    engine::ReactiveProperty<bool> retry{false};
    // The balance of 500 from which the popup works out what remains after the purchase.
    RecordingPlayerData player = [] {
        RecordingPlayerData me;
        me.diamonds = 500;
        return me;
    }();
    std::int32_t& diamonds = player.diamonds;
    RecordingBusyIndicator indicator;
    RecordingConnection connection;
    // A label looked up in any other text file comes back as "?", so a wrong file shows up in the
    // compared text.
    test::TextsByRule texts{[](MS_FILE_TYPE file, std::string_view label) {
        if (file != MS_FILE_TYPE::Popup_Multi) return std::string("?");
        if (label == "Multi_Event_CoolTime_LastTime") return std::string("{0}:{1}:{2}");
        if (label == "Multi_Event_CoolTime_Count") return std::string("left {0}");
        return std::string(label);
    }};
    // The spinners shown and not yet hidden.
    int OpenIndicators() const { return static_cast<int>(indicator.shows.size()) - indicator.hides; }
    std::optional<POPUP_RESULT_ID> result;
};

TEST_F(CooltimeConfirmTest, TheStateIsAskedOneWayAndItsPushSetsPriceAndCount) {
    PopupConfirmPurchase_MultiCooltime* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Asks(), 1u);
    EXPECT_TRUE(server.Requests().empty()) << "one way, no request";
    // The popup waits from the ask until the push, with one small spinner shown for that time.
    EXPECT_TRUE(popup->IsPending());
    EXPECT_EQ(OpenIndicators(), 1);
    EXPECT_THAT(indicator.shows, ElementsAre(INDICATOR_TYPE::MINI));
    EXPECT_EQ(popup->txtRemainingResetCount->text, "left 0") << "no box data yet";

    // With no sale open the remainder is 500 - 300 = 200. It happens to equal the sale cost, so
    // the second push uses different figures to tell the two apart.
    server.Push(State(300, 200, 5, 2));
    Frame();
    EXPECT_FALSE(popup->IsPending());
    EXPECT_EQ(OpenIndicators(), 0);
    EXPECT_EQ(popup->textFixedPriceValue->text, "300");
    EXPECT_EQ(popup->textDiscountPriceValue->text, "200");
    EXPECT_EQ(popup->textPayAfterPurchase->text, "200") << "500 - the original cost";
    EXPECT_FALSE(popup->OnSale());
    EXPECT_EQ(popup->txtRemainingResetCount->text, "left 3");

    // The flag is flipped before the second push, whose handling picks it up: the remainder is now
    // 500 - 150 = 350.
    sale = true;
    server.Push(State(300, 150, 5, 4));
    Frame();
    EXPECT_TRUE(popup->OnSale());
    EXPECT_EQ(popup->textPayAfterPurchase->text, "350") << "the sale cost while the discount is open";
    EXPECT_EQ(popup->txtRemainingResetCount->text, "left 1");

    popup->okButton->Click();
    Frame(2);
    EXPECT_EQ(result, POPUP_RESULT_ID::OK);
    // A listener left on the server would still be called for a popup that has closed.
    EXPECT_EQ(server.SubscriberCount(proto::LeagueBoxRewardTimeRes1_2::descriptor()->full_name()), 0u)
        << "the listener goes with the popup";
}

TEST_F(CooltimeConfirmTest, TheCoolTimeReadsInTotalHoursAndZeroOnceOver) {
    PopupConfirmPurchase_MultiCooltime* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->txtCooltime->text, "25:03:04") << "a day or more keeps its hours";
    *clock.now += 4s;
    // Gives the popup's ticker time to fire. The clock was moved four seconds by hand, and the
    // text follows the clock rather than the number of frames.
    Frame(11);
    EXPECT_EQ(popup->txtCooltime->text, "25:03:00") << "the one-second ticker";
    // One second past the end must read as zero, not as a negative time. The update is called
    // directly, so no ticker is needed.
    clock.now = ServerTimeFromEpochMilliseconds(endMs) + 1s;
    popup->UpdateTimer();
    EXPECT_EQ(popup->txtCooltime->text, "00:00:00");
}

TEST_F(CooltimeConfirmTest, AnErrorPushOrTheRetryPromptWhileWaitingForceCloses) {
    PopupConfirmPurchase_MultiCooltime* popup = Open();
    ASSERT_NE(popup, nullptr);
    // The push carries an error and no box data; while the popup waits, that alone has to close
    // it.
    proto::LeagueBoxRewardTimeRes1_2 failed;
    failed.set_error(proto::INVALID_RESPONSE);
    server.Push(failed);
    Frame(2);
    EXPECT_EQ(Active<PopupConfirmPurchase_MultiCooltime>(), nullptr);

    popup = Open();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->IsPending());
    // The popup is still pending, as asserted above, so the prompt closes it.
    retry.SetValue(true);
    Frame(2);
    EXPECT_EQ(Active<PopupConfirmPurchase_MultiCooltime>(), nullptr) << "the prompt while the state is awaited";

    // Lowered before the next popup opens, so that raising it later is a change again and the
    // popup does not start under a prompt.
    retry.SetValue(false);
    popup = Open();
    ASSERT_NE(popup, nullptr);
    // The state ends the wait. The same prompt that closed the previous popup must now leave this
    // one open.
    server.Push(State(300, 200, 5, 2));
    Frame();
    retry.SetValue(true);
    Frame(2);
    EXPECT_NE(Active<PopupConfirmPurchase_MultiCooltime>(), nullptr) << "not once the state arrived";
}

}  // namespace
}  // namespace tavor
