/*
 * Checks how one notice from the server is taken apart: its codes go into a pending list, its
 * content version goes to a ContentManagement, and a service check may run. The fixture joins
 * these through two callbacks, one telling the current scene and one counting checks. Most tests
 * call OnReceivedNotifications directly with a built notice, while the last one sends it through a
 * fake server to cover subscribing and unsubscribing.
 */
#include "app/stores/GlobalServerNotification.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/FakeGameServer.h"

namespace tavor {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Codes are added exactly as given, repeats included, so a test can check that the receiver drops
// the duplicates.
proto::NoticeSigS Notice(std::initializer_list<proto::NotiMsgCode> codes, std::string version = {}) {
    proto::NoticeSigS notice;
    for (const auto code : codes) notice.add_notimsg(code);
    notice.set_contentversion(std::move(version));
    return notice;
}

class GlobalServerNotificationTest : public ::testing::Test {
protected:
    ContentManagement contents;
    SCENE_TYPE scene = SCENE_TYPE::LobbyScene;
    int checks = 0;
    // The object keeps working with the fixture's own state: the callbacks read scene and raise
    // checks each time they run, so a test can change the scene after construction. It is declared
    // after contents, scene and checks because it is built from them.
    GlobalServerNotification notices{contents, {[this] { return scene; }, [this] { ++checks; }}};
    test::FakeGameServer server;
};

TEST_F(GlobalServerNotificationTest, CodesAreKeptOnceInOrderOfArrival) {
    notices.OnReceivedNotifications(Notice({proto::NOTI_MAINTENANCE_BREAK, proto::NOTI_STAGE_DATA}));
    // Both codes here are repeats of one already held, once across notices and once within the
    // same notice. The list stays at two entries and the first code keeps its place at the front.
    notices.OnReceivedNotifications(Notice({proto::NOTI_MAINTENANCE_BREAK, proto::NOTI_MAINTENANCE_BREAK}));
    EXPECT_THAT(notices.Pending(), ElementsAre(proto::NOTI_MAINTENANCE_BREAK, proto::NOTI_STAGE_DATA));
    EXPECT_TRUE(notices.HasNotification(proto::NOTI_STAGE_DATA));
    notices.RemoveNotification(proto::NOTI_STAGE_DATA);
    EXPECT_FALSE(notices.HasNotification(proto::NOTI_STAGE_DATA));
    // A start empties the whole list, including the maintenance code that was not removed by hand.
    notices.OnStart();
    EXPECT_THAT(notices.Pending(), IsEmpty());
    EXPECT_FALSE(notices.HasNotification(proto::NOTI_MAINTENANCE_BREAK));
}

TEST_F(GlobalServerNotificationTest, TheServiceCheckRunsOutsideTheGameScenesOnly) {
    const struct {
        SCENE_TYPE scene;
        int checks;
    } cases[] = {{SCENE_TYPE::LobbyScene, 1},    {SCENE_TYPE::LoginScene, 1},    {SCENE_TYPE::PuxmMainScene, 1},
                 {SCENE_TYPE::PuxsGameScene, 0}, {SCENE_TYPE::PuxmGameScene, 0}, {SCENE_TYPE::NONE, 1}};
    for (const auto& c : cases) {
        // Resetting the counter makes each row measure one notice. The code is already held from
        // the second row on, yet LoginScene still expects 1, so the check follows the notice and
        // the scene, not whether the code is new.
        checks = 0;
        scene = c.scene;
        notices.OnReceivedNotifications(Notice({proto::NOTI_MAINTENANCE_BREAK}));
        EXPECT_EQ(checks, c.checks) << static_cast<int>(c.scene);
        // The code is held whatever the scene.
        EXPECT_TRUE(notices.HasNotification(proto::NOTI_MAINTENANCE_BREAK));
    }
}

TEST_F(GlobalServerNotificationTest, ContentVersionRules) {
    // A valid first version is the latest and the running one.
    notices.OnReceivedNotifications(Notice({}, "5-3"));
    // Stops the test if no version was taken, since the lines below dereference the versions.
    ASSERT_TRUE(contents.LatestVersion());
    EXPECT_EQ(contents.CurrentVersion()->_versionString, "5-3");
    EXPECT_FALSE(contents.IsCharacterContentOutdated());

    // Invalid texts change neither version; their codes are still taken.
    for (const char* invalid : {"", "12", "7"}) {
        notices.OnReceivedNotifications(Notice({proto::NOTI_ITEM_DATA}, invalid));
        EXPECT_EQ(contents.LatestVersion()->_versionString, "5-3") << invalid;
    }
    EXPECT_TRUE(notices.HasNotification(proto::NOTI_ITEM_DATA));

    // A new character part: only the character content is outdated.
    notices.OnReceivedNotifications(Notice({}, "5-4"));
    EXPECT_EQ(contents.LatestVersion()->_versionString, "5-4");
    EXPECT_EQ(contents.CurrentVersion()->_versionString, "5-3");
    EXPECT_TRUE(contents.IsCharacterContentOutdated());
    EXPECT_FALSE(contents.IsChapterContentOutdated());
    // Outdated parts are judged against the running 5-3, not the previous latest 5-4: 6 differs
    // from 5, while 3 equals 3. The character flag set by 5-4 therefore falls back to false.
    notices.OnReceivedNotifications(Notice({}, "6-3"));
    EXPECT_FALSE(contents.IsCharacterContentOutdated());
    EXPECT_TRUE(contents.IsChapterContentOutdated());

    // After this call the next valid version counts as a first one again. 6-4 becomes the running
    // version at once; measured against 5-3 or 6-3 it would have left something outdated.
    contents.RestartAndUpdateContentsVersion();
    notices.OnReceivedNotifications(Notice({}, "6-4"));
    EXPECT_EQ(contents.CurrentVersion()->_versionString, "6-4");
    EXPECT_FALSE(contents.IsChapterContentOutdated());
}

TEST_F(GlobalServerNotificationTest, OneListenerWhileListening) {
    notices.StartListen(server);
    // The second start must not add a subscription, or one push would be handled twice.
    notices.StartListen(server);
    EXPECT_EQ(server.SubscriberCount(proto::NoticeSigS::descriptor()->full_name()), 1u);
    EXPECT_EQ(server.Push(Notice({proto::NOTI_UPDATE_REQUIRED})), 1u);
    EXPECT_TRUE(notices.HasNotification(proto::NOTI_UPDATE_REQUIRED));
    // A body that does not decode changes nothing.
    server.PushRaw(proto::NoticeSigS::descriptor()->full_name(), {0x0A, 0x05, 0x0B});
    EXPECT_THAT(notices.Pending(), ElementsAre(proto::NOTI_UPDATE_REQUIRED));
    notices.EndListen();
    EXPECT_EQ(server.SubscriberCount(proto::NoticeSigS::descriptor()->full_name()), 0u);
}

}  // namespace
}  // namespace tavor
