#pragma once
// The popup stack over a fresh engine (frames of 0.1 s) with the message
// boxes, a scripted game server, the real player data on an empty master
// table, the mailbox built like the client's template (two tabs, a list of
// five visible rows of 140, a game-row template), and recorded sounds,
// indicator, analytics and inquiry calls. Texts read "<file>/<label>" with
// the label's placeholders kept, so "Popup_MailBox/RemainingHour:{0}"
// formats to ".../RemainingHour:24".
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Mailbox.pb.h"
#include "app/master/GlobalMaster.h"
#include "app/player/GlobalMyInfo.h"
#include "session/social/MailboxRequests.h"
#include "assets/text/MsFileType.h"
#include "engine/ui/Toggle.h"
#include "popups/mail/PopupMailbox.h"
#include "roles/NotificationBadges.h"
#include "roles/Analytics.h"
#include "roles/BusyIndicator.h"
#include "roles/Clock.h"
#include "roles/Connection.h"
#include "roles/Sounds.h"
#include "roles/Texts.h"
#include "support/FakeGameServer.h"
#include "ui/popup/PopupFixture.h"
#include "ui/popup/msgbox/MsgBoxTemplates.h"
#include "ui/popup/msgbox/PopupMsgBox.h"
#include "ui/popup/msgbox/PopupMsgErrorBox.h"

namespace tavor::test {

// A text as "<file>/<label>:{0}".
class PlaceholderTexts final : public Texts {
public:
    using Texts::RichText;
    // Goes through RichText, so both lookups give the same form and a test sees which file and
    // label were asked for, whichever call the code made.
    std::string Text(MS_FILE_TYPE file, std::string_view label) const override {
        return RichText(MsFileTypeName(file), label, 0);
    }
    std::string RichText(std::string_view fileName, std::string_view label, int) const override {
        return std::string(fileName) + "/" + std::string(label) + ":{0}";
    }
};

// 2026-03-02 04:00 UTC.
inline constexpr std::int64_t kMailNowMs = 1772424000000;

inline proto::MailData1_2 MailOf(std::int64_t id, proto::MailType type, proto::ItemType itemType = proto::ITEM_TYPE_NONE,
                                 std::int32_t itemId = 0, std::int32_t quantity = 0, std::string expiredAt = "") {
    proto::MailData1_2 mail;
    mail.set_mailid(id);
    mail.set_mailtype(type);
    mail.set_title("Title" + std::to_string(id));
    mail.set_message("Message" + std::to_string(id));
    // mutable_item() creates the item on first use, so it must not be touched for a mail without
    // one; otherwise the mail would carry an empty item.
    if (itemType != proto::ITEM_TYPE_NONE) {
        mail.mutable_item()->set_itemtype(itemType);
        mail.mutable_item()->set_itemid(itemId);
        mail.mutable_item()->set_quantity(quantity);
        mail.mutable_item()->set_idx(77);
    }
    // Left empty by default, which the mail model reads as no expiry.
    mail.set_expiredat(std::move(expiredAt));
    return mail;
}

class MailboxFixture : public PopupFixture {
protected:
    // The order matters: the base brings up the engine that the templates are registered with, and
    // the player data must be awake before its hearts are set.
    void SetUp() override {
        PopupFixture::SetUp();
        RegisterMessageBoxTemplates(engine().resources());
        GlobalMyInfo::Services player;
        clock.unscaled = 10.0;
        // Reads the clock at each call, so a test that moves clock.unscaled also moves the player
        // data's time.
        player.unscaledTime = [this] { return clock.unscaled; };
        my = std::make_unique<GlobalMyInfo>(master, player);
        // The object is made here and not by the engine, so it is woken by hand.
        my->OnAwake(nullptr);
        // Equal to the maxHeart of 5 given to the mailbox requests, so a test starts with full
        // hearts.
        my->hearts.SetValue(5);
        RegisterPopup<PopupMailbox>({"exit"}, [this](PopupMailbox& popup) { Build(popup); });
    }
    // The popups go first: a closing mailbox writes into the player data.
    void TearDown() override {
        PopupFixture::TearDown();
        my.reset();
    }

    void Build(PopupMailbox& popup) {
        engine::GameObject& go = popup.gameObject();
        popup.gameMailToggle = Child(go, "Game")->AddComponent<engine::Toggle>();
        popup.friendMailToggle = Child(go, "Friend")->AddComponent<engine::Toggle>();
        auto* list = Child(go, "List")->AddComponent<RecyclingList>();
        list->viewportSize = 700.0f;
        popup.scrollList = list;
        engine::GameObject* row = Child(go, "Row");
        // The row serves only as a template; left active, it would stand in the popup as a row
        // without a mail.
        row->SetActive(false);
        auto* view = row->AddComponent<GameMailBoxSlotView>();
        view->titleText = Child(*row, "Title")->AddComponent<engine::Text>();
        view->messageText = Child(*row, "Message")->AddComponent<engine::Text>();
        // The time-left text sits inside its holder, while the no-expiry marker is a separate
        // object, so either can be switched without the other.
        view->expiredHolder = Child(*row, "Expiry");
        view->expiredText = Child(*view->expiredHolder, "Left")->AddComponent<engine::Text>();
        view->infinityText = Child(*row, "NoExpiry");
        view->deleteButton = Child(*row, "Delete")->AddComponent<engine::Button>();
        view->receiveButton = Child(*row, "Receive")->AddComponent<engine::Button>();
        popup.gameRowTemplate = row;
        popup.emptyMarker = Child(go, "Empty");
        popup.receiveAllButton = Child(go, "ReceiveAll")->AddComponent<engine::Button>();
        popup.receiveAllDimmed = Child(go, "ReceiveAllDimmed");
        popup.receiveHeartCountText = Child(go, "Hearts")->AddComponent<engine::Text>();
        // Comes last, once every widget field above is set, so the services never meet a
        // half-built popup.
        popup.SetServices(Services());
    }

    // Each call makes a new MailboxRequests, but over the same server and player data. Two sets of
    // services therefore share what is sent and held, not the state inside the request object.
    MailServices Services() {
        MailServices s{
            .sounds = sounds,
            .indicator = indicator,
            .connection = connection,
            .texts = texts,
            .analytics = analytics,
            .clock = clock,
            .badges = badges};
        // A plain pointer that does not own the player data, so the services must not be used
        // after TearDown has reset it.
        s.myInfo = my.get();
        MailboxRequests::Services requests{.clock = clock};
        requests.maxHeart = [] { return 5; };
        s.mailbox = std::make_shared<MailboxRequests>(server, *my, std::move(requests));
        s.heartUnlimitedStage = [this] { return unlimitedStage; };
        // Read at call time and not copied, so a test may set the stage after the services were
        // made.
        s.highestStageMainIndex = [this] { return highest; };

        s.hasUnreadInquiry = [this] { return unreadInquiry; };
        s.setReadInquiry = [this] { calls.push_back("read inquiry"); };
        // Drops its arguments; the calls list keeps just the names, in the order they happened.
        s.openInquiryPage = [this](std::int64_t, const std::string&) { calls.push_back("inquiry page"); };
        s.characterArrived = [this] { calls.push_back("character arrived"); };
        s.stack = stack;
        return s;
    }

    static engine::GameObject* Child(engine::GameObject& parent, const std::string& name) {
        return engine::GameObject::Create(name, &parent.transform());
    }
    // Needs clock.now to hold a value, so a test that clears it cannot use In either.
    ServerTime Now() const { return *clock.now; }
    // The expiry text `seconds` from now (UTC).
    std::string In(double seconds) const {
        const auto at = Now() + std::chrono::duration_cast<Ticks>(std::chrono::duration<double>(seconds));
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count();
        const std::time_t secs = static_cast<std::time_t>(ms / 1000);
        std::tm utc{};
        gmtime_r(&secs, &utc);
        char text[40];
        std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
        // Adding 1000 and dropping the first digit keeps the leading zeros: 5 ms becomes 1005,
        // then "005". With the starting clock, In(1.5) gives "2026-03-02T04:00:01.500Z".
        return std::string(text) + "." + std::to_string(1000 + ms % 1000).substr(1) + "Z";
    }

    PopupMailbox* Open(PopupMailbox::Args args = {}) {
        // Stores the result when the popup closes, so closedWith stays empty while it is open.
        stack->Open<PopupMailbox>(args, [this](PopupHandle& h) { closedWith = h.ResultId(); }, true,
                                  POPUP_DEPTH::DEFAULT);
        // Waits at most 20 frames, 2 s, and returns null if the popup is still not on top, so
        // callers have to check the pointer.
        for (int i = 0; i < 20 && !Active<PopupMailbox>(); ++i) Frame();
        return Active<PopupMailbox>();
    }
    // Keeps the sending order and skips messages of other types, so an index counts messages of
    // type T only.
    template <class T>
    std::vector<T> SentOf() const {
        std::vector<T> out;
        for (const auto& m : server.Sent())
            if (auto parsed = m.As<T>()) out.push_back(*parsed);
        return out;
    }
    std::vector<std::string> SentTypes() const {
        std::vector<std::string> out;
        // Cuts the package off the type name. For a name without a dot, rfind gives npos and npos
        // + 1 wraps to 0, so the whole name stays.
        for (const auto& m : server.Sent()) out.push_back(m.type.substr(m.type.rfind('.') + 1));
        return out;
    }
    void Answer(const google::protobuf::Message& reply) {
        // A fatal assertion leaves only this helper; the calling test goes on unless it checks for
        // the failure itself.
        ASSERT_TRUE(server.AnswerNextWith(FakeGameServer::Reply::Of(reply)));
        // One frame lets the popup take in the reply before the test looks at it.
        Frame();
    }
    // An empty vector still sends a reply, which stands for a mailbox without mail.
    void AnswerList(const std::vector<proto::MailData1_2>& mail) {
        proto::MailboxRes1_2 res;
        for (const auto& m : mail) *res.add_maillist() = m;
        Answer(res);
    }
    // The opened mailbox with `mail` listed.
    PopupMailbox* OpenWith(const std::vector<proto::MailData1_2>& mail) {
        PopupMailbox* popup = Open();
        // Returns before answering, so a popup that failed to open shows up as null and not as a
        // misplaced reply.
        if (!popup) return nullptr;
        AnswerList(mail);
        return popup;
    }
    // The index counts mails in the list, not rows on screen. The list recycles its views, so a
    // mail may have no view at the moment, and the result is then null.
    GameMailBoxSlotView* RowOf(PopupMailbox& popup, int dataIndex) {
        engine::GameObject* view = popup.scrollList->ViewOf(dataIndex);
        return view ? view->GetComponent<GameMailBoxSlotView>() : nullptr;
    }
    // The top message box's text; empty when the top popup is none.
    std::string BoxText() const {
        const auto* box = Active<PopupMsgBox>();
        return box && box->messageText ? box->messageText->text : std::string();
    }
    std::shared_ptr<MailServices> SharedServices() { return std::make_shared<MailServices>(Services()); }

    // Declared before the player data built on it, since members are destroyed in reverse order.
    GlobalMaster master{"/nonexistent/tavor-mailbox-test", [] { return std::optional<std::string>(); }};
    std::unique_ptr<GlobalMyInfo> my;
    FakeGameServer server;
    // The server clock, the unscaled seconds (10 at the start) and the
    // device's offset from UTC.
    RecordingClock clock{ServerTimeFromEpochMilliseconds(kMailNowMs)};
    std::optional<std::int32_t> unlimitedStage = 20;
    // Empty means that no stage has been reached yet, which the check for unlimited hearts treats
    // differently from a low stage.
    std::optional<std::int32_t> highest;
    bool unreadInquiry = false;
    std::vector<std::string> calls;
    RecordingSounds sounds;
    RecordingBusyIndicator indicator;
    RecordingConnection connection;
    PlaceholderTexts texts;
    RecordingAnalytics analytics;
    RecordingNotificationBadges badges;
    std::optional<POPUP_RESULT_ID> closedWith;
};

}  // namespace tavor::test
