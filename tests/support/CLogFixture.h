#pragma once
// Shared fixture for the logger and log console tests: logger defaults
// restored, a fixed local time of 10:12:05.378 (UTC 09:42:05.378 with a
// half-hour offset), an empty engine log.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "engine/Debug.h"
#include "foundation/logging/CLog.h"
#include "platform/WallClock.h"

namespace tavor {

class CLogFixture : public ::testing::Test {
protected:
    void SetUp() override {
        using namespace std::chrono;
        CLog::ResetForTests();
        engine::Debug::Clear();
        const auto utc = sys_days{year{2024} / 3 / 7} + hours{9} + minutes{42} + seconds{5} + milliseconds{378};
        clock = std::make_shared<platform::ManualWallClock>(utc, 1800);
        platform::SetWallClock(clock);
    }
    void TearDown() override {
        CLog::ResetForTests();
        engine::Debug::Clear();
        platform::SetWallClock(nullptr);
    }

    static std::vector<std::string> ConsoleLines() {
        const auto s = CLog::State();
        return {s.m_listLog.begin(), s.m_listLog.end()};
    }

    std::shared_ptr<platform::ManualWallClock> clock;
};

}  // namespace tavor
