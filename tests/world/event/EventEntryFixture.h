#pragma once
// The event world's ways in from the lobby, headless: an admission manager
// over the scripted game server holding the event's record (finish and
// close on a server clock the test moves), the service gate and the scene
// load it calls, counted.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/stores/RichEventAdmissionInfoManager.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "proto/rules/RichEventAdmission.h"
#include "roles/Clock.h"
#include "roles/Connection.h"
#include "support/FakeGameServer.h"

namespace tavor::test {

class EventEntryFixture : public ::testing::Test {
protected:
    static constexpr std::int64_t kFinishMs = 1'700'000'030'000;
    static constexpr std::int64_t kCloseMs = 1'700'000'060'000;

    void SetUp() override {
        engine::Engine::ResetForTests();
        engine::Debug::Clear();
        RichEventAdmissionInfoManager::Services s;
        s.checkServiceAvailable = [this] { return connection.PassServiceGate(); };
        s.loadEventWorldScene = [this] { ++worldLoads; };
        manager = std::make_unique<RichEventAdmissionInfoManager>(server, std::move(s));
    }
    void TearDown() override {
        manager.reset();
        engine::Engine::ResetForTests();
    }

    // The manager asks and the server answers with the event's record.
    void AnswerRecord(proto::RichEventAdmissionType type = proto::RICH_EVENT_ADMISSION_TYPE_BOTH,
                      std::int32_t price = 9999, const std::string& eventId = kAstrineEventId) {
        proto::RichEventAdmissionInfoRes res;
        auto* info = res.add_eventadmissioninfolist();
        info->set_eventid(eventId);
        info->set_admissiontype(type);
        info->set_ticketdiamondprice(price);
        info->set_ticketgoldprice(999999);
        info->set_finishat(kFinishMs);
        info->set_closeat(kCloseMs);
        server.ScriptReply(FakeGameServer::Reply::Of(res));
        server.AnswerNext();
    }
    static bool Logged(const std::string& text) {
        for (const auto& entry : engine::Debug::Entries())
            if (entry.text.find(text) != std::string::npos) return true;
        return false;
    }
    static ServerTime AtMs(std::int64_t ms) { return ServerTimeFromEpochMilliseconds(ms); }
    void Frames(int n, double seconds = 0.25) { engine::Engine::Instance().RunFrames(n, seconds); }

    FakeGameServer server;
    std::unique_ptr<RichEventAdmissionInfoManager> manager;
    // The server's clock the rows and the icon read.
    RecordingClock clock{AtMs(kFinishMs - 20'000)};
    // The service gate (the manager's and the rows') and the login.
    RecordingConnection connection;
    int worldLoads = 0;
};

}  // namespace tavor::test
