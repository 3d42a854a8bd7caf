/*
 * Builds what the stage-ready popup needs around it and opens it on the popup stack. SetUp fills
 * the stores and registers a template; Open makes the stack run that template, which lays out the
 * holders, injects the result of MakeServices and activates the object. The hooks in those
 * services write into the fixture's lists and counters, which the tests read afterwards. The
 * services carry raw pointers to the stores, so SetUp has to run before Open, and TearDown resets
 * the engine before it frees the stores.
 */
#include "popups/ready/StageReadyFixture.h"

#include <utility>

#include "app/MasterWire.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "skills/characters/PuxGameCharacterCard.h"
#include "ui/widgets/Reddot.h"

namespace tavor::test {

namespace {

engine::GameObject* Child(const char* name, engine::GameObject& parent) {
    return engine::GameObject::Create(name, &parent.transform());
}

// One slot as the popup copies it: every reference the slot reads.
engine::GameObject* BuildSlotTemplate(engine::GameObject& parent) {
    engine::GameObject* root = Child("ItemSlot", parent);
    // The template stays inactive, so the original never shows beside the slots copied from it.
    root->SetActive(false);
    auto* slot = root->AddComponent<PuxsGameItemSlot>();
    const auto text = [root](const char* name) { return Child(name, *root)->AddComponent<engine::Text>(); };
    slot->imgIcon = Child("Icon", *root)->AddComponent<engine::Image>();
    slot->objLockItem = Child("Lock", *root);
    slot->imgFrame = Child("Frame", *root)->AddComponent<engine::Image>();
    slot->imgSelect = Child("Select", *root)->AddComponent<engine::Image>();
    slot->textItemName = text("Name");
    slot->textItemCount = text("Count");
    slot->textItemPrice = text("Price");
    slot->textItemFixedPrice = text("FixedPrice");
    slot->textItemDiscountPrice = text("DiscountPrice");
    // The button sits on the slot's root while the pictures and texts are children, so a click is
    // aimed at the slot as a whole.
    slot->btnItemSlot = root->AddComponent<engine::Button>();
    slot->saleReddot = Child("Sale", *root)->AddComponent<ReddotBase>();
    slot->objFree = Child("Free", *root);
    slot->objGoods = Child("Goods", *root);
    slot->objRuby = Child("Ruby", *root);
    slot->objGold = Child("Gold", *root);
    return root;
}

}  // namespace

void StageReadyFixture::SetUp() {
    MsgBoxFixture::SetUp();
    clock.unscaled = 1000.0;
    texts.table["Popup_StageReady.Timeplus"] = "+{0} seconds";
    AddBuiltInMessages("Base_Common", {{"Notice", "Notice"}});
    AddBuiltInMessages("Base_Error", {{"NotEnoughHeart", "Not enough hearts"},
                                      {"NotEnoughDiamonds", "Not enough diamonds"},
                                      {"NotEnoughCoins", "Not enough coins"}});
    Register<PopupMsgBox>();
    Register<PopupMsgErrorBox>();
    RegisterPopup<PopupConfirmPurchase_BonusStage>({"ok", "cancel"});
    RegisterPopup<PopupConfirmItemPurchase>({"ok", "cancel"});
    RegisterPopup<BuddyPopup>();
    RegisterPopup<PopupCharInfo>();
    // Both stores are made anew for each test. They must exist before the template below runs,
    // because MakeServices takes their raw pointers at that moment.
    myInfo = std::make_unique<GlobalMyInfo>(master, GlobalMyInfo::Services{});
    playInfo = std::make_unique<GlobalPlayInfo>(server);
    // Enough for one of each item in SetEquipment: the coin prices add up to 300 + 200 + 100 + 100
    // = 700 of the 1000 coins, and the shell takes 10 of the 100 diamonds. A test of a shortage
    // has to lower these first.
    myInfo->hearts.SetValue(5);
    myInfo->coins.SetValue(1000);
    myInfo->diamonds.SetValue(100);
    // Set through the class, not an instance, so the choice of one test could reach the next.
    // Setting it here gives each test the same start.
    PopupStageReady::SetAutoSelectItemInNextGame(true);

    // The callback runs when the stack creates the popup, not here, so it sees whatever a test has
    // changed in the fixture by then. The name after the folder must match the one Open passes.
    engine().resources().RegisterTemplate(
        std::string(PopupManager::BuiltInPopupFolder) + "PopupStageReady", [this](engine::Transform* parent) {
            engine::GameObject* go = engine::GameObject::Create("PopupStageReady", parent);
            // Kept inactive until the references and services are set; whatever runs on activation
            // then finds them all in place.
            go->SetActive(false);
            auto* p = go->AddComponent<PopupStageReady>();
            p->exitButton = Child("Exit", *go)->AddComponent<engine::Button>();
            p->imgBackground = Child("Background", *go)->AddComponent<engine::Image>();
            p->titleHolder = Child("Title", *go);
            p->missionHolder = Child("Mission", *go);
            p->startButtonHolder = Child("StartButton", *go);
            p->boxIconHolder = Child("BoxIcon", *go);
            p->characterHolder = Child("Character", *go);
            p->textMainCharacterRank = Child("Rank", *go)->AddComponent<engine::Text>();
            p->btnMainCharacter = Child("MainCharacter", *go)->AddComponent<engine::Button>();
            engine::GameObject* row = Child("Slots", *go);
            p->itemSlotRow = row;
            // The slot template hangs under the popup's root instead of the row, so the row starts
            // out empty.
            p->itemSlotTemplate = BuildSlotTemplate(*go);
            p->textItemDesc = Child("Desc", *go)->AddComponent<engine::Text>();
            p->objUseHeart = Child("UseHeart", *go);
            p->objHeartTrail = Child("HeartTrail", *go);
            p->objCharacterEffect = Child("CharacterEffect", *go);
            engine::GameObject* card = Child("CardTemplate", *go);
            card->SetActive(false);
            card->AddComponent<PuxGameCharacterCard>();
            p->characterCardTemplate = card;
            p->subCharacterPositions = {Child("Sub1", *go), Child("Sub2", *go)};
            p->SetServices(MakeServices());
            go->SetActive(true);
            return go;
        });
}

// The order matters: first the fixture drops its own pointer, then the engine lets go of the
// popup, and after that the stores its services point to are released, in the reverse order of
// their creation.
void StageReadyFixture::TearDown() {
    popup = nullptr;
    engine::Engine::ResetForTests();
    playInfo.reset();
    myInfo.reset();
    MsgBoxFixture::TearDown();
}

PopupStageReady::Services StageReadyFixture::MakeServices() {
    PopupStageReady::Services s{
        .sounds = sounds,
        .connection = connection,
        .texts = texts,
        .scenes = sceneFlow,
        .clock = clock,
        .tutorials = tutorials,
        .analytics = analytics,
        .slot = {.sounds = sounds, .texts = texts, .items = items}};
    s.playInfo = playInfo.get();
    s.myInfo = myInfo.get();
    s.master = &master;
    s.slot.playInfo = playInfo.get();
    // Shares the list with openShop below, so a request from a slot and one from the popup look
    // alike; the slot's hook takes no type and is logged as Diamond.
    s.slot.openDiamondShop = [this] { shops.push_back(ShopType::Diamond); };
    s.setNeedConditionData = [this](std::int32_t kind, bool, std::int32_t count) {
        needConditions.emplace_back(kind, count);
    };
    s.openShop = [this](ShopType type) { shops.push_back(type); };

    // Reads the fixture's field at each call, so a test can change the answer while the popup is
    // open.
    s.bonusStageStatus = [this] { return bonusStatus; };
    s.setActiveMainModel = [this](bool active) { mainModel.push_back(active); };
    s.restoreMainModelAfterBonusStage = [this] { ++bonusRestores; };
    // The callback is kept and not run. The popup goes on waiting until the test calls onEnd with
    // true or false.
    s.leaveRoom = [this](std::function<void(bool)> onEnd) { leaves.push_back({std::move(onEnd)}); };
    s.openEventStagePopup = [this](PuxGameField&) { ++eventStagePopups; };
    s.sendReadySingleStage = [this](PuxGameField&, const std::string& stage, std::vector<proto::UseItemData> items) {
        readySends.emplace_back(stage, std::move(items));
    };
    // The trail arrives within the same call, so whatever the popup does on arrival has happened
    // by the time this hook returns.
    s.playHeartTrail = [this](engine::Transform&, std::function<void()> onArrive) {
        ++trails;
        onArrive();
    };
    s.isShowNetworkRetry = networkRetry.AsReadOnly();
    s.sendUnequipCharacter = [this](proto::CharacterSlotType slot) { unequips.push_back(slot); };
    s.updateCharacterDataIfAvailable = [] { return false; };
    return s;
}

proto::InReadyGameItemBaseData StageReadyFixture::ItemRow(proto::ItemCode code, proto::PropertyType type, int price,
                                                          int ruby, int value) {
    proto::InReadyGameItemBaseData row;
    row.set_itemid(code);
    row.set_pricetype(type);
    row.set_price(price);
    row.set_rubyprice(ruby);
    row.set_itemvalue(value);
    return row;
}

// Writes the master data as encoded protobuf entries and loads them in one go. With {"1-5-0", {A,
// B}} and {"5-1-0", {}}, the first stage gets group 1 with members 1 and 2, and the second gets
// group id 0, which stands for no equipment.
void StageReadyFixture::SetEquipment(const std::vector<std::pair<std::string, std::vector<proto::ItemCode>>>& stages) {
    std::string wire;
    int group = 0;
    int member = 0;
    for (const auto& [id, codes] : stages) {
        ++group;
        gp::StageBaseData stage;
        stage.set_stageid(id);
        stage.set_stageequipitemid(codes.empty() ? 0 : group);
        wire += StringEntry(6, id, stage);
        for (proto::ItemCode code : codes) {
            gp::StageItemBaseData row;
            // The number runs on across stages and doubles as the entry's key below, so members of
            // different groups do not overwrite each other.
            row.set_idx(++member);
            row.set_itemgroup(group);
            row.set_itemcodeid(code);
            wire += IntEntry(7, member, row);
        }
    }
    // Items: the time item by coins with a diamond price, the shell by
    // diamonds, the others by coins.
    const proto::InReadyGameItemBaseData items[] = {
        ItemRow(proto::ITEM_CODE_TIMEPLUS, proto::COIN, 300, 5, 15),
        ItemRow(proto::ITEM_CODE_MOVECOUNT, proto::COIN, 200, 0, 5),
        ItemRow(proto::ITEM_CODE_SHELL, proto::DIAMOND, 10, 0),
        ItemRow(proto::ITEM_CODE_MUSHROOM, proto::COIN, 100, 0),
        ItemRow(proto::ITEM_CODE_BONUS_SCORE, proto::COIN, 100, 0),
    };
    int idx = 0;
    for (auto row : items) {
        row.set_idx(++idx);
        wire += IntEntry(10, idx, row);
    }
    gp::SystemBaseData system;
    system.set_heartunlimitedstage(20);
    wire += LengthDelimited(17, Encoded(system));
    // A fatal assertion returns from this helper alone; the calling test would carry on after a
    // failed load.
    ASSERT_TRUE(master.SaveMaster(Bytes(wire)));
}

void StageReadyFixture::Own(proto::ItemCode code, int quantity) {
    proto::ItemData item;
    item.set_itemid(code);
    item.set_itemtype(proto::ITEM_TYPE_GAME_ITEM);
    item.set_quantity(quantity);
    myInfo->ReplaceItemQuantityOnlyGameItem(item);
}

void StageReadyFixture::SetHighestMainIndex(int mainIndex) {
    auto stage = std::make_shared<SingleGameInfo::StageData>();
    stage->mainIndex = mainIndex;
    myInfo->singleGameInfo.highestStage = stage;
}

// Reads the type from the first character and the main index from the third: "1-5-0" gives type 1
// and index 5. Both parts must be single digits, and the last part is not read.
MapInfo StageReadyFixture::Map(const std::string& id) {
    MapInfo m;
    m.id = id;
    m.mapType = static_cast<proto::GameMapType>(id[0] - '0');
    m.mainIndex = id[2] - '0';
    return m;
}

PopupStageReady* StageReadyFixture::Open(std::optional<MapInfo> map, IStageReadyWorld* world, PuxGameField* field) {
    stack->Open("PopupStageReady", PopupStageReady::Args{field, world, std::move(map)}, {}, true,
                POPUP_DEPTH::DEFAULT);
    // Gives the stack three frames to bring the popup up before it is looked up. The result can be
    // null if no such popup is active, so a test should check it before using the slot helpers.
    Frame(3);
    popup = Active<PopupStageReady>();
    return popup;
}

}  // namespace tavor::test
