// The character reward popup in the running client, over the development
// server, as the mailbox opens it: the player receives a character mail, the
// popup shows the character, and the analytics stand-in gets the character
// event (a new character as a change from play, a held one as a count-up
// from a package) and the profile update with the character's record.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "DevServer.h"
#include "LoginRoadFixture.h"
#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "characters/scout/reward/RewardCharacter.h"
#include "client/root/ClientLooks.h"
#include "popups/mail/GameMailBoxSlotView.h"
#include "popups/mail/PopupMailbox.h"
#include "popups/rewards/PopupChapterClearRewardCharacter.h"
#include "support/DevGameServer.h"
#include "ui/navigation/PropertyInfoBar.h"
#include "ui/popup/PopupManager.h"

namespace tavor {
namespace {

namespace devgame = test::devgame;

struct CharacterMailCase {
    const char* name;
    devgame::CharacterCode code;
    const char* tag;     // the character event's tag
    const char* reason;  // and reason
    const char* rank;    // the rank in the profile's character record
};

void PrintTo(const CharacterMailCase& c, std::ostream* out) { *out << c.name; }

class RewardPopupsRoadTest : public DevServerRoadFixture, public ::testing::WithParamInterface<CharacterMailCase> {
protected:
    static PopupMailbox* Mailbox() { return Top<PopupMailbox>(); }
    // The JSON of the first analytics line that starts with `head` and holds
    // `holding` (none: no such line).
    std::optional<nlohmann::json> Analytics(const std::string& head, const std::string& holding) const {
        for (const std::string& line : lines) {
            const auto at = line.find(head);
            if (at == std::string::npos || line.find(holding) == std::string::npos) continue;
            return nlohmann::json::parse(line.substr(at + head.size()), nullptr, false);
        }
        return std::nullopt;
    }
};

TEST_P(RewardPopupsRoadTest, ACharacterMailShowsTheCharacterAndReportsItToAnalytics) {
    const CharacterMailCase& c = GetParam();
    test::DevGameServerScript script;
    devgame::MailData1_2 mail;
    mail.set_mailid(7);
    mail.set_mailtype(devgame::MAIL_TYPE_PURCHASE);
    mail.set_title("Mail_Title_Purchase");
    mail.set_message("Mail_Desc_Purchase");
    mail.mutable_item()->set_itemtype(devgame::ITEM_TYPE_CHARACTER);
    mail.mutable_item()->set_itemid(c.code);
    mail.mutable_item()->set_quantity(1);
    script.mail = std::vector<devgame::MailData1_2>{mail};
    server->Game()->SetScript(script);
    StartHost();
    ASSERT_NO_FATAL_FAILURE(ReachTheLobbyAsThePlayer());
    ASSERT_TRUE(RunUntil([] { return NavigationBar() != nullptr; }, 400)) << All();
    RunUntil([] { return false; }, static_cast<int>(PopupManager::BackKeyGuardSeconds / frameLength) + 2);
    ASSERT_TRUE(NavigationBar()->btnMailBox->Click());
    ASSERT_TRUE(RunUntil([] { return Mailbox() != nullptr && Mailbox()->bReceivedRequest(); }, 400)) << All();
    engine::GameObject* view = Mailbox()->scrollList->ViewOf(0);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->GetComponent<GameMailBoxSlotView>()->receiveButton->Click());

    ASSERT_TRUE(RunUntil([] { return Top<PopupChapterClearRewardCharacter>() != nullptr; }, 400)) << All();
    EXPECT_EQ(server->Game()->Stats().mailReceived, std::vector<std::int64_t>{7});
    auto* shown = dynamic_cast<RewardCharacter*>(Top<PopupChapterClearRewardCharacter>()->rewardCharacter);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Record().code, c.code);

    const std::string code = std::to_string(static_cast<int>(c.code));
    const auto event = Analytics("analytics ITEM ", "\"CHARACTER\"");
    ASSERT_TRUE(event && !event->is_discarded()) << All();
    EXPECT_EQ((*event)["L_TAG"], c.tag);
    EXPECT_EQ((*event)["L_ICAT"], "CHARACTER");
    EXPECT_EQ((*event)["L_ITEM"], static_cast<int>(c.code));
    EXPECT_EQ((*event)["L_ITEM_C"], 1);
    EXPECT_EQ((*event)["L_RSN"], c.reason);

    const auto profile = Analytics("analytics profile update ", "\"L_CHAR\"");
    ASSERT_TRUE(profile && !profile->is_discarded()) << All();
    const auto& characters = (*profile)["L_CHAR"];
    ASSERT_TRUE(characters.is_array() && characters.size() == 1u) << profile->dump();
    EXPECT_EQ(characters[0]["L_CID"], code);
    EXPECT_EQ(characters[0]["L_LEV"], c.rank);
    EXPECT_EQ(characters[0]["L_CAT"], "SUB");
    const auto& me = dynamic_cast<const GlobalMyInfo&>(*Global::Inst().MyInfo());
    EXPECT_EQ((*profile)["L_MID"], std::to_string(me.UserNo()));
}

// The new player holds assistants 1000 and 1001 at rank 1.
INSTANTIATE_TEST_SUITE_P(
    Mail, RewardPopupsRoadTest,
    ::testing::Values(CharacterMailCase{"ANewAssistant", devgame::CHARACTER_CODE_SUB_03, "CHANGE", "G_GAME_PLAY", "1"},
                      CharacterMailCase{"AHeldAssistant", devgame::CHARACTER_CODE_SUB_01, "COUNT_UP", "G_BUY_PACKAGE",
                                        "1"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavor
