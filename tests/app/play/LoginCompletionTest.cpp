/*
 * Runs the completion step that follows a login on a small set of master data and checks the three
 * things it builds: stage progress, the tutorial table and the character entries. The data is
 * saved to the master first, because the completion works from the held tables together with the
 * login answer. Preferences are global to the process, so the test installs an in-memory store at
 * the start and takes it out at the end.
 */
#include "app/play/LoginCompletion.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "GameBase.pb.h"
#include "app/MasterWire.h"
#include "app/master/GlobalMaster.h"
#include "app/player/GlobalMyInfo.h"
#include "app/master/StageMapReading.h"
#include "app/master/TutorialTable.h"
#include "platform/preferences/MemoryPreferenceStore.h"
#include "platform/preferences/PreferenceStore.h"
#include "support/StageMapBuilder.h"

namespace tavor::test {
namespace {

// Keeps the ids of each completion report, so the test can show that none was sent; notices are
// dropped.
class NoTutorialServer final : public TutorialTableServices {
public:
    void CompleteTutorial(const std::vector<std::int32_t>& ids, bool) override { reported.push_back(ids); }
    void ShowNotice(std::string_view, std::string_view, std::function<void()>) override {}
    std::vector<std::vector<std::int32_t>> reported;
};

// The last part of a login's master data has been merged: the progress,
// the tutorial table and the character entries follow from the held tables
// and the login answer.
TEST(LoginCompletionTest, BuildsStagesTutorialsAndCharacterEntriesFromTheHeldMasterData) {
    auto prefs = std::make_shared<platform::MemoryPreferenceStore>();
    platform::SetPreferences(prefs);
    GlobalMaster master{"/nonexistent/tavor-login-completion", [] { return std::optional<std::string>(); }};
    InstallStageMapReader(master);
    proto::MasterDataRes part;
    (*part.mutable_mapbasedata())["1-1-0"] = MapRow(StageMapBuilder(2, 1).Type(proto::GAME_MAP_TYPE_STAGE, 1).Bytes());
    (*part.mutable_mapbasedata())["1-2-0"] = MapRow(StageMapBuilder(2, 1).Type(proto::GAME_MAP_TYPE_STAGE, 2).Bytes());
    // Both characters exist in the master data, but the login answer grants neither. Each
    // therefore gets an entry while HasCharacter stays false.
    for (const int code : {1, 2}) {
        (*part.mutable_characterbasedata())[code].set_charactercode(static_cast<proto::CharacterCode>(code));
    }
    auto& row = (*part.mutable_tutorialbasedata())[1];
    row.set_idx(1);
    row.set_eventid(500);
    row.set_eventconditiontype(proto::TUTORIAL_EVENT_CONDITION_TYPE_INGAME_PLAYING);
    row.set_firstevent(1);
    master.SaveMaster(part);
    // Stops here if either map row could not be read, since the stage checks below need both.
    ASSERT_EQ(master.MapInfoFromMasterData().size(), 2u);

    GlobalMyInfo myInfo{master, {}};
    myInfo.OnAwake(nullptr);
    NoTutorialServer server;
    TutorialTable tutorials{server};

    proto::GameLoginRes login;
    auto& progress = *login.mutable_progressstate()->mutable_singleprogressstate();
    proto::Stage cleared;
    cleared.set_mapid("1-1-0");
    cleared.set_maptype(proto::GAME_MAP_TYPE_STAGE);
    cleared.set_mainindex(1);
    cleared.set_star(2);
    cleared.set_clear(true);
    (*progress.mutable_stagemap())["1-1-0"] = cleared;
    *progress.mutable_lastclearedstage() = cleared;
    // The same id as the tutorial row's event, so the table starts with it cleared and has nothing
    // to report to the server.
    login.add_tutorialeventidlist(500);

    LoginCompletion{master, &tutorials, &myInfo}.Complete(login);

    const SingleGameInfo& stages = myInfo.singleGameInfo;
    ASSERT_EQ(stages.StageCount(), 2u);
    ASSERT_NE(stages.GetStageData(1, 0, proto::GAME_MAP_TYPE_STAGE), nullptr);
    EXPECT_TRUE(stages.GetStageData(1, 0, proto::GAME_MAP_TYPE_STAGE)->stage.clear());
    EXPECT_EQ(stages.GetStageData(1, 0, proto::GAME_MAP_TYPE_STAGE)->stage.star(), 2);
    // The login answer mentions only the first stage. The second comes from the map data alone and
    // starts uncleared, so the highest main index is 1 although two stages exist.
    EXPECT_FALSE(stages.GetStageData(2, 0, proto::GAME_MAP_TYPE_STAGE)->stage.clear());
    EXPECT_EQ(stages.GetHighestStageMainIndex(), 1);
    EXPECT_TRUE(tutorials.IsBuilt());
    EXPECT_TRUE(tutorials.IsClearTutorial(500));
    EXPECT_TRUE(server.reported.empty());
    EXPECT_NE(myInfo.GetCharacterInfo(static_cast<proto::CharacterCode>(1)), nullptr);
    EXPECT_NE(myInfo.GetCharacterInfo(static_cast<proto::CharacterCode>(2)), nullptr);
    EXPECT_FALSE(myInfo.HasCharacter(static_cast<proto::CharacterCode>(1))) << "an entry, not owned";
    platform::SetPreferences(nullptr);
}

}  // namespace
}  // namespace tavor::test
