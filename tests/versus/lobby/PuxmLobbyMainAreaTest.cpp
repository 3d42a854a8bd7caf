/*
 * Runs the lobby panel and its character info on the test engine, with outside services replaced
 * by lambdas that write to fixture members. A test clicks a button, calls OnStart or changes a
 * value, runs frames where the panel needs them, and then reads those members. The callbacks
 * handed out for the offer's close, the trail's arrival and the equip answer are kept in the
 * fixture, so the test decides when and how the outside world replies. The engine is reset both
 * before and after a test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/master/GlobalMaster.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/player/GlobalMyInfo.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "roles/Popups.h"
#include "roles/Sounds.h"
#include "skills/characters/PuxGameCharacterCard.h"
#include "support/FakeGameServer.h"
#include "versus/lobby/PuxmLobbyMainArea.h"
#include "versus/lobby/PuxmMainCharacterInfo.h"
#include "versus/VersusFrames.h"

namespace tavor::test {
namespace {

// The lobby panel with its buttons and character info over a player whose
// versus team is a doctor and one assistant; popups, the trail, coins and
// the equip request recorded.
class LobbyPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Engine and log are reached through statics, so whatever an earlier test left in them has
        // to go first.
        engine::Engine::ResetForTests();
        engine::Debug::Clear();
        play = std::make_unique<GlobalPlayInfo>(server);
        play->InitData();
        proto::OwnedCharactersData owned;
        // Both characters are owned at rank 3, the number that the grade text and the doctor's
        // info are checked against later.
        for (const int code : {proto::CHARACTER_CODE_DR_02, proto::CHARACTER_CODE_SUB_01}) {
            auto* c = owned.add_characterlist();
            c->set_charactercode(static_cast<proto::CharacterCode>(code));
            c->set_rank(3);
        }
        // No slot after the assistant's is filled, so subCharacterCard[0] shows the assistant and
        // subCharacterCard[1] is the empty card that the buddy test taps.
        auto& multi = (*owned.mutable_equippedcharactermap())[proto::GAME_MODE_MULTI];
        (*multi.mutable_slotmap())[0] = proto::CHARACTER_CODE_DR_02;
        (*multi.mutable_slotmap())[1] = proto::CHARACTER_CODE_SUB_01;
        me.SetOwnedCharacters(owned);

        auto& e = engine::Engine::Instance();
        engine::GameObject* object = e.CreateObject("Panel");
        // The object stays inactive while buttons, services and doors are set and is switched on
        // last, so the panel first becomes active with everything in place.
        object->SetActive(false);
        panel = object->AddComponent<PuxmLobbyMainArea>();
        auto button = [&](const char* name, engine::GameObject& parent) {
            return engine::Ref<engine::Button>(e.CreateObject(name, &parent.transform())->AddComponent<engine::Button>());
        };
        panel->btnBattle = button("btnBattle", *object);
        panel->btnRanking = button("btnRanking", *object);
        panel->btnRankingLock = button("btnRankingLock", *object);
        panel->btnFriendBattle = button("btnFriendBattle", *object);
        panel->btnTutorial = button("btnTutorial", *object);
        engine::GameObject* infoObject = e.CreateObject("CharacterInfo", &object->transform());
        info = infoObject->AddComponent<PuxmMainCharacterInfo>();
        info->btnSelectMainCharacter = button("Doctor", *infoObject);
        info->textGrade = engine::Ref<engine::Text>(e.CreateObject("Grade", &infoObject->transform())->AddComponent<engine::Text>());
        // Card i stands for slot i + 1, because slot 0 is the doctor's: unequipping the
        // assistant's SLOT_TYPE_2 empties card 0.
        for (std::size_t i = 0; i < 2; ++i) {
            auto* card = e.CreateObject(i == 0 ? "Sub1" : "Sub2", &infoObject->transform())->AddComponent<PuxGameCharacterCard>();
            card->btnCard = engine::Ref<engine::Button>(card->gameObject().AddComponent<engine::Button>());
            info->subCharacterCard[i] = engine::Ref<PuxGameCharacterCard>(card);
        }
        panel->characterInfo = engine::Ref<PuxmMainCharacterInfo>(info);
        panel->SetServices(PanelServices());
        info->SetServices(InfoServices());
        PuxmLobbyDoors doors;
        doors.setNoTouchPanel = [this](bool on) { noTouch.push_back(on); };
        // The x of 1 is what the coin test looks for to know that the trail started here.
        doors.trailStart = [] { return engine::Vector3{1, 2, 0}; };
        doors.getBoxKey = [this] { ++boxKeys; };
        panel->SetDoors(doors);
        object->SetActive(true);
        // By the end of this frame the team has been drawn once, which is why the tests find
        // exactly one entry in doctors.
        Frames(1);
    }
    // The services capture this fixture, and TearDown runs before its members are destroyed, so
    // the reset happens while everything they point at still exists.
    void TearDown() override { engine::Engine::ResetForTests(); }

    PuxmLobbyMainArea::Services PanelServices() {
        PuxmLobbyMainArea::Services s{.sounds = sounds};
        s.play = play.get();
        // Counts the check first and runs the guarded action only while contentOutdated is false.
        // A blocked click therefore still raises the count.
        s.contentCheck = [this](std::function<void()> then) {
            ++contentChecks;
            if (!contentOutdated) then();
        };
        // The close callback is dropped, so a popup opened this way never reports a result.
        s.openPopup = [this](const std::string& name, PopupParam, std::function<void(POPUP_RESULT_ID)>) {
            opened.push_back(name);
            return true;
        };
        // Keeps the close callback instead of calling it: for the panel the offer stays open until
        // the test calls closeOffer with a result.
        s.openOfferPopup = [this](const std::string& name, const PuxmLobbyMainArea::Offer&,
                                  std::function<void(POPUP_RESULT_ID)> closed) {
            opened.push_back(name);
            closeOffer = std::move(closed);
            return true;
        };
        s.openReplayTutorial = [this](std::int32_t id) { replays.push_back(id); };
        s.leagueGrade = [] { return 1; };
        // The optional is empty by default, which means no offer, and the coin tests get their
        // trail without closing anything first.
        s.lobbyOffer = [this] { return offer; };
        s.deleteLobbyOffer = [this] { ++offerDeletes; };
        // Records the x of the start and the flight time, and holds the arrival back until the
        // test calls arrive.
        s.showTrailCoin = [this](engine::Vector3 from, engine::Vector3, float, float flight, std::function<void()> arrived) {
            trails.push_back({from.x, flight});
            arrive = std::move(arrived);
        };
        s.addCoins = [this](std::int32_t coins) { added.push_back(coins); };
        return s;
    }
    PuxmMainCharacterInfo::Services InfoServices() {
        PuxmMainCharacterInfo::Services s{.sounds = sounds, .popups = infoPopups, .connection = connection};
        s.me = &me;
        // ParamAs gives null for another argument type, so a popup fills only the record that fits
        // its argument.
        s.openPopup = [this](const std::string& name, PopupParam param, std::function<void()>) {
            opened.push_back(name);
            if (const auto* buddy = ParamAs<LobbyBuddyArgs>(param)) buddyScroll.push_back(buddy->moveScrollSubCharacterArea);
            if (const auto* args = ParamAs<LobbyCharInfoArgs>(param)) charInfo = *args;
            return true;
        };
        s.showDoctor = [this](proto::CharacterCode code) { doctors.push_back(code); };
        // Passes the action straight on: contentOutdated blocks the panel's services only, not the
        // character info.
        s.contentCheck = [](std::function<void()> then) { then(); };
        // Nothing answers by itself. A request stays pending until the test calls answer, with a
        // response or with nullopt for no answer at all.
        s.equipRequest = [this](const proto::EquipCharacterReq& req,
                                std::function<void(std::optional<proto::EquipCharacterRes>)> done) {
            requests.push_back(req);
            answer = std::move(done);
        };
        return s;
    }

    static void Frames(int n) { engine::Engine::Instance().RunFrames(n, kFrame); }
    // Reads the player's data and not the cards, so a test can tell a changed team from a redrawn
    // one.
    proto::CharacterCode Slot(proto::CharacterSlotType slot) const {
        return me.GetAllCharacter(proto::GAME_MODE_MULTI)->code[static_cast<std::size_t>(slot)].Value();
    }

    FakeGameServer server;
    // Built from server in SetUp and declared after it, so it is destroyed first.
    std::unique_ptr<GlobalPlayInfo> play;
    // Must stand before me, which is constructed from it.
    GlobalMaster master{"/nonexistent/tavor-lobby-panel-test", [] { return std::optional<std::string>(); }};
    GlobalMyInfo me{master, {}};
    PuxmLobbyMainArea* panel = nullptr;
    PuxmMainCharacterInfo* info = nullptr;
    int contentChecks = 0;
    RecordingSounds sounds;
    bool contentOutdated = false;
    std::vector<std::string> opened;
    std::vector<std::int32_t> replays;
    std::optional<PuxmLobbyMainArea::Offer> offer;
    std::function<void(POPUP_RESULT_ID)> closeOffer;
    int offerDeletes = 0;
    // For each trail, the x it starts from and its flight time in seconds.
    std::vector<std::pair<float, float>> trails;
    std::function<void()> arrive;
    std::vector<std::int32_t> added;
    // Keeps each switch in order, so a doubled or missing one shows up and not just the last
    // state.
    std::vector<bool> noTouch;
    int boxKeys = 0;
    RecordingPopups infoPopups;
    std::vector<bool> buddyScroll;
    std::optional<LobbyCharInfoArgs> charInfo;
    std::vector<proto::CharacterCode> doctors;
    RecordingConnection connection;
    std::vector<proto::EquipCharacterReq> requests;
    std::function<void(std::optional<proto::EquipCharacterRes>)> answer;
};

// With 120 coins won, one frame is enough for the no-touch panel to go on and the trail to start.
// Arrival pays the coins, and the panel goes off only after the hold.
TEST_F(LobbyPanelTest, CoinsWonFlyIntoTheBarAndTheNoTouchPanelHoldsOneMomentMore) {
    play->multiGetCoin = 120;
    panel->OnStart(nullptr);
    Frames(1);
    EXPECT_EQ(boxKeys, 1);
    ASSERT_EQ(trails.size(), 1u);
    EXPECT_FLOAT_EQ(trails[0].first, 1.0f) << "from the box's trail start";
    EXPECT_FLOAT_EQ(trails[0].second, PuxmLobbyMainArea::CoinFlightSeconds);
    EXPECT_EQ(noTouch, std::vector<bool>{true});
    EXPECT_TRUE(added.empty()) << "the coins count once the trail arrives";
    arrive();
    EXPECT_EQ(added, std::vector<std::int32_t>{120});
    // Back at 0 once paid, and a start with 0 shows no trail, so the same coins are not paid
    // twice.
    EXPECT_EQ(play->multiGetCoin, 0);
    // The cast cuts off a part frame and the 2 makes up for it: a hold of 10.6 frames would run
    // 12.
    engine::Engine::Instance().RunFrames(static_cast<int>(PuxmLobbyMainArea::NoTouchHoldSeconds / kFrame) + 2, kFrame);
    EXPECT_EQ(noTouch, (std::vector<bool>{true, false}));
}

TEST_F(LobbyPanelTest, NoCoinsWonNoTrail) {
    play->multiGetCoin = 0;
    panel->OnStart(nullptr);
    // Many frames instead of one, so that a trail starting late would be caught too.
    Frames(100);
    EXPECT_TRUE(trails.empty());
    EXPECT_TRUE(noTouch.empty()) << "the no-touch panel keeps the box's state";
}

// The offer's type picks the popup and the close result decides about deletion: a spot diamond
// closed with NONE leaves offerDeletes at 0, closed with EXIT it becomes 1.
TEST_F(LobbyPanelTest, TheLobbysOfferClosedWithNoneStaysAnyOtherResultDeletesIt) {
    struct Case {
        proto::SpecialOfferType type;
        POPUP_RESULT_ID result;
        const char* popup;
        int deletes;
    };
    const Case cases[] = {
        {proto::SPECIAL_OFFER_TYPE_SPOT_DIAMOND, POPUP_RESULT_ID::NONE, PuxmLobbyMainArea::SpotDiamondPopupName, 0},
        {proto::SPECIAL_OFFER_TYPE_SPOT_DIAMOND, POPUP_RESULT_ID::EXIT, PuxmLobbyMainArea::SpotDiamondPopupName, 1},
        {proto::SPECIAL_OFFER_TYPE_NONE, POPUP_RESULT_ID::OK, PuxmLobbyMainArea::SpecialOffersPopupName, 1},
    };
    for (const Case& c : cases) {
        // One panel goes through the cases in turn, so the records are emptied, or popups and
        // deletions of earlier cases would add up.
        opened.clear();
        offerDeletes = 0;
        trails.clear();
        offer = PuxmLobbyMainArea::Offer();
        offer->set_specialoffertype(c.type);
        play->multiGetCoin = 10;
        panel->OnStart(nullptr);
        Frames(3);
        ASSERT_EQ(opened, std::vector<std::string>{c.popup});
        EXPECT_TRUE(trails.empty()) << "the coins wait for the offer";
        closeOffer(c.result);
        Frames(2);
        EXPECT_EQ(offerDeletes, c.deletes) << static_cast<int>(c.result);
        EXPECT_EQ(trails.size(), 1u);
    }
}

// No frame runs between SetValue and the checks, so the two buttons must swap inside the value's
// change itself.
TEST_F(LobbyPanelTest, TheHiddenLeagueRankLocksTheRanking) {
    EXPECT_TRUE(panel->btnRanking->gameObject().activeSelf());
    EXPECT_FALSE(panel->btnRankingLock->gameObject().activeSelf());
    play->hideLeagueRankDisplay.SetValue(true);
    EXPECT_FALSE(panel->btnRanking->gameObject().activeSelf());
    EXPECT_TRUE(panel->btnRankingLock->gameObject().activeSelf());
}

TEST_F(LobbyPanelTest, TheButtonsRunTheContentCheckFirst) {
    ASSERT_TRUE(panel->btnFriendBattle->Click());
    EXPECT_EQ(opened, std::vector<std::string>{PuxmLobbyMainArea::FriendBattlePopupName});
    contentOutdated = true;
    ASSERT_TRUE(panel->btnFriendBattle->Click());
    EXPECT_EQ(opened.size(), 1u) << "new content: its prompt instead of the popup";
    EXPECT_EQ(sounds.Keys(), std::vector<std::string>{"SOUND_COMMON.Click_1"}) << "no tap sound behind the prompt";
    EXPECT_EQ(contentChecks, 2);
    // contentOutdated is still true here and the replay opens all the same: the tutorial button
    // does not wait for the content check.
    ASSERT_TRUE(panel->btnTutorial->Click());
    EXPECT_EQ(replays, std::vector<std::int32_t>{PuxmLobbyMainArea::MultiTutorialEventId});
}

TEST_F(LobbyPanelTest, TheTeamShowsAndAnEmptySlotOpensTheBuddyScreen) {
    EXPECT_EQ(doctors, std::vector<proto::CharacterCode>{proto::CHARACTER_CODE_DR_02});
    EXPECT_EQ(info->textGrade->text, "3");
    EXPECT_FALSE(info->subCharacterCard[0]->IsEmptySlot());
    ASSERT_TRUE(info->subCharacterCard[1]->IsEmptySlot());
    info->subCharacterCard[1]->OnClick_Card();
    EXPECT_EQ(opened, std::vector<std::string>{PuxmMainCharacterInfo::BuddyPopupName});
    EXPECT_EQ(buddyScroll, std::vector<bool>{true});
    // The openPopup lambda only records a name, so the test itself puts the screen on the stack
    // that OpenBuddy looks at.
    infoPopups.Push(PuxmMainCharacterInfo::BuddyPopupName);
    info->OpenBuddy(true);
    EXPECT_EQ(opened.size(), 1u) << "the buddy screen is on top already";
}

TEST_F(LobbyPanelTest, TheDoctorsInfoAndNoRedrawWhileACharacterInfoIsOpen) {
    ASSERT_TRUE(info->btnSelectMainCharacter->Click());
    ASSERT_TRUE(charInfo.has_value());
    EXPECT_EQ(charInfo->characterCode, proto::CHARACTER_CODE_DR_02);
    EXPECT_TRUE(charInfo->isMain);
    EXPECT_EQ(charInfo->rank, 3);
    EXPECT_EQ(charInfo->GameMode, proto::GAME_MODE_MULTI);
    charInfo->UnequipEvent();
    EXPECT_TRUE(requests.empty()) << "the doctor is never unequipped";
    // With this popup open, CharacterRefresh leaves the doctor alone and doctors keeps its single
    // entry from SetUp.
    infoPopups.Push(PuxmMainCharacterInfo::CharInfoPopupName);
    panel->CharacterRefresh();
    EXPECT_EQ(doctors.size(), 1u);
}

// Plays three answers in turn: a refusal, no answer, and a plain response. Only the last may
// change the slot.
TEST_F(LobbyPanelTest, UnequippingWaitsForTheServersYes) {
    info->OnButtonUnequipCharacter(proto::SLOT_TYPE_2);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].characterslot(), proto::SLOT_TYPE_2);
    // Unequipping is sent as a change to character code 0.
    EXPECT_EQ(requests[0].changecharactercode(), 0);
    EXPECT_EQ(requests[0].gamemode(), proto::GAME_MODE_MULTI);
    info->OnButtonUnequipCharacter(proto::SLOT_TYPE_2);
    EXPECT_EQ(requests.size(), 1u) << "one ask at a time";
    EXPECT_EQ(Slot(proto::SLOT_TYPE_2), proto::CHARACTER_CODE_SUB_01);
    proto::EquipCharacterRes refused;
    refused.set_error(proto::CHARACTER_SLOT_NOT_FOUND);
    answer(refused);
    EXPECT_EQ(Slot(proto::SLOT_TYPE_2), proto::CHARACTER_CODE_SUB_01);
    // Emptied so that the next answer has to come from a new request. Had the refusal not ended
    // the pending ask, the call below would hit an empty std::function and throw.
    answer = {};
    info->OnButtonUnequipCharacter(proto::SLOT_TYPE_2);
    answer(std::nullopt);
    EXPECT_EQ(Slot(proto::SLOT_TYPE_2), proto::CHARACTER_CODE_SUB_01) << "no answer: nothing changes";
    info->OnButtonUnequipCharacter(proto::SLOT_TYPE_2);
    answer(proto::EquipCharacterRes());
    EXPECT_EQ(Slot(proto::SLOT_TYPE_2), proto::CHARACTER_CODE_NONE);
    // No frame runs after the answer, so the card has to be redrawn within the callback.
    EXPECT_TRUE(info->subCharacterCard[0]->IsEmptySlot());
}

// Without a connection nothing is sent, and neither the slot nor its card may change ahead of an
// answer.
TEST_F(LobbyPanelTest, OfflineUnequippingIsRefused) {
    connection.connected = false;
    info->OnButtonUnequipCharacter(proto::SLOT_TYPE_2);
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(Slot(proto::SLOT_TYPE_2), proto::CHARACTER_CODE_SUB_01);
    EXPECT_FALSE(info->subCharacterCard[0]->IsEmptySlot());
}

}  // namespace
}  // namespace tavor::test
