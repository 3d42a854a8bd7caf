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
#include "skills/characters/PuxGameCharacterCard.h"
#include "support/FakeGameServer.h"
#include "support/StageMapBuilder.h"
#include "ui/widgets/icons/ProfileIcon.h"
#include "versus/lobby/PuxmMatchingArea.h"
#include "versus/VersusFrames.h"

namespace tavor::test {

inline constexpr std::int64_t kMyUserNo = 777;

struct MatchingRecord {
    struct Event {
        MatchingTag tag;
        MultiPlayMode mode;
        float time;
        std::int32_t enemyPoints;
    };
    std::vector<Event> events;
    int flushes = 0;
    std::vector<std::string> effects;
    std::vector<std::string> music;
    std::vector<SCENE_TYPE> scenes;
    double sceneAt = -1.0;  // engine time of the first scene switch
    std::vector<proto::UserLocationCode> locations;
    int locationRestores = 0;
    int indicatorHides = 0;
    int endListens = 0;
    int roomLeaves = 0;
    std::vector<int> errorBoxes;
    std::function<void()> closeErrorBox;
    std::vector<MatchingCharInfoArgs> charInfos;
    std::vector<std::pair<MULTI_PLAYER_TYPE, proto::CharacterCode>> models;
    bool tutorial = false;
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
        areaObject->SetActive(false);
        area = areaObject->AddComponent<PuxmMatchingArea>();
        area->me = engine::Ref<PuxmMatchingUserData>(Card("Me"));
        area->enemy = engine::Ref<PuxmMatchingUserData>(Card("Enemy"));
        area->animEnemyMatching = engine::Ref<engine::GameObject>(e.CreateObject("EnemyLight", &areaObject->transform()));
        engine::GameObject* cancel = e.CreateObject("Cancel", &areaObject->transform());
        area->btnCancel = engine::Ref<engine::Button>(cancel->AddComponent<engine::Button>());
        area->objSearching = engine::Ref<engine::GameObject>(e.CreateObject("Searching", &areaObject->transform()));
        area->objVs = engine::Ref<engine::GameObject>(e.CreateObject("Vs", &areaObject->transform()));
        area->SetServices(AreaServices());
        area->me->SetServices(CardServices());
        area->enemy->SetServices(CardServices());
    }
    void TearDown() override { engine::Engine::ResetForTests(); }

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
            sub->btnCard = engine::Ref<engine::Button>(sub->gameObject().AddComponent<engine::Button>());
            card->subCharacterCard[i] = engine::Ref<PuxGameCharacterCard>(sub);
        }
        return card;
    }

    PuxmMatchingArea::Services AreaServices() {
        PuxmMatchingArea::Services s;
        s.server = &server;
        s.play = play.get();
        s.myUserNo = [] { return kMyUserNo; };
        s.tutorialRunning = [this] { return rec.tutorial; };
        s.trackMatching = [this](MatchingTag tag, MultiPlayMode mode, float time, std::int32_t points) {
            rec.events.push_back({tag, mode, time, points});
        };
        s.flushAnalytics = [this] { ++rec.flushes; };
        s.playEffect = [this](const std::string& key) { rec.effects.push_back(key); };
        s.playBgm = [this](const std::string& key) { rec.music.push_back(key); };
        s.goToScene = [this](SCENE_TYPE scene) {
            if (rec.scenes.empty()) rec.sceneAt = Now();
            rec.scenes.push_back(scene);
        };
        s.setLocation = [this](proto::UserLocationCode location) { rec.locations.push_back(location); };
        s.restorePrevLocation = [this] { ++rec.locationRestores; };
        s.placeCharacter = [](PuxCharacterManager::ControllerType, PuxCharacterManager::Location) {};
        s.hideIndicator = [this] { ++rec.indicatorHides; };
        s.listenMultiGameEnd = [this] { ++rec.endListens; };
        s.watchReloggedIn = [this](std::function<void(bool)> onValue) { return reloggedIn.Subscribe(std::move(onValue)); };
        s.openErrorBox = [this](ErrorCode code, std::function<void()> onClosed) {
            rec.errorBoxes.push_back(static_cast<int>(code));
            rec.closeErrorBox = std::move(onClosed);
        };
        s.leaveRoom = [this] { ++rec.roomLeaves; };
        return s;
    }

    PuxmMatchingUserData::Services CardServices() {
        PuxmMatchingUserData::Services s;
        s.play = play.get();
        s.me = [] {
            PuxmMatchingUserData::PlayerCard card;
            card.nickname = "Me";
            card.mmrPoints = 1200;
            return card;
        };
        s.currentScene = [] { return SCENE_TYPE::PuxmMainScene; };
        s.playEffect = [this](const std::string& key) { rec.effects.push_back(key); };
        s.showModel = [this](MULTI_PLAYER_TYPE side, proto::CharacterCode code) { rec.models.emplace_back(side, code); };
        s.openCharInfo = [this](const MatchingCharInfoArgs& args) { rec.charInfos.push_back(args); };
        return s;
    }

    // The screen shown and searching.
    void Search() {
        areaObject->SetActive(true);
        area->ShowSearching(nullptr);
    }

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
    std::vector<std::uint8_t> Response(const std::string& mapData = MapBytes()) const {
        return Bytes({{0, CardOf(kMyUserNo, "Me", 1200)},
                      {1, CardOf(4242, "Rival", 1555,
                                 {proto::CHARACTER_CODE_NONE, proto::CHARACTER_CODE_NONE, proto::CHARACTER_CODE_NONE})}},
                     mapData);
    }
    std::size_t Push(const std::vector<std::uint8_t>& body) {
        return server.PushRaw(proto::UserMatchingRes::descriptor()->full_name(), body);
    }

    static double Now() { return engine::Engine::Instance().time().time(); }
    static void Frames(int n) { engine::Engine::Instance().RunFrames(n, kFrame); }
    static void Seconds(double seconds) { Frames(static_cast<int>(std::ceil(seconds / kFrame))); }

    std::vector<MatchingTag> Tags() const {
        std::vector<MatchingTag> tags;
        for (const auto& event : rec.events) tags.push_back(event.tag);
        return tags;
    }
    static bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->activeSelf(); }

    FakeGameServer server;
    std::unique_ptr<GlobalPlayInfo> play;
    engine::ReactiveProperty<bool> reloggedIn{false};
    engine::GameObject* areaObject = nullptr;
    PuxmMatchingArea* area = nullptr;
    MatchingRecord rec;
};

}  // namespace tavor::test
