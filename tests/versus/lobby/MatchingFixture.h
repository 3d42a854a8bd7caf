/*
 * SetUp starts a play session in multi mode, builds the matching area under a hidden object and
 * wires its cards, buttons and services by hand; Search then shows it. What the area and cards ask
 * of their services lands in one MatchingRecord, which a test reads after running frames. Server
 * answers travel the other way: CardOf builds a card, Bytes encodes the cards one by one, and Push
 * hands the bytes to the fake server under the message's full name. The engine is one shared
 * instance, so it is reset before and after each test.
 */
#pragma once
// The versus lobby's matching screen built by hand: the screen with its two
// cards (two assistant cards and backgrounds each) on an object that starts
// hidden, the play session over a scripted server, and every service
// recorded. `Response` builds the server's answer; `Bytes` encodes cards in
// a chosen arrival order.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Multi.pb.h"
#include "app/play/GlobalPlayInfo.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/tasks/Observable.h"
#include "proto/messages/MessageConventions.h"
#include "roles/Analytics.h"
#include "roles/BusyIndicator.h"
#include "roles/Scenes.h"
#include "roles/Sounds.h"
#include "roles/Tutorials.h"
#include "skills/characters/PuxGameCharacterCard.h"
#include "support/FakeGameServer.h"
#include "support/StageMapBuilder.h"
#include "ui/widgets/icons/ProfileIcon.h"
#include "versus/lobby/PuxmMatchingArea.h"
#include "versus/VersusFrames.h"
#include "versus/VersusSounds.h"

namespace tavor::test {

// AreaServices sets this as the player's number and Response puts it on the card under key 0. The
// rival's card carries 4242, so the number tells the two cards apart.
inline constexpr std::int64_t kMyUserNo = 777;

// The moves, and the engine time of the first; the scene in front is the
// versus lobby unless a test sets it.
class StampedScenes final : public Scenes {
public:
    void GoToScene(SCENE_TYPE type) override {
        // The test for an empty list must come before push_back, or no move would be timed. Later
        // moves leave the time alone: moves at 2.0 and 5.0 give firstAt 2.0.
        if (moves.empty()) firstAt = engine::Engine::Instance().time().time();
        moves.push_back(type);
    }
    SCENE_TYPE CurrentScene() const override { return current; }
    void RestartGame() override { ++restarts; }

    std::vector<SCENE_TYPE> moves;
    // Negative until the first move, so a test can tell "no move yet" from a move at time 0.
    double firstAt = -1.0;
    SCENE_TYPE current = SCENE_TYPE::PuxmMainScene;
    int restarts = 0;
};

// Collects the calls that the services made by AreaServices and CardServices receive. Each list
// keeps its own call order, but nothing here orders an entry of one list against an entry of
// another, apart from the times stored with the events and the first move.
struct MatchingRecord {
    struct Event {
        MatchingTag tag;
        MultiPlayMode mode;
        float time;
        std::int32_t enemyPoints;
    };
    std::vector<Event> events;
    RecordingAnalytics analytics;
    // The effects (once, effect channel) and the music (looping, music
    // channel) are the keys of `sounds` played that way.
    RecordingSounds sounds;
    RecordingBusyIndicator indicator;
    StampedScenes sceneFlow;
    // This and the other reference members are short names into recorders held by the same object,
    // so they are declared after the recorder they bind to. A copied record would still refer to
    // the lists of the one it was copied from.
    std::vector<SCENE_TYPE>& scenes = sceneFlow.moves;
    double& sceneAt = sceneFlow.firstAt;
    RecordingPlayerData player;
    std::vector<proto::UserLocationCode>& locations = player.locations;
    int& locationRestores = player.restores;
    int endListens = 0;
    int roomLeaves = 0;
    RecordingBoxes boxes;
    std::vector<MatchingCharInfoArgs> charInfos;
    std::vector<std::pair<MULTI_PLAYER_TYPE, proto::CharacterCode>> models;
    RecordingTutorials tutorials;
    bool& tutorial = tutorials.running;

    std::vector<std::string> Effects() const { return EffectKeys(sounds); }
    std::vector<std::string> Music() const { return MusicKeys(sounds); }
};

class MatchingFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::ResetForTests();
        engine::Debug::Clear();
        play = std::make_unique<GlobalPlayInfo>(server);
        play->InitData();
        play->gameMode.SetValue(proto::GAME_MODE_MULTI);
        auto& e = engine::Engine::Instance();
        areaObject = e.CreateObject("SearchingArea");
        // Hidden before the area is added, so every reference and service below is in place by the
        // time Search activates the object.
        areaObject->SetActive(false);
        area = areaObject->AddComponent<PuxmMatchingArea>();
        area->me = engine::Ref<PuxmMatchingUserData>(Card("Me"));
        area->enemy = engine::Ref<PuxmMatchingUserData>(Card("Enemy"));
        area->animEnemyMatching = engine::Ref<engine::GameObject>(e.CreateObject("EnemyLight", &areaObject->transform()));
        engine::GameObject* cancel = e.CreateObject("Cancel", &areaObject->transform());
        area->btnCancel = engine::Ref<engine::Button>(cancel->AddComponent<engine::Button>());
        area->objSearching = engine::Ref<engine::GameObject>(e.CreateObject("Searching", &areaObject->transform()));
        area->objVs = engine::Ref<engine::GameObject>(e.CreateObject("Vs", &areaObject->transform()));
        // Services come last because both builders take play.get(), which needs the session made
        // at the top of SetUp, and because the cards they go to must exist.
        area->SetServices(AreaServices());
        area->me->SetServices(CardServices());
        area->enemy->SetServices(CardServices());
    }
    void TearDown() override { engine::Engine::ResetForTests(); }

    // Builds one card as a child of areaObject, which must already be set, and hangs every part it
    // refers to below the card's own object. Both cards use the same child names, so a part is
    // reached through its card and not by name alone.
    PuxmMatchingUserData* Card(const char* name) {
        auto& e = engine::Engine::Instance();
        engine::GameObject* object = e.CreateObject(name, &areaObject->transform());
        auto* card = object->AddComponent<PuxmMatchingUserData>();
        auto child = [&](const char* n) { return engine::Ref<engine::GameObject>(e.CreateObject(n, &object->transform())); };
        card->objProfile = child("Profile");
        card->objSearching = child("Searching");
        card->objBombBg = child("BombBg");
        card->objGrade = child("Grade");
        card->goBadge = child("Badge");
        card->badgeIcon = child("BadgeIcon");
        card->nickname = engine::Ref<engine::Text>(child("Nickname")->AddComponent<engine::Text>());
        card->point = engine::Ref<engine::Text>(child("Point")->AddComponent<engine::Text>());
        card->grade = engine::Ref<engine::Text>(child("GradeText")->AddComponent<engine::Text>());
        card->imgAtkLine = engine::Ref<engine::Image>(child("AtkLine")->AddComponent<engine::Image>());
        card->btnClickCharacter = engine::Ref<engine::Button>(child("Character")->AddComponent<engine::Button>());
        for (int i = 0; i < 2; ++i) {
            card->objSubBg[i] = child(i == 0 ? "SubBg1" : "SubBg2");
            auto* sub = child(i == 0 ? "Sub1" : "Sub2")->AddComponent<PuxGameCharacterCard>();
            // The button sits on the sub card's own object, with no child of its own.
            sub->btnCard = engine::Ref<engine::Button>(sub->gameObject().AddComponent<engine::Button>());
            card->subCharacterCard[i] = engine::Ref<PuxGameCharacterCard>(sub);
        }
        return card;
    }

    // Also writes the player's number into the record, so calling it has an effect beyond the
    // returned value. The lambdas capture this fixture and must not be called once it is gone.
    PuxmMatchingArea::Services AreaServices() {
        rec.player.userNo = kMyUserNo;
        PuxmMatchingArea::Services s{
            .sounds = rec.sounds,
            .indicator = rec.indicator,
            .player = rec.player,
            .scenes = rec.sceneFlow,
            .analytics = rec.analytics,
            .boxes = rec.boxes,
            .relogin = reloginFlag,
            .tutorials = rec.tutorials};
        s.server = &server;
        s.play = play.get();
        s.trackMatching = [this](MatchingTag tag, MultiPlayMode mode, float time, std::int32_t points) {
            rec.events.push_back({tag, mode, time, points});
        };
        // Accepts the placement and keeps nothing, so a test on this fixture cannot check where
        // characters were placed.
        s.placeCharacter = [](PuxCharacterManager::ControllerType, PuxCharacterManager::Location) {};
        s.listenMultiGameEnd = [this] { ++rec.endListens; };
        s.leaveRoom = [this] { ++rec.roomLeaves; };
        return s;
    }

    PuxmMatchingUserData::Services CardServices() {
        PuxmMatchingUserData::Services s{.sounds = rec.sounds, .scenes = rec.sceneFlow};
        s.play = play.get();
        // Same name and points as the player's card in Response, so the screen shows "Me" with
        // 1200 whichever source it reads.
        s.me = [] {
            PuxmMatchingUserData::PlayerCard card;
            card.nickname = "Me";
            card.mmrPoints = 1200;
            return card;
        };
        s.showModel = [this](MULTI_PLAYER_TYPE side, proto::CharacterCode code) { rec.models.emplace_back(side, code); };
        s.openCharInfo = [this](const MatchingCharInfoArgs& args) { rec.charInfos.push_back(args); };
        return s;
    }

    // The screen shown and searching.
    void Search() {
        areaObject->SetActive(true);
        area->ShowSearching(nullptr);
    }

    // Without a team the card holds one character with code NONE; an empty team gives a card with
    // no character data at all. Every character gets rank 2.
    static proto::MatchingInfo CardOf(std::int64_t userNo, const std::string& name, std::int32_t points,
                                      std::vector<proto::CharacterCode> team = {proto::CHARACTER_CODE_NONE}) {
        proto::MatchingInfo card;
        card.set_userno(userNo);
        card.set_nickname(name);
        card.set_mmrpoints(points);
        for (const proto::CharacterCode code : team) {
            proto::CharacterData* character = card.add_characterdata();
            character->set_charactercode(code);
            character->set_rank(2);
        }
        return card;
    }
    // A 4x4 map with 7 viruses on the board and 5 more to come in its lines.
    static std::string MapBytes() {
        StageMapBuilder builder(4, 4, 2);
        // Both counts are set before Bytes is called, since the encoding holds the map as it
        // stands at that moment.
        builder.Map().mapVirusCount = 7;
        builder.Map().regenVirusCount = 5;
        const std::vector<std::uint8_t> bytes = builder.Bytes();
        return std::string(bytes.begin(), bytes.end());
    }
    // The encoding of a response whose cards arrive in the order given, each
    // under its key, then the map.
    static std::vector<std::uint8_t> Bytes(const std::vector<std::pair<std::int64_t, proto::MatchingInfo>>& cards,
                                           const std::string& mapData) {
        std::vector<std::uint8_t> body;
        // One message per card, because protobuf does not promise the order in which a map's
        // entries are written. Joined encodings of one message type parse as a single merged
        // message, so the entries arrive in the order of `cards`; if a key comes twice, the later
        // card wins.
        for (const auto& [key, card] : cards) {
            proto::UserMatchingRes one;
            (*one.mutable_matchingusermap())[key] = card;
            const std::vector<std::uint8_t> part = EncodeMessage(one);
            body.insert(body.end(), part.begin(), part.end());
        }
        proto::UserMatchingRes map;
        map.set_mapdata(mapData);
        const std::vector<std::uint8_t> part = EncodeMessage(map);
        body.insert(body.end(), part.begin(), part.end());
        return body;
    }
    // The rival has three characters and 1555 points against the player's one and 1200, so swapped
    // cards show up in a test.
    std::vector<std::uint8_t> Response(const std::string& mapData = MapBytes()) const {
        return Bytes({{0, CardOf(kMyUserNo, "Me", 1200)},
                      {1, CardOf(4242, "Rival", 1555,
                                 {proto::CHARACTER_CODE_NONE, proto::CHARACTER_CODE_NONE, proto::CHARACTER_CODE_NONE})}},
                     mapData);
    }
    // Sends the body untouched, which keeps the card order Bytes chose. The name comes from the
    // descriptor, so it follows the message type if that is renamed.
    std::size_t Push(const std::vector<std::uint8_t>& body) {
        return server.PushRaw(proto::UserMatchingRes::descriptor()->full_name(), body);
    }

    static double Now() { return engine::Engine::Instance().time().time(); }
    static void Frames(int n) { engine::Engine::Instance().RunFrames(n, kFrame); }
    // Rounds up to whole frames, so the time run is not cut short: with frames of 0.02 s, 0.05 s
    // would be 2.5 frames and runs 3.
    static void Seconds(double seconds) { Frames(static_cast<int>(std::ceil(seconds / kFrame))); }

    std::vector<MatchingTag> Tags() const {
        std::vector<MatchingTag> tags;
        for (const auto& event : rec.events) tags.push_back(event.tag);
        return tags;
    }
    // An unset reference counts as not shown.
    static bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->activeSelf(); }

    // Members go in reverse order, so rec is destroyed first and play before the server it was
    // built on. TearDown has reset the engine by then, before the record that the services write
    // to disappears.
    FakeGameServer server;
    std::unique_ptr<GlobalPlayInfo> play;
    // Setting this property is how a test reports a new login; reloginFlag, built on it and so
    // declared after it, is what the area receives.
    engine::ReactiveProperty<bool> reloggedIn{false};
    PropertyFlag reloginFlag{reloggedIn};
    engine::GameObject* areaObject = nullptr;
    PuxmMatchingArea* area = nullptr;
    MatchingRecord rec;
};

}  // namespace tavor::test
