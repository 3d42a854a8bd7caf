/*
 * Checks the data download popup: the size it shows, the free space it demands, its rotating tips,
 * its progress text and the error raised when the bundle loader is not ready. The fixture feeds
 * the popup through static services whose lambdas read fixture members, so a test sets byte
 * counts, free space or the reward first and then calls Open. The popup's widgets are built by
 * hand, and results are read from their texts and from the recorders.
 */
#include "settings/startup/PopupDataDownload.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/master/TutorialTable.h"
#include "app/master/TutorialWire.h"
#include "assets/bundle/AssetBundleErrorUi.h"
#include "assets/bundle/AssetBundleUtils.h"
#include "engine/Debug.h"
#include "platform/device/DeviceInfo.h"
#include "ui/popup/MsgBoxFixture.h"

namespace tavor {
namespace {

// Tutorial services without side effects, needed only to construct the table.
class QuietTutorialServices final : public TutorialTableServices {
public:
    void CompleteTutorial(const std::vector<std::int32_t>&, bool) override {}
    void ShowNotice(std::string_view, std::string_view, std::function<void()> onClosed) override {
        // Reports the notice as closed straight away so a caller waiting for it can go on; the
        // check matters because calling an empty std::function throws.
        if (onClosed) onClosed();
    }
};

class RecordingErrorUi final : public IAssetBundleErrorUi {
public:
    std::vector<int> boxes;
    bool IsIndicatorShown() const override { return false; }
    void HideIndicator() override {}
    // Keeps only the error code and drops the callback, so nothing that depends on the box being
    // answered will run.
    void OpenErrorBox(RestartBoxRequest request, std::function<void()>) override { boxes.push_back(request.error.Code()); }
    void RestartGame() override {}
};

class PopupDataDownloadTest : public test::MsgBoxFixture {
protected:
    void SetUp() override {
        MsgBoxFixture::SetUp();
        Register<PopupMsgBox>();
        AssetBundleUtils::ResetForTests();
        errorUi = std::make_shared<RecordingErrorUi>();
        AssetBundleUtils::SetErrorUi(errorUi);
        // Short formats make the expected texts easy to derive: a total of 5 gives "5.0 MB", and 9
        // free against 10 needed gives "free 9 need 10".
        test::AddBuiltInMessages("Popup_DataDownload", {{"Size", "{0:F1} MB"},
                                                        {"Downloading", "{0:F1}/{1:F1} MB"},
                                                        {"NotEnoughSpace", "free {0} need {1}"}});
        test::AddBuiltInMessages("Tutorial_Explain", {{"TipA_1", "tip a1"},
                                                      {"TipA_2", "tip a2"},
                                                      {"TipB_1", "tip b1"},
                                                      {"TipC_1", "not a replay tip"}});
        Localization::Inst();
        // Two replayable picture tutorials (A with two tips, B with one) and
        // one that is not replayable.
        auto a = test::TutorialRow(100, 3);
        a.set_tutorialtype(proto::TUTORIAL_TYPE_POPUP_IMAGE);
        a.set_tutorialreplay(1);
        auto b = test::TutorialRow(101, 5);
        b.set_tutorialtype(proto::TUTORIAL_TYPE_POPUP_IMAGE);
        b.set_tutorialreplay(1);
        auto c = test::TutorialRow(102, 4);
        // No replay flag is set here, so TipC_1 must stay out of the tip list although its message
        // exists.
        c.set_tutorialtype(proto::TUTORIAL_TYPE_POPUP_IMAGE);
        auto download = test::TutorialRow(PopupDataDownload::DownloadTutorialId, 9);
        // Links the download tutorial to reward 77, the index the popup passes to rewardReceived
        // to decide on the gift icon.
        download.set_rewardidx(77);
        std::vector<test::gp::TutorialDetailBaseData> lines(3);
        // Each line ties a tutorial id to a message key prefix; the tips are that prefix plus _1,
        // _2 and so on, so TipA yields TipA_1 and TipA_2.
        lines[0].set_event_id(100);
        lines[0].set_tutorialmsgkey("TipA");
        lines[1].set_event_id(101);
        lines[1].set_tutorialmsgkey("TipB");
        lines[2].set_event_id(102);
        lines[2].set_tutorialmsgkey("TipC");
        table = std::make_unique<TutorialTable>(tutorialServices);
        table->SetData(test::TutorialTables({a, b, c, download}, lines), {}, 0);
        PopupDataDownload::Services s{.scenes = scenes};
        // Looks the table up at call time, so a test may replace it before opening the popup.
        s.tutorials = [this]() -> const TutorialTable* { return table.get(); };
        s.rewardReceived = [this](std::int32_t idx) { return idx == receivedReward; };
        s.trackFunnel = [this](const char* step) { steps.emplace_back(step); };
        s.setSplashLogoAssetDownloadFlag = [this] { splash = true; };
        s.textPackBytes = [this] { return packBytes; };
        s.bundleBytes = [this](const std::vector<std::string>&) { return bundleBytes; };
        PopupDataDownload::SetServices(std::move(s));
        // Creates the objects the popup expects to find assigned, all as children of its own
        // object. A widget field added to the popup and used by it needs a line here too.
        RegisterPopup<PopupDataDownloadWithTips>({}, [](PopupDataDownloadWithTips& p) {
            auto* go = &p.gameObject();
            auto add = [go](const char* name) { return engine::GameObject::Create(name, &go->transform()); };
            p._noticeRoot = add("Notice");
            p._downloadingRoot = add("Downloading");
            p._finishRoot = add("Finish");
            p._progressRoot = add("Progress");
            p._sizeText = add("Size")->AddComponent<engine::Text>();
            p._continueButton = add("Continue")->AddComponent<engine::Button>();
            p._progress = add("Fill")->AddComponent<engine::Image>();
            p._progressText = add("Percent")->AddComponent<engine::Text>();
            p._downloadingText = add("DownloadingText")->AddComponent<engine::Text>();
            p._tipText = add("Tip")->AddComponent<engine::Text>();
            p._tipIndexText = add("TipIndex")->AddComponent<engine::Text>();
            p._giftIconsAndTexts.emplace_back(add("Gift"));
        });
        // Plenty of room by default, so only the tests about space need to set their own figure.
        SetFreeSpace(1000);
    }
    void TearDown() override {
        // The service lambdas capture this fixture, so they must be dropped before the table and
        // the fixture go away.
        PopupDataDownload::ClearServices();
        AssetBundleUtils::ResetForTests();
        platform::SetDeviceInfo(nullptr);
        table.reset();
        MsgBoxFixture::TearDown();
    }
    static void SetFreeSpace(std::int64_t megabytes) {
        platform::FixedDeviceInfo::Facts facts;
        facts.freeStorageMegabytes = megabytes;
        platform::SetDeviceInfo(std::make_shared<platform::FixedDeviceInfo>(facts));
    }
    // Opens the popup for one bundle and runs three frames before looking it up. The result can be
    // null, so callers assert on it before use.
    PopupDataDownloadWithTips* Open() {
        stack->Open<PopupDataDownloadWithTips>(PopupDataDownload::Args{{"bundle.a"}});
        Frame(3);
        return Active<PopupDataDownloadWithTips>();
    }

    // Declared ahead of the table built with it, so it is also destroyed after the table.
    QuietTutorialServices tutorialServices;
    std::unique_ptr<TutorialTable> table;
    std::shared_ptr<RecordingErrorUi> errorUi;
    std::int64_t packBytes = 0;
    std::uint32_t bundleBytes = 0;
    // Reward index reported as received; -1 does not match 77, so the gift shows unless a test
    // changes this.
    int receivedReward = -1;
    RecordingScenes scenes;
    bool splash = false;
    std::vector<std::string> steps;
};

TEST_F(PopupDataDownloadTest, AnUninitialisedLoaderIsAssetError10AndNoCompletion) {
    bool completed = false;
    PopupDataDownloadWithTips::DownloadDataFiles({"bundle.a"}, [&] { completed = true; });
    EXPECT_FALSE(completed);
    // The failure shows up as error box code 10, while the completion callback must stay uncalled.
    EXPECT_EQ(errorUi->boxes, std::vector<int>{10});
    bool logged = false;
    for (const auto& e : engine::Debug::Entries()) {
        // Gathers over all entries because other messages may be logged around the expected one.
        logged |= e.text.find("AssetBundleLoader is not initialized yet") != std::string::npos;
    }
    EXPECT_TRUE(logged);
}

TEST_F(PopupDataDownloadTest, FreeSpaceOfTwiceTheTotalPasses) {
    packBytes = 3 * 1024 * 1024;
    bundleBytes = 2 * 1024 * 1024;
    // The limit is inclusive: 3 MB of text pack plus 2 MB of bundles is 5 MB, doubled is 10, and
    // exactly 10 free is enough.
    SetFreeSpace(10);
    auto* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_FLOAT_EQ(popup->SizeTotal(), 5.0f);
    EXPECT_EQ(popup->_sizeText->text, "5.0 MB");
    EXPECT_TRUE(popup->IsContinueEnabled());
    EXPECT_TRUE(splash);
    EXPECT_EQ(steps, std::vector<std::string>{"DATA_DOWNLOAD"});
    EXPECT_TRUE(popup->_giftIconsAndTexts[0]->activeSelf()) << "the download reward is not received yet";
}

TEST_F(PopupDataDownloadTest, TooLittleSpaceAsksForARestart) {
    packBytes = 3 * 1024 * 1024;
    bundleBytes = 2 * 1024 * 1024;
    // One megabyte below the needed 10, which disables the continue button and raises the message
    // box.
    SetFreeSpace(9);
    // Equal to the download tutorial's reward index, so the gift icon must be hidden this time.
    receivedReward = 77;
    auto* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->IsContinueEnabled());
    EXPECT_FALSE(popup->_giftIconsAndTexts[0]->activeSelf());
    auto* box = Active<PopupMsgBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->messageText->text, "free 9 need 10");
    EXPECT_EQ(stack->Handles().back()->SortingOrder, POPUP_DEPTH::OVER_THE_TUTORIAL);
    // Confirming the box is what triggers the restart; the count is read after two more frames.
    stack->Close<PopupMsgBox>(POPUP_RESULT_ID::OK);
    Frame(2);
    EXPECT_EQ(scenes.restarts, 1);
}

TEST_F(PopupDataDownloadTest, PercentShowsNoDecimalsOnlyAtOne) {
    EXPECT_EQ(PopupDataDownload::PercentText(1.0f), "100%");
    // Anything below one keeps two decimals, so 0.999 reads 99.90% and cannot be mistaken for a
    // finished download.
    EXPECT_EQ(PopupDataDownload::PercentText(0.999f), "99.90%");
    EXPECT_EQ(PopupDataDownload::PercentText(0.0f), "0.00%");
}

TEST_F(PopupDataDownloadTest, TipKeysComeFromReplayablePictureTutorials) {
    EXPECT_EQ(PopupDataDownloadWithTips::BuildTipKeys(table.get()),
              (std::vector<std::string>{"TipA_1", "TipA_2", "TipB_1"}));
}

TEST_F(PopupDataDownloadTest, TipsTurnEveryTwoSecondsUntilTurnedByHand) {
    auto* popup = Open();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->IsContinueEnabled());
    // Tips are checked from here on, after the continue button has started the download stage.
    ASSERT_TRUE(popup->_continueButton->Click());
    Frame(2);
    EXPECT_EQ(popup->_tipText->text, "tip a1");
    EXPECT_EQ(popup->_tipIndexText->text, "1/3");
    // 20 frames of 0.1 s make one interval, moving the index from 0 to 1.
    engine().RunFrames(20, 0.1);  // 2 s
    EXPECT_EQ(popup->TipIndex(), 1);
    EXPECT_TRUE(popup->IsTipRotating());
    popup->PrevTip();
    // The first step goes from 1 to 0, the second wraps to 2. The index counts from zero and the
    // label from one, hence "3/3".
    popup->PrevTip();  // from the first: wraps to the last
    Frame(2);
    EXPECT_EQ(popup->TipIndex(), 2);
    EXPECT_EQ(popup->_tipIndexText->text, "3/3");
    EXPECT_FALSE(popup->IsTipRotating());
    // Five seconds would be enough for two more automatic turns, so an unchanged index shows that
    // turning by hand stopped the rotation.
    engine().RunFrames(50, 0.1);
    EXPECT_EQ(popup->TipIndex(), 2) << "no more turning by itself";
    // Wraps the other way, from the last tip at 2 back to 0.
    popup->NextTip();
    Frame(2);
    EXPECT_EQ(popup->_tipText->text, "tip a1");
}

TEST_F(PopupDataDownloadTest, AZeroTotalShowsAFullBarAndNoTipsShowNothing) {
    // Must happen before Open so that the popup sees a table without rows.
    table = std::make_unique<TutorialTable>(tutorialServices);  // no tips
    auto* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_FLOAT_EQ(popup->SizeTotal(), 0.0f);
    ASSERT_TRUE(popup->_continueButton->Click());
    Frame(3);
    EXPECT_TRUE(popup->TipKeys().empty());
    EXPECT_EQ(popup->_tipText->text, "");
    // With no tips the label stays blank instead of showing a count such as "1/0".
    EXPECT_EQ(popup->_tipIndexText->text, "");
    // Both byte counts are zero here, where a plain ratio would be 0/0; the popup must report a
    // full bar instead.
    EXPECT_FLOAT_EQ(popup->Progress(), 1.0f);
    EXPECT_EQ(popup->_progressText->text, "100%");
}

}  // namespace
}  // namespace tavor
