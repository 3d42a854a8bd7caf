/*
 * Exercises the picture lookups of SpriteResource, both those that read an array and return at
 * once and those that load from bundles and answer through a callback. The fixture gives the
 * pictures names made of their array and index, so comparing names shows which entry was read.
 * Loads go to a fake asset source that can finish at once, after a number of polls or when held
 * requests are released, and tests run engine frames to let pending loads go on. Request counts
 * then show whether a picture came from the component's own stores or was asked for again. The
 * engine and the asset source are global, so they are set up and cleared around each test.
 */
#include "assets/resources/SpriteResource.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assets/FakeAssetSource.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/ui/Image.h"

namespace tavor {
namespace {

// Names each sprite after its place: Sprites("goodsIcon", 8) yields goodsIcon[0] to goodsIcon[7],
// and the tests compare these names.
std::vector<engine::Sprite> Sprites(const std::string& name, int count) {
    std::vector<engine::Sprite> out;
    for (int i = 0; i < count; ++i) out.push_back(engine::Sprite::Create(name + "[" + std::to_string(i) + "]"));
    return out;
}

std::vector<engine::Texture> Textures(const std::string& name, int count) {
    std::vector<engine::Texture> out;
    for (int i = 0; i < count; ++i) out.push_back(engine::Texture::Create(name + "[" + std::to_string(i) + "]", 4, 4));
    return out;
}

// Builds one record with a texture for each colour, named like "x.red", and three hp textures. The
// values are positional, so their order has to follow MiniBlock, or a texture would carry the name
// of another colour.
MiniBlock Mini(const std::string& name) {
    auto t = [&](const char* color) { return engine::Texture::Create(name + "." + color, 4, 4); };
    return MiniBlock{t("none"),   t("red"),   t("blue"),  t("yellow"), t("green"), t("sky"),
                     t("pink"),   t("purple"), t("white"), t("black"),  t("rainbow"), Textures(name + ".hp", 3)};
}

std::vector<MiniBlock> Minis(const std::string& name, int count) {
    std::vector<MiniBlock> out;
    for (int i = 0; i < count; ++i) out.push_back(Mini(name + "[" + std::to_string(i) + "]"));
    return out;
}

// Records each answer of a character lookup.
struct Answers {
    std::vector<std::string> names;  // "" for none
    // The callback keeps a pointer to this object, so the object must outlive the loads it waits
    // for. Names are appended as answers arrive, which lets a test check their order and number
    // and not just their content.
    SpriteResource::SpriteCallback Callback() {
        return [this](engine::Sprite s) { names.push_back(s ? s.name() : ""); };
    }
};

class SpriteResourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::ResetForTests();
        engine::Debug::Clear();
        // The source is shared with the fixture, so a test can still add pictures or change the
        // timing after this call.
        SetAssets(assets);
        sprites = engine::Engine::Instance().CreateObject("SpriteResource")->AddComponent<SpriteResource>();
        sprites->missionVirusBlock = Sprites("missionVirusBlock", 9);
        sprites->missionStatusBlock = Sprites("missionStatusBlock", 9);
        sprites->missionGimmickBlock = Sprites("missionGimmickBlock", 18);
        sprites->missionHiddenCoinBlock = Sprites("missionHiddenCoinBlock", 1);
        sprites->itemIcon = Sprites("itemIcon", 21);
        sprites->itemGachaIcon = Sprites("itemGachaIcon", 2);
        sprites->itemOffIcon = Sprites("itemOffIcon", 21);
        sprites->goodsIcon = Sprites("goodsIcon", 8);
        sprites->propertyTypes = Sprites("propertyTypes", 4);
        // With three entries, blue reaches the last one and yellow already falls past the end,
        // which the lookup has to answer with none.
        sprites->lockOfLockedBlock = Sprites("lockOfLockedBlock", 3);
        sprites->lockGimmick = Sprites("lockGimmick", 10);
        sprites->colorBrickGimmick = Sprites("colorBrickGimmick", 10);
        sprites->pillEffectOfMurbelSkill = Sprites("pillEffectOfMurbelSkill", 10);
        // A single material, so only COLOR_TYPE_NONE finds one. The cage effect array is not
        // filled at all and its lookup answers none.
        sprites->lockDestroyEffect = {engine::Material::Create("fx", "lockDestroyEffect[0]")};
        sprites->lockGimmickDestroyFlareEffect = {engine::Color(1, 0, 0, 1), engine::Color(0, 1, 0, 1)};
        sprites->miniBlocks_BlockType = Minis("miniBlocks_BlockType", 10);
        sprites->miniBlocks_GimmickType = Minis("miniBlocks_GimmickType", 18);
        sprites->miniBlocks_HelpType = Minis("miniBlocks_HelpType", 5);
        sprites->miniBlocks_HelpRandomType = Minis("miniBlocks_HelpRandomType", 4);
        sprites->miniBlockStatus = Textures("miniBlockStatus", 10);
    }
    void TearDown() override {
        engine::Engine::ResetForTests();
        // The source is global and would otherwise stay set for later tests. It is cleared after
        // the engine reset, when the objects that load from it are gone.
        SetAssets(nullptr);
    }

    engine::Engine& engine() { return engine::Engine::Instance(); }
    // A picture of a main character in its bundle.
    void AddCharacterSprite(const std::string& member, const std::string& tag) {
        // Bundle names are lower case while asset names keep their case: "Dr01" with "_Card" is
        // stored as Dr01_Card in character.dr01.
        std::string lower = member;
        // The cast to unsigned char is needed because std::tolower is undefined for negative
        // values other than EOF.
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        assets->Add("character." + lower, member + tag, engine::Sprite::Create(member + tag));
    }
    // The assistants' template with `count` pictures per array.
    void AddAssistantsTemplate(int count) {
        // The engine's resources hold the prototype and the source is given only its address, so
        // the entry is of use until the engine is reset.
        engine::GameObject& proto = engine().resources().CreatePrototype("SpriteAssetResource");
        auto* resource = proto.AddComponent<SpriteAssetResource>();
        resource->subCharacterNormal = Sprites("normal", count);
        resource->subCharacterDisableThumbnail = Sprites("disabled", count);
        resource->subCharacterProfileThumbnail = Sprites("profile", count);
        assets->Add("sprite.asset.resource", "SpriteAssetResource", TemplateAsset(&proto));
    }

    std::shared_ptr<test::FakeAssetSource> assets = std::make_shared<test::FakeAssetSource>();
    SpriteResource* sprites = nullptr;
};

// These overloads turn an empty handle into "", so that a lookup which finds nothing can be
// compared as text like the others.
std::string NameOf(const engine::Sprite& s) { return s ? s.name() : ""; }
std::string NameOf(const engine::Texture& t) { return t ? t.name() : ""; }
std::string NameOf(const engine::Material& m) { return m ? m.name() : ""; }

// The arrays do not share one offset. The virus lookup starts at red, so red is entry 0 and both
// none and rainbow fall outside; the colour brick lookup uses the colour itself, so red is entry
// 1. Statuses differ in the same way: bubble is entry 0 of missionStatusBlock but entry 1 of
// miniBlockStatus. Changing one offset to match another would shift the pictures.
TEST_F(SpriteResourceTest, SynchronousLookupsReadTheirArraysAtTheirOffsets) {
    const SpriteResource& r = *sprites;
    // The cast lets a plain number stand as the item code, since for some reward types the id is 0
    // or a character code.
    auto item = [](proto::ItemType type, int id) {
        proto::ItemData data;
        data.set_itemtype(type);
        data.set_itemid(static_cast<proto::ItemCode>(id));
        return data;
    };
    // An expected "" means none. The mission lookup chooses its array by block type: both virus
    // types use the virus array, the colour brick has its own, and the lock takes a gimmick
    // picture whatever colour is passed. A doctor medal has a goods icon, yet as a reward it
    // answers none, so GetRewardIcon is not a plain pass through to GetGoodsIcon.
    const struct {
        std::string got;
        std::string expected;
    } cases[] = {
        {NameOf(r.GetMissionVirusBlock(proto::COLOR_TYPE_RED)), "missionVirusBlock[0]"},
        {NameOf(r.GetMissionVirusBlock(proto::COLOR_TYPE_BLACK)), "missionVirusBlock[8]"},
        {NameOf(r.GetMissionVirusBlock(proto::COLOR_TYPE_NONE)), ""},
        {NameOf(r.GetMissionVirusBlock(proto::COLOR_TYPE_RAINBOW)), ""},
        {NameOf(r.GetGimmickColorBrick(proto::COLOR_TYPE_RED)), "colorBrickGimmick[1]"},
        {NameOf(r.GetMissionStatusBlock(proto::BLOCK_STATUS_BUBBLE)), "missionStatusBlock[0]"},
        {NameOf(r.GetMisstionBlockImage(proto::BLOCK_STATUS_BOX)), "missionStatusBlock[8]"},
        {NameOf(r.GetMissionStatusBlock(proto::BLOCK_STATUS_MAX)), ""},
        {NameOf(r.GetMissionGimmickBlock(proto::BLOCK_TYPE_GIMMICK_WALL)), "missionGimmickBlock[0]"},
        {NameOf(r.GetMissionGimmickBlock(proto::BLOCK_TYPE_GIMMICK_THORN)), "missionGimmickBlock[17]"},
        {NameOf(r.GetMissionGimmickBlock(proto::BLOCK_TYPE_GIMMICK_BLOCK_MAX)), ""},
        {NameOf(r.GetMisstionBlockImage(proto::BLOCK_TYPE_VIRUS, proto::COLOR_TYPE_RED)), "missionVirusBlock[0]"},
        {NameOf(r.GetMisstionBlockImage(proto::BLOCK_TYPE_MOVE_VIRUS, proto::COLOR_TYPE_BLUE)), "missionVirusBlock[1]"},
        {NameOf(r.GetMisstionBlockImage(proto::BLOCK_TYPE_GIMMICK_COLOR_BRICK, proto::COLOR_TYPE_RED)),
         "colorBrickGimmick[1]"},
        {NameOf(r.GetMisstionBlockImage(proto::BLOCK_TYPE_SPECIAL_BIG_COIN, proto::COLOR_TYPE_NONE)),
         "missionHiddenCoinBlock[0]"},
        {NameOf(r.GetMisstionBlockImage(proto::BLOCK_TYPE_GIMMICK_LOCK, proto::COLOR_TYPE_RED)),
         "missionGimmickBlock[5]"},
        {NameOf(r.GetItemIcon(proto::ITEM_CODE_SHELL)), "itemIcon[0]"},
        {NameOf(r.GetItemIcon(proto::ITEM_CODE_BOOMERANG)), "itemIcon[20]"},
        {NameOf(r.GetItemIcon(proto::ITEM_CODE_MAX)), ""},
        {NameOf(r.GetItemIcon(proto::ITEM_CODE_GACHA_TICKET_NORMAL)), "itemGachaIcon[0]"},
        {NameOf(r.GetItemIcon(proto::ITEM_CODE_GACHA_RARE_TICKET)), "itemGachaIcon[1]"},
        {NameOf(r.GetItemIcon(proto::ITEM_CODE_HEART)), ""},
        {NameOf(r.GetItemOffIcon(proto::ITEM_CODE_MUSHROOM)), "itemOffIcon[1]"},
        {NameOf(r.GetGoodsIcon(proto::ITEM_TYPE_COIN)), "goodsIcon[1]"},
        {NameOf(r.GetGoodsIcon(proto::ITEM_TYPE_DOCTOR_MEDAL)), "goodsIcon[7]"},
        {NameOf(r.GetGoodsIcon(proto::ITEM_TYPE_NONE)), ""},
        {NameOf(r.GetPropertyType(proto::COIN)), "propertyTypes[0]"},
        {NameOf(r.GetPropertyType(proto::DOCTOR_MEDAL)), "propertyTypes[3]"},
        {NameOf(r.GetPropertyType(proto::PROPERTY_TYPE_NONE)), ""},
        {NameOf(r.GetRewardIcon(item(proto::ITEM_TYPE_COIN, 0))), "goodsIcon[1]"},
        {NameOf(r.GetRewardIcon(item(proto::ITEM_TYPE_DIAMOND, 0))), "goodsIcon[2]"},
        {NameOf(r.GetRewardIcon(item(proto::ITEM_TYPE_HEART, 0))), "goodsIcon[3]"},
        {NameOf(r.GetRewardIcon(item(proto::ITEM_TYPE_GAME_ITEM, proto::ITEM_CODE_BONUS_SCORE))), "itemIcon[4]"},
        {NameOf(r.GetRewardIcon(item(proto::ITEM_TYPE_CHARACTER, 1))), ""},
        {NameOf(r.GetRewardIcon(item(proto::ITEM_TYPE_DOCTOR_MEDAL, 0))), ""},
        {NameOf(r.GetLockOfLockedBlock(proto::COLOR_TYPE_YELLOW)), ""},  // beyond its 3 entries
        {NameOf(r.GetLockOfLockedBlock(proto::COLOR_TYPE_BLUE)), "lockOfLockedBlock[2]"},
        {NameOf(r.GetLockGimmick(proto::COLOR_TYPE_NONE)), "lockGimmick[0]"},
        {NameOf(r.GetPillEffectOfMurbelSkill(proto::COLOR_TYPE_PINK)), "pillEffectOfMurbelSkill[6]"},
        {NameOf(r.GetLockDestroyEffect(proto::COLOR_TYPE_NONE)), "lockDestroyEffect[0]"},
        {NameOf(r.GetLockDestroyCageEffect(proto::COLOR_TYPE_NONE)), ""},
        {NameOf(r.GetMiniColorBlock(proto::BLOCK_TYPE_VIRUS, proto::COLOR_TYPE_RED)), "miniBlocks_BlockType[1].red"},
        {NameOf(r.GetMiniColorBlock(proto::BLOCK_TYPE_HOLE, proto::COLOR_TYPE_NONE)), "miniBlocks_BlockType[9].none"},
        {NameOf(r.GetMiniColorBlock(proto::BLOCK_TYPE_GIMMICK_WALL, proto::COLOR_TYPE_SKY)),
         "miniBlocks_GimmickType[0].sky"},
        {NameOf(r.GetMiniColorBlock(proto::BLOCK_TYPE_HELP_SHELL, proto::COLOR_TYPE_RAINBOW)),
         "miniBlocks_HelpType[1].rainbow"},
        {NameOf(r.GetMiniColorBlock(proto::BLOCK_TYPE_HELP_RANDOM, proto::COLOR_TYPE_PINK)),
         "miniBlocks_HelpRandomType[0].pink"},
        {NameOf(r.GetMiniColorBlock(proto::BLOCK_TYPE_HELP_RANDOM_FLOWER, proto::COLOR_TYPE_GREEN)),
         "miniBlocks_HelpRandomType[3].green"},
        {NameOf(r.GetMiniColorBlock(proto::BLOCK_TYPE_SPECIAL_BIG_COIN, proto::COLOR_TYPE_RED)), ""},
        {NameOf(r.GetMiniBlockStatus(proto::BLOCK_STATUS_BUBBLE)), "miniBlockStatus[1]"},
        {NameOf(r.GetMiniBlockStatus(proto::BLOCK_STATUS_BOX)), "miniBlockStatus[9]"},
        {NameOf(r.GetMiniBlockStatus(proto::BLOCK_STATUS_NONE)), ""},
    };
    // EXPECT lets the loop go on after a mismatch, so one run reports all wrong rows.
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
    // The flare array has two colours. Red reads index 1, and blue would need index 2, so it gets
    // white, which takes the part of none for colours.
    EXPECT_EQ(r.GetLockGimmickDestroyFlareEffect(proto::COLOR_TYPE_RED), engine::Color(0, 1, 0, 1));
    EXPECT_EQ(r.GetLockGimmickDestroyFlareEffect(proto::COLOR_TYPE_BLUE), engine::Color::white());
    // The size is asserted first because the next line indexes the list.
    ASSERT_EQ(r.GetMiniBlockHpTexture(proto::BLOCK_TYPE_VIRUS).size(), 3u);
    EXPECT_EQ(NameOf(r.GetMiniBlockHpTexture(proto::BLOCK_TYPE_VIRUS)[2]), "miniBlocks_BlockType[1].hp[2]");
    // The type none gets an empty list although entry 0 of miniBlocks_BlockType was filled with hp
    // textures too.
    EXPECT_TRUE(r.GetMiniBlockHpTexture(proto::BLOCK_TYPE_NONE).empty());
}

TEST_F(SpriteResourceTest, PurpleWhiteAndBlackHaveNoMiniColourBlock) {
    // Purple, white and black are filled in by the fixture, so here none comes from the lookup's
    // own choice of colours and not from a gap in the data.
    for (proto::ColorType color : {proto::COLOR_TYPE_PURPLE, proto::COLOR_TYPE_WHITE, proto::COLOR_TYPE_BLACK,
                                   proto::COLOR_TYPE_RANDOM}) {
        EXPECT_FALSE(sprites->GetMiniColorBlock(proto::BLOCK_TYPE_VIRUS, color)) << color;
    }
    // The record has them all the same.
    EXPECT_TRUE(sprites->GetMiniBlocks(proto::BLOCK_TYPE_VIRUS)->purple);
}

TEST_F(SpriteResourceTest, TimeHeartsReplaceTheHolderChildrenWithTheHeartTimeLabel) {
    // Stands in for the real label. The type is local to this test, so the lookup can reach it
    // only through the HeartTimeDisplay interface.
    struct Label final : HeartTimeDisplay {
        void SetHeartTime(std::int32_t q, float a) override {
            quantity = q;
            alpha = a;
        }
        // Both start at -1, so a label whose SetHeartTime was not called cannot pass for one that
        // was given real values.
        std::int32_t quantity = -1;
        float alpha = -1;
    };
    engine::GameObject& proto = engine().resources().CreatePrototype("HeartTimeItemInfo");
    proto.AddComponent<Label>();
    // A scale other than 1 in the template makes it visible that the placed label has its scale
    // set back to 1.
    proto.transform().localScale = {3, 3, 3};
    assets->Add("popup", "HeartTimeItemInfo", TemplateAsset(&proto));
    // With two polls to go, the label is still loading when the call returns, so the checks right
    // after it cover only what happens at once.
    assets->SetPollsToFinish(2);
    engine::GameObject* holder = engine().CreateObject("holder");
    engine().CreateObject("old1", &holder->transform());
    engine().CreateObject("old2", &holder->transform());
    auto* image = engine().CreateObject("image")->AddComponent<engine::Image>();
    // Starts disabled so that the check below proves the lookup switches the image on.
    image->SetEnabled(false);

    sprites->GetHeartIcon(proto::HEART_TYPE_TIME, image, &holder->transform(), 90, 0.5f);
    EXPECT_TRUE(image->enabled());
    EXPECT_EQ(NameOf(image->sprite), "goodsIcon[3]");
    engine().RunFrames(2, 0.02);
    // One child means that both old ones are gone and a single label took their place.
    ASSERT_EQ(holder->transform().childCount(), 1);
    engine::GameObject& label = holder->transform().GetChild(0)->gameObject();
    ASSERT_NE(label.GetComponent<Label>(), nullptr);
    EXPECT_EQ(label.GetComponent<Label>()->quantity, 90);
    EXPECT_FLOAT_EQ(label.GetComponent<Label>()->alpha, 0.5f);
    EXPECT_EQ(label.transform().localScale, (engine::Vector3{1, 1, 1}));

    // Count hearts show only the icon.
    sprites->GetHeartIcon(proto::HEART_TYPE_COUNT, nullptr, &holder->transform(), 1, 1.0f);
    // The one request is from the time heart above; the count heart added none. It also passed a
    // null image, which the lookup has to accept.
    EXPECT_EQ(assets->CountRequests("HeartTimeItemInfo"), 1u);
}

TEST_F(SpriteResourceTest, TheTemplateCopyTakesTheArraysAndNoRuntimeState) {
    AddCharacterSprite("Dr01", "_Card");
    // No callback is given, yet the load still has to run and store the card, as the next line
    // asserts.
    sprites->GetCharacterNormal(1, nullptr);
    ASSERT_TRUE(sprites->spriteMainCharacters);
    engine::GameObject* copy = engine::Instantiate(sprites->gameObject());
    const SpriteResource* copied = copy->GetComponent<SpriteResource>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->goodsIcon, sprites->goodsIcon);
    EXPECT_EQ(copied->miniBlocks_GimmickType.size(), 18u);
    // The original does hold a map here, so an empty one in the copy shows that it was left out
    // and not merely unset on both sides.
    EXPECT_FALSE(copied->spriteMainCharacters);
    EXPECT_FALSE(copied->onLoadSpriteAssetResource);
}

// --- Character pictures ---------------------------------------------------

TEST_F(SpriteResourceTest, CardsLoadOnceFromTheCharacterBundleAndAreHeld) {
    AddCharacterSprite("Dr01", "_Card");
    AddCharacterSprite("Dr01", "_Card_Empty");
    Answers answers;
    sprites->GetCharacterNormal(1, answers.Callback());
    // By default the fake source finishes at once, so no frames are needed before the answers are
    // checked.
    ASSERT_EQ(assets->Requests().size(), 1u);
    EXPECT_EQ(assets->Requests()[0].bundleName, "character.dr01");
    EXPECT_EQ(assets->Requests()[0].assetName, "Dr01_Card");
    EXPECT_EQ(assets->Requests()[0].kind, AssetKind::Sprite);
    // Thumbnail and skill icon share the card; the held one answers at once.
    sprites->GetCharacterThumbnail(1, answers.Callback());
    sprites->GetCharacterSkillIcon(1, answers.Callback());
    sprites->GetCharacterDisableThumbnail(1, answers.Callback());
    // Four answers came from two requests, one for the card and one for the empty card, which is a
    // picture of its own.
    EXPECT_EQ(answers.names, (std::vector<std::string>{"Dr01_Card", "Dr01_Card", "Dr01_Card", "Dr01_Card_Empty"}));
    EXPECT_EQ(assets->Requests().size(), 2u);
    EXPECT_TRUE(sprites->IsLoaded(SpriteResource::TAG_CARD));
    // The map has one entry per character and holds the full card only; the empty card does not
    // add to it.
    EXPECT_EQ(sprites->spriteMainCharacters->size(), 1u);
}

TEST_F(SpriteResourceTest, APictureThatIsMissingIsAnsweredNoneStoredAndAskedForAgain) {
    Answers answers;
    // Nothing is registered for code 2, so both loads fail, and the callbacks must still be
    // called.
    sprites->GetCharacterNormal(2, answers.Callback());
    sprites->GetCharacterFlagIcon(2, answers.Callback());
    EXPECT_EQ(answers.names, (std::vector<std::string>{"", ""}));
    // The two kinds of picture are stored apart: the card in the map by character, the flag icon
    // in the cache by character and tag. Both record the miss as an entry without a picture.
    EXPECT_EQ(sprites->spriteMainCharacters->count(2), 1u);
    EXPECT_TRUE(sprites->CacheHolds(2, SpriteResource::TAG_LOBBY_GATE_FLAG));
    AddCharacterSprite("Dr02", "_Card");
    // An entry without a picture does not count as a hit. The lookup asks a second time and finds
    // the card added in the meantime.
    sprites->GetCharacterNormal(2, answers.Callback());
    EXPECT_EQ(answers.names.back(), "Dr02_Card");
    EXPECT_EQ(assets->CountRequests("Dr02_Card"), 2u);
}

TEST_F(SpriteResourceTest, CodesThatAreNoCharacterAnswerNoneOnceAndAtOnce) {
    // These are the edges of the valid ranges: main characters run from 1 to 35 and assistants
    // from 1000 to 1057, so 0, 36, 999 and 1058 lie just outside.
    for (std::int32_t code : {0, 36, 999, 1058, -1}) {
        Answers answers;
        sprites->GetCharacterNormal(code, answers.Callback());
        sprites->GetProfileThumbnailIcon(code, answers.Callback());
        EXPECT_EQ(answers.names, (std::vector<std::string>{"", ""})) << code;
    }
    Answers answers;
    // Codes 1 and 35 are valid main characters, but these two lookups are for assistants and
    // refuse them.
    sprites->GetSubCharacterBubbleSpeech(1, answers.Callback());
    sprites->GetSubCharacterStillCut(35, answers.Callback());
    EXPECT_EQ(answers.names, (std::vector<std::string>{"", ""}));
    EXPECT_TRUE(assets->Requests().empty());
    // The extra frames would bring out a second, late answer to a lookup that was already
    // answered.
    engine().RunFrames(3, 0.02);
    EXPECT_EQ(answers.names.size(), 2u);
}

TEST_F(SpriteResourceTest, AssistantLookupsShareOneLoadOfTheAssistantsObject) {
    AddAssistantsTemplate(3);
    // Held requests stay pending until released, so the four lookups below all arrive while the
    // same load is running.
    assets->SetHold(true);
    Answers answers;
    sprites->GetCharacterNormal(1000, answers.Callback());
    EXPECT_TRUE(sprites->onLoadSpriteAssetResource);
    sprites->GetCharacterDisableThumbnail(1001, answers.Callback());
    sprites->GetProfileThumbnailIcon(1002, answers.Callback());
    sprites->GetProfileSadThumbnailIcon(1057, answers.Callback());  // beyond the arrays
    // Frames alone must not produce answers while the request is held.
    engine().RunFrames(3, 0.02);
    EXPECT_TRUE(answers.names.empty());
    assets->ReleaseHeld();
    engine().RunFrames(1, 0.02);
    // Answers come in the order of the calls. The index is the code less 1000, so 1001 reads
    // disabled[1], and 1057 would need index 57 of three and gets none.
    EXPECT_EQ(answers.names, (std::vector<std::string>{"normal[0]", "disabled[1]", "profile[2]", ""}));
    // Four lookups led to one request: the first started the load and the others joined it.
    EXPECT_EQ(assets->CountRequests("SpriteAssetResource"), 1u);
    EXPECT_FALSE(sprites->onLoadSpriteAssetResource);
    ASSERT_TRUE(sprites->spriteAssetResource);
    // Loaded: answers at once, none beyond the arrays; no new load.
    sprites->GetSubCharacterStillCut(1001, answers.Callback());
    // Index 40 is past the three pictures. As the object is loaded, the answer is none at once and
    // not another load.
    sprites->GetCharacterSkillGauge(1040, answers.Callback());
    EXPECT_EQ(answers.names.size(), 6u);
    EXPECT_EQ(answers.names[4], "normal[1]");
    EXPECT_EQ(answers.names[5], "");
    // Two more frames show that the lookups answered at once are not answered again later.
    engine().RunFrames(2, 0.02);
    EXPECT_EQ(answers.names.size(), 6u);
    EXPECT_EQ(assets->CountRequests("SpriteAssetResource"), 1u);
}

TEST_F(SpriteResourceTest, ResetDestroysTheAssistantsObjectAndALoadRunningThenKeepsNothing) {
    AddAssistantsTemplate(2);
    Answers answers;
    sprites->GetCharacterNormal(1000, answers.Callback());
    ASSERT_TRUE(sprites->spriteAssetResource);
    // A Ref turns false when its object is destroyed. This second one shows that the reset
    // destroys the object and does not just clear the member.
    engine::Ref<SpriteAssetResource> first = sprites->spriteAssetResource;
    sprites->ResetSpriteAssetResource();
    EXPECT_FALSE(first);
    EXPECT_FALSE(sprites->spriteAssetResource);

    assets->SetHold(true);
    sprites->GetCharacterNormal(1001, answers.Callback());
    // The reset falls while the second load is still held, so there is no object to destroy yet
    // and the load itself has to notice the reset.
    sprites->ResetSpriteAssetResource();
    assets->ReleaseHeld();
    engine().RunFrames(2, 0.02);
    // The load answered its lookup but the reset stands.
    EXPECT_EQ(answers.names, (std::vector<std::string>{"normal[0]", "normal[1]"}));
    EXPECT_FALSE(sprites->spriteAssetResource);
    sprites->GetCharacterNormal(1001, answers.Callback());
    // Three requests: the first load, the one overtaken by the reset, and this one, which is
    // needed because the overtaken load stored nothing. Only the request is counted, so its answer
    // does not matter.
    EXPECT_EQ(assets->CountRequests("SpriteAssetResource"), 3u);
}

TEST_F(SpriteResourceTest, TheCharacterCacheKeepsTheSixteenMostRecentlyUsedPictures) {
    for (int code = 1; code <= 17; ++code) {
        // Codes are padded to two digits: 9 gives Dr09 and 10 gives Dr10.
        AddCharacterSprite("Dr" + std::string(code < 10 ? "0" : "") + std::to_string(code), "_Thumbnail");
    }
    Answers answers;
    // Fills the cache to its limit in ascending order, which leaves code 1 as the least recently
    // used.
    for (int code = 1; code <= 16; ++code) sprites->GetProfileThumbnailIcon(code, answers.Callback());
    EXPECT_EQ(assets->Requests().size(), 16u);
    // A hit is answered at once and becomes the most recent.
    sprites->GetProfileThumbnailIcon(1, answers.Callback());
    EXPECT_EQ(assets->Requests().size(), 16u);
    EXPECT_EQ(answers.names.back(), "Dr01_Thumbnail");
    // The 17th picture drops the least recently used one: code 2, not 1.
    sprites->GetProfileThumbnailIcon(17, answers.Callback());
    EXPECT_TRUE(sprites->CacheHolds(1, SpriteResource::TAG_THUMBNAIL));
    EXPECT_FALSE(sprites->CacheHolds(2, SpriteResource::TAG_THUMBNAIL));
    EXPECT_TRUE(sprites->CacheHolds(17, SpriteResource::TAG_THUMBNAIL));
    // Asking for code 2 again causes a second request, which confirms that its picture was really
    // dropped.
    sprites->GetProfileThumbnailIcon(2, answers.Callback());
    EXPECT_EQ(assets->CountRequests("Dr02_Thumbnail"), 2u);
    // Sixteen to fill the cache, one hit, the 17th picture and the repeat of code 2 make 19, one
    // answer per call.
    EXPECT_EQ(answers.names.size(), 19u);
}

TEST_F(SpriteResourceTest, ItemIconOfACharacterIsTheHeldThumbnailOnly) {
    AddCharacterSprite("Dr03", "_Card");
    // The load takes two polls, so the first call cannot have the picture yet. It returns none but
    // starts the load, and a later call finds the card held.
    assets->SetPollsToFinish(2);
    EXPECT_FALSE(sprites->GetItemIcon(3, proto::ITEM_TYPE_CHARACTER));
    engine().RunFrames(2, 0.02);
    EXPECT_EQ(NameOf(sprites->GetItemIcon(3, proto::ITEM_TYPE_CHARACTER)), "Dr03_Card");
    // The type decides what the number means: a character code above, an item code here, and
    // nothing for the diamond, whose icon depends on the type alone.
    EXPECT_EQ(NameOf(sprites->GetItemIcon(proto::ITEM_CODE_FLOWER, proto::ITEM_TYPE_GAME_ITEM)), "itemIcon[13]");
    EXPECT_EQ(NameOf(sprites->GetItemIcon(0, proto::ITEM_TYPE_DIAMOND)), "goodsIcon[2]");
}

TEST_F(SpriteResourceTest, APreloadThatFindsNoCachedCharacterLeavesTheCardsUnloaded) {
    sprites->PreloadSpriteAssets();
    EXPECT_TRUE(sprites->IsPreloading());
    sprites->PreloadSpriteAssets();  // one at a time
    // The frame limit makes a preload that never ends fail the test instead of hanging it.
    ASSERT_TRUE(engine().RunUntil([&] { return !sprites->IsPreloading(); }, 100, 0.02));
    // No bundle is cached, so the preload requests nothing and creates no card maps. That leaves
    // the cards marked as not loaded, and a later preload can try again.
    EXPECT_FALSE(sprites->IsLoaded(SpriteResource::TAG_CARD));
    EXPECT_FALSE(sprites->IsLoaded(SpriteResource::TAG_CARD_EMPTY));
    EXPECT_TRUE(assets->Requests().empty());
    // Thumbnails are not part of the preload and count as loaded from the start, whereas an
    // unknown tag does not.
    EXPECT_TRUE(sprites->IsLoaded(SpriteResource::TAG_THUMBNAIL));
    EXPECT_FALSE(sprites->IsLoaded("_Other"));

    // A later preload tries again: the cached characters' cards and the
    // assistants' object.
    AddCharacterSprite("Dr05", "_Card");
    assets->SetCached("character.dr05");
    assets->SetCached("character.dr07");  // cached, but its cards are missing
    AddAssistantsTemplate(1);
    assets->SetCached("sprite.asset.resource");
    sprites->PreloadSpriteAssets();
    ASSERT_TRUE(engine().RunUntil([&] { return !sprites->IsPreloading(); }, 100, 0.02));
    ASSERT_TRUE(sprites->IsLoaded(SpriteResource::TAG_CARD));
    ASSERT_TRUE(sprites->IsLoaded(SpriteResource::TAG_CARD_EMPTY));
    // Characters 5 and 7 are the cached ones. Code 7 gets an entry too, without a picture, so a
    // missing card does not keep the map from being completed.
    EXPECT_EQ(sprites->spriteMainCharacters->size(), 2u);
    EXPECT_EQ(NameOf(sprites->spriteMainCharacters->at(5)), "Dr05_Card");
    EXPECT_FALSE(sprites->spriteMainCharacters->at(7));
    EXPECT_TRUE(sprites->spriteAssetResource);
    // This picture is missing as well; it was asked for once and its map still counts as loaded.
    EXPECT_EQ(assets->CountRequests("Dr05_Card_Empty"), 1u);
    // Both maps exist now: nothing is preloaded again.
    const std::size_t before = assets->Requests().size();
    sprites->PreloadSpriteAssets();
    ASSERT_TRUE(engine().RunUntil([&] { return !sprites->IsPreloading(); }, 100, 0.02));
    // The empty entry of code 7 is not retried here. A preload looks only at whether the maps
    // exist, while a direct lookup asks again for a picture that was missing.
    EXPECT_EQ(assets->Requests().size(), before);
}

TEST_F(SpriteResourceTest, ALookupOutlivesTheResourceAndIsStillAnswered) {
    AddCharacterSprite("Dr04", "_Card");
    assets->SetPollsToFinish(3);
    Answers answers;
    sprites->GetCharacterNormal(4, answers.Callback());
    // The component goes away while its load still has polls left, so finishing the load and
    // calling back must not depend on the component.
    engine::Destroy(&sprites->gameObject());
    // Four frames are one more than the three polls the load needs.
    engine().RunFrames(4, 0.02);
    EXPECT_EQ(answers.names, (std::vector<std::string>{"Dr04_Card"}));
}

}  // namespace
}  // namespace tavor
