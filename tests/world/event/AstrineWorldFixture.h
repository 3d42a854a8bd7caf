/*
 * Puts the event world under test with recorders in place of its outside services: a call is noted
 * in a member, and callbacks that expect a later reply are parked there until the test fires them.
 * SetUp installs the badge-gain services and builds the node template that BuildEventScene later
 * hands to the world. VisitEventWorld then builds the scene, runs a frame, feeds in the reply and
 * runs on until the scene reports itself initialized. The badge-gain services and the nodes'
 * shared state are static, so TearDown clears both before the base class goes down.
 */
#pragma once
// The framework's test world (maps "6-1-0" to "6-5-0", the built-in chapter,
// the recording services) with the Astrine event world's own kinds: its
// scene, its world with recording event services, and its stage node; the
// badge-gain presentation over a pending list and a badge collection of the
// fixture's, and the nodes' shared event state reset.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/player/BadgeData.h"
#include "roles/Clock.h"
#include "ui/widgets/icons/BadgeGainHelper.h"
#include "world/event/WorldFrameFixture.h"
#include "world/event/astrine/AstrineEventWorld.h"
#include "world/event/astrine/AstrineEventWorldScene.h"
#include "world/event/astrine/AstrineEventWorldStageBase.h"

namespace tavor::test {

class AstrineWorldFixture : public WorldFrameFixture {
public:
    static constexpr std::int64_t kNowMs = 1'700'000'000'000;

    void SetUp() override {
        WorldFrameFixture::SetUp();
        // Also reset in TearDown; doing it here too keeps out state left by a test that used the
        // nodes without this fixture.
        AstrineEventWorldStageBase::ResetSharedStateForTests();
        badges.Init();
        BadgeGainHelper::Services gain;
        // Plain pointers to members of this fixture, as the lambdas below capture it; TearDown
        // replaces the services before those members are destroyed.
        gain.pending = &pending;
        gain.collection = &badges;
        gain.openGainPopup = [this](BadgeGainHelper::EGainRoot root, const BadgeGainHelper::BadgeList& list,
                                    std::function<void()> onClosed) {
            // Both parts are copied into the record, while the close callback has a single slot: a
            // second popup replaces the first one's callback, so close the first before opening
            // another.
            gainPopups.push_back({root, list});
            closeGainPopup = std::move(onClosed);
        };
        gain.recordBadgeEvent = [this](BadgeGainHelper::BadgeReason reason, std::int32_t type) {
            badgeEvents.emplace_back(reason, type);
        };
        // A no-op is set because calling an empty std::function throws std::bad_function_call.
        gain.flushAnalytics = [] {};
        BadgeGainHelper::SetServices(std::move(gain));
        MakeEventNodeTemplate();
    }
    void TearDown() override {
        BadgeGainHelper::SetServices({});
        AstrineEventWorldStageBase::ResetSharedStateForTests();
        WorldFrameFixture::TearDown();
    }

    // A node template of the event's kind, laid out as the framework's.
    void MakeEventNodeTemplate() {
        auto& e = engine::Engine::Instance();
        engine::GameObject* root = e.CreateObject("EventStageBase", templates);
        auto* node = root->AddComponent<AstrineEventWorldStageBase>();
        AddNodeParts(*node);
        eventNodeTemplate = node;
    }

    AstrineEventWorld::EventServices EventServices() {
        AstrineEventWorld::EventServices s{.clock = clock};
        s.requestEventInfo = [this](AstrineEventWorld::EventInfoCallback onInfo) {
            infoAsks.push_back(std::move(onInfo));
        };
        // Kept with the engine's frame number, so a test can check when a condition was set and
        // not just that it was.
        s.setTutorialCondition = [this](proto::TutorialEventConditionType condition) {
            conditions.emplace_back(condition, engine::Engine::Instance().time().frame());
        };
        s.setNeedConditionData = [this](proto::TutorialNeedActionConditionType kind, bool on) {
            needs.emplace_back(kind, on);
        };
        // One id is known here. With the default flags the cleaning tutorial is in the table and
        // not yet cleared; another id gives false to both questions.
        s.hasTutorial = [this](std::int32_t id) { return id == AstrineEventWorld::kCleaningTutorial && tableHasCleaning; };
        s.isClearTutorial = [this](std::int32_t id) { return id == AstrineEventWorld::kCleaningTutorial && cleaningCleared; };
        // Answers at once with the same record whatever id is asked; it is null until the test
        // sets one.
        s.getAdmissionInfo = [this](const std::string& id) -> AstrineEventWorld::AdmissionRecord {
            admissionIds.push_back(id);
            return admission;
        };
        s.openNoticeBox = [this](const std::string& label, std::function<void()> onClosed) {
            notices.push_back(label);
            closeNotice = std::move(onClosed);
        };
        s.goToLobby = [this] { ++lobbyLoads; };
        return s;
    }

    // The event world's scene (inactive until set up, but for its
    // overlays); the progress request waits for `Answer`.
    void BuildEventScene(std::vector<const std::type_info*> overlays = {}) {
        auto& e = engine::Engine::Instance();
        engine::GameObject* root = e.CreateObject("AstrineEventWorld");
        // Held inactive while fields and services are filled in, so the components do not come
        // alive half wired.
        root->SetActive(false);
        eventScene = root->AddComponent<AstrineEventWorldScene>();
        engine::GameObject* worldObject = e.CreateObject("World", &root->transform());
        eventWorld = worldObject->AddComponent<AstrineEventWorld>();
        AddCamera(*root, *eventWorld);
        eventWorld->_worldId = "AstrineEventWorld";
        eventWorld->_worldCameraHandler = camera.Get();
        eventWorld->_stageBaseTemplate = eventNodeTemplate.Get();
        eventWorld->_myThumbnailTemplate = markerTemplate.Get();
        eventWorld->_chapterTemplates = {&chapterTemplate->gameObject()};
        eventWorld->SetServices(WorldServices());
        eventWorld->SetEventServices(EventServices());
        eventScene->_world = eventWorld.Get();
        eventScene->SetServices(SceneServices());
        root->SetActive(true);
        // As a scene builder may: set once the object is active, before it
        // starts.
        eventScene->_overlays = std::move(overlays);
    }

    // Built, answered with `reply`, loaded (bounded).
    void VisitEventWorld(std::optional<proto::RichEventStageProgressRes> reply,
                         std::vector<const std::type_info*> overlays = {}) {
        // The frame before the answer lets the scene start and send its request. A failed wait
        // ends just this function, so the caller goes on after the fatal failure unless it checks
        // for it.
        BuildEventScene(std::move(overlays));
        Run(1);
        Answer(std::move(reply));
        ASSERT_TRUE(RunUntil([this] { return eventScene && eventScene->Initialized(); }));
    }
    void LeaveEventScene() {
        // Without a scene this merely runs the frame.
        if (eventScene) engine::Engine::Instance().Destroy(&eventScene->gameObject());
        Run(1);
    }

    // Needs a built world. Gives null when no node is found for `main` or the node is of another
    // kind, since dynamic_cast passes null through.
    AstrineEventWorldStageBase* EventNode(std::int32_t main) const {
        return dynamic_cast<AstrineEventWorldStageBase*>(eventWorld->FindStageBase(main));
    }
    // A tap: pointer down and up at one point.
    static void Tap(AstrineEventWorldStageBase& node) {
        engine::PointerEventData at;
        at.position = {100.0f, 200.0f};
        node.OnPointerDown(at);
        node.OnPointerUp(at);
    }
    // An admission record finishing and closing that far from now.
    static std::shared_ptr<const proto::RichEventAdmissionInfo> Admission(std::int64_t finishInMs,
                                                                          std::int64_t closeInMs) {
        // Negative offsets lie in the past: Admission(-1000, 5000) finished one second ago and
        // closes in five, measured from kNowMs and not from a clock the test has moved.
        auto r = std::make_shared<proto::RichEventAdmissionInfo>();
        r->set_eventid("AstrineEvent");
        r->set_finishat(kNowMs + finishInMs);
        r->set_closeat(kNowMs + closeInMs);
        return r;
    }
    static proto::UserBadgeData Badge(proto::BadgeType type, proto::BadgeGradeType grade = proto::BADGE_GRADE_TYPE_NORMAL) {
        proto::UserBadgeData b;
        b.set_badgetype(type);
        b.set_badgegradetype(grade);
        b.set_isnew(true);
        return b;
    }
    std::vector<std::int32_t> PendingTypes() const {
        // Types in list order, with duplicates kept, for comparing against an expected sequence.
        std::vector<std::int32_t> out;
        for (const auto& b : pending) out.push_back(b.badgetype());
        return out;
    }

    engine::Ref<AstrineEventWorldStageBase> eventNodeTemplate;
    engine::Ref<AstrineEventWorldScene> eventScene;
    engine::Ref<AstrineEventWorld> eventWorld;

    std::vector<AstrineEventWorld::EventInfoCallback> infoAsks;
    std::vector<std::pair<proto::TutorialEventConditionType, std::int64_t>> conditions;
    std::vector<std::pair<proto::TutorialNeedActionConditionType, bool>> needs;
    bool tableHasCleaning = true;
    bool cleaningCleared = false;
    std::vector<std::string> admissionIds;
    std::shared_ptr<const proto::RichEventAdmissionInfo> admission;
    RecordingClock clock{ServerTimeFromEpochMilliseconds(kNowMs)};
    std::vector<std::string> notices;
    std::function<void()> closeNotice;
    int lobbyLoads = 0;

    BadgeGainHelper::BadgeList pending;
    BadgeData badges;
    struct GainPopup {
        BadgeGainHelper::EGainRoot root;
        BadgeGainHelper::BadgeList list;
    };
    std::vector<GainPopup> gainPopups;
    std::function<void()> closeGainPopup;
    std::vector<std::pair<BadgeGainHelper::BadgeReason, std::int32_t>> badgeEvents;
};

}  // namespace tavor::test
