#pragma once
// The screen controllers' tests: the popup stack and the tutorial manager
// over a table whose server door records each report, and entries with
// timed lines.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/master/TutorialTable.h"
#include "tutorial/controllers/RecordingTableServer.h"
#include "tutorial/engine/TutorialManager.h"
#include "ui/popup/PopupFixture.h"

namespace tavor::test {

class ScreenControllerFixture : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        manager = TutorialManager::Inst();
        TutorialManagerServices services;
        services.isGamePaused = [] { return false; };
        services.isConnected = [] { return true; };
        services.isLoggedIn = [] { return true; };
        manager->SetServices(std::move(services));
        manager->SetTutorials(&table);
        Frame();
    }
    // An entry with `lines` lines of `seconds` each, keys "<prefix>1" ...
    void Entry(std::int32_t id, proto::TutorialType type, int lines, const std::string& prefix = "L",
               float seconds = 0.5f) {
        info = TutorialInfo{};
        info.baseData.set_eventid(id);
        info.baseData.set_tutorialtype(type);
        for (int i = 1; i <= lines; ++i) {
            gameproto::TutorialDetailBaseData row;
            row.set_tutorialmsgkey(prefix + std::to_string(i));
            row.set_time(seconds);
            info.detailList.push_back(row);
        }
    }

    TutorialManager* manager = nullptr;
    RecordingTableServer server;
    TutorialTable table{server};
    TutorialInfo info;
};

}  // namespace tavor::test
