/*
 * Wires a playable stage to the item slot and the item screen, with recorders in place of the
 * server, sounds, texts and analytics. A test loads a board with ReadyStage, gives the slot an
 * item with GiveSlot and opens the screen with OpenScene; it then taps the board, answers requests
 * and reads back what was sent or logged. The quantities in the store and the single price row are
 * shared state: GiveSlot changes them, and the slot and the screen read them through their
 * services. Waiting is done by running frames up to a limit, so a condition that never comes true
 * ends in a failed check instead of a hang.
 */
#pragma once
// The single-player board on the play-field layout with the real rules
// engine, the popup stack with its boxes, the pause controller, an item
// slot of the stage and the item screen's own small template. The board's
// item doors are the ones the client fills (StagePanelPopups.h).
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/master/GlobalMaster.h"
#include "app/player/GlobalMyInfo.h"
#include "board/game/MissionCountLogicValidator.h"
#include "board/game/PlayFieldFixture.h"
#include "board/field/PuxGameField.h"
#include "board/game/PuxGameCombo.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "popups/stage/items/ConfirmItemPurchaseArgs.h"
#include "popups/stage/items/PopupActiveItemScene.h"
#include "popups/stage/pause/StagePanelPopups.h"
#include "roles/Connection.h"
#include "roles/Items.h"
#include "roles/Sounds.h"
#include "roles/Texts.h"
#include "stage/board/PuxsGameBoard.h"
#include "stage/items/GamePauseController.h"
#include "ui/popup/TextFixture.h"
#include "ui/popup/msgbox/MsgBoxTemplates.h"

namespace tavor::testing {

// The player's store's quantities; every code has the fixture's one row.
class StoreItems final : public Items {
public:
    // Keeps a reference to the smart pointer itself, not to the object in it: the fixture creates
    // that object later, in SetUp, and drops it in TearDown. Until then, and after it, quantities
    // read as zero.
    StoreItems(const std::unique_ptr<GlobalMyInfo>& me, const proto::InReadyGameItemBaseData& row)
        : _me(me), _row(row) {}

    engine::Sprite Icon(proto::ItemCode) const override { return {}; }
    engine::Sprite Icon(std::int32_t, proto::ItemType) const override { return {}; }
    std::string Name(proto::ItemCode) const override { return {}; }
    std::int32_t Quantity(proto::ItemCode code) const override { return _me ? _me->GetItemQuantity(code) : 0; }
    // Unlike Quantity, this tells an item that is missing from one held with a count of zero: the
    // first gives nullopt, the second 0.
    std::optional<std::int32_t> HeldQuantity(proto::ItemCode code) const override {
        const proto::ItemData* item = _me ? _me->GetItem(code) : nullptr;
        return item ? std::optional<std::int32_t>(item->quantity()) : std::nullopt;
    }
    // Ignores the code and never returns null. It points at the fixture's own row, so a price set
    // later by GiveSlot is seen at once.
    const proto::InReadyGameItemBaseData* Row(proto::ItemCode) const override { return &_row; }

private:
    const std::unique_ptr<GlobalMyInfo>& _me;
    const proto::InReadyGameItemBaseData& _row;
};

// The shop's confirmation stand-in: keeps its argument.
class PopupConfirmItemPurchase : public PopupBase {
public:
    void OnShow(const PopupParam& param) override {
        // A parameter of another type leaves args empty, so a test can tell that the popup was
        // shown without its proper argument.
        if (const auto* a = ParamAs<PopupConfirmItemPurchaseArgs>(param)) args = *a;
    }
    std::optional<PopupConfirmItemPurchaseArgs> args;
};

class ItemSceneTest : public PlayFieldTest {
protected:
    // Replaces the base fixture's board with the stage board and keeps a second pointer of the
    // exact type. The doors come from the recorder, except for the two item doors, which call the
    // real functions so that picking a target on the board reaches the open item screen.
    PuxGameBoard* MakeBoard(engine::GameObject& on) override {
        sboard = on.AddComponent<PuxsGameBoard>();
        PuxsBoardDoors d = doors.Doors();
        d.isActiveItemPick = [] { return IsActiveItemPick(); };
        d.setActiveItemTarget = [](PuxGameBaseObj* piece) { SetActiveItemTarget(piece); };
        sboard->SetDoors(std::move(d));
        return sboard;
    }

    void SetUp() override {
        // This state outlives a single test, so it is reset both here and in TearDown.
        MissionCountLogicValidator::ResetForTests();
        // The base comes first because everything below uses its engine, play info and board.
        PlayFieldTest::SetUp();
        combo = engine().CreateObject("Combo")->AddComponent<PuxGameCombo>();
        combo->Bind(playInfo.get(), &sound);
        PuxGameBoardServices s = BoardServices();
        s.master = &masterData;
        s.stage = &stage;
        s.combo = combo;
        // Starts from the base's services and adds only the three that differ, so the rest of the
        // board behaves as in the other play-field tests.
        board->SetServices(s);

        // Drops any text set left from before, so that only the built-in texts and the two
        // messages added below are found.
        Localization::Destroy();
        test::InstallBuiltInTextSet();
        test::AddBuiltInMessages("Base_Error", {{"NetError_Title", "Network"}, {"NetError_Explain", "Lost"}});
        // Hands out the address of a member, so TearDown has to clear it before the fixture is
        // destroyed.
        Error::SetTextLookup(&errorTexts);
        stack = PopupManager::Inst();
        ASSERT_NE(stack, nullptr);
        RegisterMessageBoxTemplates(engine().resources());
        RegisterItemScene();
        engine().resources().RegisterTemplate("Prefabs/Common/PopupConfirmItemPurchase", [](engine::Transform* parent) {
            auto* go = engine::GameObject::Create("PopupConfirmItemPurchase", parent);
            go->AddComponent<PopupConfirmItemPurchase>();
            return go;
        });

        pause = engine().CreateObject("Pause")->AddComponent<GamePauseController>();
        pause->SetServices({playInfo.get(), &server, stack});

        myInfo = std::make_unique<GlobalMyInfo>(master, GlobalMyInfo::Services{});
        auto* fieldObj = engine().CreateObject("Field");
        // Made inactive before the component is added. The field serves here as the argument of
        // the slot's Init and needs only its reference to the board.
        fieldObj->SetActive(false);
        field = fieldObj->AddComponent<PuxGameField>();
        field->gameBoard = engine::Ref<PuxGameBoard>(board);

        slot = engine().CreateObject("Slot")->AddComponent<PuxsGameActiveItemSlot>();
        PuxsGameActiveItemSlot::Services ss{.sounds = NoSounds(), .player = player, .items = items};
        ss.playInfo = playInfo.get();
        // Reads itemIds anew on each call, so the slot sees the list that GiveSlot sets after this
        // point.
        ss.activeItemIds = [this](const std::string&) { return std::optional<std::vector<std::int32_t>>{itemIds}; };
        ss.isMissionAllClear = [] { return false; };
        ss.openDiamondShop = [] {};
        ss.stack = stack;
        slot->SetServices(std::move(ss));
        Frame();
    }
    // Undoes SetUp roughly in reverse. The store is dropped before the base tears the engine down;
    // player and items look it up on each use and find null from then on.
    void TearDown() override {
        Error::SetTextLookup(nullptr);
        Localization::Destroy();
        myInfo.reset();
        PlayFieldTest::TearDown();
        MissionCountLogicValidator::ResetForTests();
    }

    // Called by the template's factory for each opened screen, so it picks up the pointers as they
    // are at that moment. It must not run before SetUp has created them.
    PopupActiveItemScene::Services SceneServices() {
        PopupActiveItemScene::Services s{
            .sounds = sounds, .connection = connection, .texts = texts, .analytics = flushes};
        s.playInfo = playInfo.get();
        s.myInfo = myInfo.get();
        s.server = &server;
        // Keeps only the reason; the flush recorder writes into the same list, so a test can check
        // the order of events and flushes.
        s.trackItemEvent = [this](const std::string& reason, proto::ItemCode, std::int32_t, std::int32_t,
                                  std::int32_t, proto::GameMapType) { analytics.push_back(reason); };
        s.stack = stack;
        return s;
    }

    void RegisterItemScene() {
        engine().resources().RegisterTemplate("Prefabs/Common/PopupActiveItemScene", [this](engine::Transform* parent) {
            auto* go = engine::GameObject::Create("PopupActiveItemScene", parent);
            // The object stays inactive while its children are attached and its services set, and
            // is activated only when it is complete.
            go->SetActive(false);
            auto* popup = go->AddComponent<PopupActiveItemScene>();
            const auto child = [go](const char* name) { return engine::GameObject::Create(name, &go->transform()); };
            popup->okButton = child("ok")->AddComponent<engine::Button>();
            popup->cancelButton = child("cancel")->AddComponent<engine::Button>();
            popup->actionScreen = child("ActionScreen");
            popup->bottomBlocker = child("BottomBlocker");
            popup->textExplain = child("Explain")->AddComponent<engine::Text>();
            popup->fixedPriceArea = child("FixedPrice");
            popup->salePriceArea = child("SalePrice");
            popup->freeArea = child("Free");
            popup->quantityArea = child("Quantity");
            popup->textPrice = child("Price")->AddComponent<engine::Text>();
            popup->textQuantity = child("Count")->AddComponent<engine::Text>();
            auto* templates = child("Templates");
            // The parent is inactive, so the templates below it are not active in the scene
            // themselves.
            templates->SetActive(false);
            // Creates four of each kind, so the indices 0 to 3 are valid in all three lists.
            for (int i = 0; i < 4; ++i) {
                const std::string n = std::to_string(i);
                popup->itemBGFrameTemplates.push_back(
                    engine::GameObject::Create("Frame" + n, &templates->transform()));
                popup->itemEffectTemplates.push_back(engine::GameObject::Create("Effect" + n, &templates->transform()));
                popup->itemPreviewEffectTemplates.push_back(
                    engine::GameObject::Create("Preview" + n, &templates->transform()));
            }
            popup->SetServices(SceneServices());
            go->SetActive(true);
            return go;
        });
    }

    // A 6 × 8 stage: a red virus at (1, 1) under an upright pill at (1, 2)-(1, 3),
    // row 0 full of viruses, a rock at (4, 1).
    void ReadyStage(bool withPill = true, bool fixedPill = false) {
        test::StageMapBuilder b(6, 8);
        b.Type(proto::GAME_MAP_TYPE_STAGE, 3);
        // Rows are written from top to bottom: the last string is row 0 and the one before it is
        // row 1, where the rock stands in column 4.
        b.Rows({"......", "......", "......", "......", "......", "......", "....%.", "RBYRBY"});
        b.Virus(1, 1, proto::COLOR_TYPE_RED);
        if (withPill) b.Pill(1, 2, proto::ROTATION_TYPE_90, proto::COLOR_TYPE_BLUE, proto::COLOR_TYPE_YELLOW);
        if (fixedPill) b.FixedPill(proto::COLOR_TYPE_SKY, proto::COLOR_TYPE_PINK);
        b.Rule().playType = 1;
        b.Rule().gameTimeLimit = 60;
        Ready(b.Build());
        // Remembers how much had been sent by now, so SentOf leaves out the messages that belong
        // to getting the stage ready.
        sentFrom = server.Sent().size();
    }

    // Gives the slot `code` with `owned` held.
    void GiveSlot(proto::ItemCode code, std::int32_t owned, proto::PropertyType priceType = proto::COIN,
                  std::int32_t price = 100) {
        // The store, the price row and the id list are all filled before the slot is initialised,
        // because it reaches them through its services.
        proto::ItemData item;
        item.set_itemid(code);
        item.set_itemtype(proto::ITEM_TYPE_GAME_ITEM);
        item.set_quantity(owned);
        myInfo->AddItem(code, item);
        row.set_itemid(code);
        row.set_pricetype(priceType);
        row.set_price(price);
        // The same number goes into both price fields, so the expected price does not depend on
        // the chosen currency.
        row.set_rubyprice(price);
        itemIds = {static_cast<std::int32_t>(code)};
        slot->Init(*field);
        slot->SetData(code, owned);
    }

    // Opens the item screen from the slot and runs the opening frame.
    PopupActiveItemScene* OpenScene() {
        slot->OpenUseItemPopup();
        // Allows one second, which is 50 frames of 0.02 s.
        FramesUntil([this] { return OpenActiveItemScene(stack) != nullptr; }, 1.0);
        // Reports the game state and the popup queue, but does not stop the test: the caller gets
        // null and has to check for it before using the screen.
        if (!OpenActiveItemScene(stack))
            ADD_FAILURE() << "not opened; state " << static_cast<int>(playInfo->gameState.Value()) << ", queued "
                          << stack->QueuedOpenCount() << ", handles " << stack->Handles().size();
        return OpenActiveItemScene(stack);
    }
    // Frames until the item screen has left the stack and its opening
    // sequence has ended (bounded).
    bool WaitClosed(double seconds = 3.0) {
        // Stored before the extra frames run, so the result tells whether the screen closed within
        // the limit.
        const bool closed = FramesUntil([this] { return OpenActiveItemScene(stack) == nullptr; }, seconds);
        Frames(3);
        return closed;
    }
    // A tap at a board point.
    void Tap(engine::Vector2 at) {
        // Press and release are at the same point, 0.06 s apart, so there is no movement between
        // them.
        Play({{engine::PointerPhase::Down, at.x, at.y, 0.0}, {engine::PointerPhase::Up, at.x, at.y, 0.06}});
    }
    // Frames until `done` (bounded by `seconds` of game time).
    template <class F>
    bool FramesUntil(F done, double seconds = 5.0) {
        // The condition is tested before each frame, so one that already holds costs no frame. It
        // is asked once more at the end, to count a change made by the last frame.
        for (int i = 0; i < static_cast<int>(seconds / 0.02) && !done(); ++i) Frame();
        return done();
    }

    // Returns the messages of type T in sending order, starting at the mark set by ReadyStage; As
    // yields nothing for other types, which are skipped. Without ReadyStage the mark is 0 and the
    // whole log is searched.
    template <class T>
    std::vector<T> SentOf() const {
        std::vector<T> out;
        for (std::size_t i = sentFrom; i < server.Sent().size(); ++i)
            if (auto m = server.Sent()[i].template As<T>()) out.push_back(*m);
        return out;
    }
    // Gives the pause messages in order: one pause followed by a resume reads as true, false.
    std::vector<bool> Pauses() const {
        std::vector<bool> out;
        for (const auto& p : SentOf<proto::GamePause>()) out.push_back(p.ispause());
        return out;
    }
    // Answers the request in flight with `reply`.
    void Answer(const google::protobuf::Message& reply) {
        // A failed assertion here leaves only this helper, and the test goes on. The frame
        // afterwards gives the game a step in which to act on the reply.
        ASSERT_TRUE(server.AnswerNextWith(test::FakeGameServer::Reply::Of(reply)));
        Frame();
    }
    static proto::UseItemRes UseOk(proto::ItemCode code) {
        proto::UseItemRes res;
        res.set_useitemcode(code);
        return res;
    }

    RecordingBoardDoors doors;
    RecordingBoardStage stage;
    proto::MasterDataRes masterData;
    GlobalMaster master{"/nonexistent/tavor-item-scene-test", [] { return std::optional<std::string>(); }};
    PuxGameCombo* combo = nullptr;
    PuxsGameBoard* sboard = nullptr;
    PopupManager* stack = nullptr;
    GamePauseController* pause = nullptr;
    // Declared before player and items, which both refer to it, and so destroyed after them.
    std::unique_ptr<GlobalMyInfo> myInfo;
    // Asks for the raw pointer on each use, because the store does not exist yet when this member
    // is built.
    StorePlayerData player{[this] { return myInfo.get(); }};
    PuxGameField* field = nullptr;
    PuxsGameActiveItemSlot* slot = nullptr;
    // The one price row behind every item code. It is declared before items, which keeps a
    // reference to it.
    proto::InReadyGameItemBaseData row;
    StoreItems items{myInfo, row};
    std::vector<std::int32_t> itemIds;
    test::MapErrorTexts errorTexts;
    RecordingConnection connection;
    RecordingSounds sounds;
    RecordingTexts texts;
    std::vector<std::string> analytics;
    // Flushes go into the same log, after the events they send.
    RecordingAnalytics flushes{analytics};
    std::size_t sentFrom = 0;
};

}  // namespace tavor::testing
