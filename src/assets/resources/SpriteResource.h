#pragma once
// Pictures by key: character cards, thumbnails, gauges and flags by
// character code and tag, and item, goods, board, mission and lock pictures
// and materials by protocol enum value.
//
// Character pictures answer through a callback that runs exactly once, with
// the sprite or none, at once when the picture is held and otherwise when
// its load ends (a task on the app-wide host, so it outlives the screen
// that asked):
// - main characters (codes 1..35): asset "{member}{tag}" of bundle
//   "character.{member in lower case}". The cards ("_Card", "_Card_Empty")
//   are kept in two maps, filled by single loads or replaced by the bulk
//   preload; the other tags in a least-recently-used cache of 16 pictures.
//   A load that found nothing is stored too and counts as a miss later.
// - assistants (codes 1000..1057): the three arrays of the assistants'
//   object (SpriteAssetResource), loaded once from bundle
//   "sprite.asset.resource" (template "SpriteAssetResource") and kept until
//   ResetSpriteAssetResource. Lookups made while it loads are answered when
//   it arrives; once it exists, a lookup it cannot answer is none at once.
// - any other code: none at once.
//
// Synchronous lookups answer the array element or none (white for the flare
// colour) when the key is outside the table or beyond the array.
//
// Copies (the template) take the arrays, none of the runtime state.
//
// Threading: main thread only. Callbacks may run inside the call that asked
// (when the picture is held or the load ends at once) or from a later
// frame's task pass.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Common.pb.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/animation/Math.h"
#include "engine/Object.h"
#include "engine/tasks/TaskRunner.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "foundation/containers/LRUCache.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

// The assistants' pictures, indexed by code - 1000.
class SpriteAssetResource final : public engine::Component {
public:
    std::vector<engine::Sprite> subCharacterNormal;
    std::vector<engine::Sprite> subCharacterDisableThumbnail;
    std::vector<engine::Sprite> subCharacterProfileThumbnail;

    // The element for an assistant code; none outside 1000..1057 or beyond
    // the array.
    static engine::Sprite Pick(const std::vector<engine::Sprite>& sprites, std::int32_t code);
};

// The pictures of a board piece kind on the versus mini-board.
struct MiniBlock {
    engine::Texture none, red, blue, yellow, green, sky, pink, purple, white, black, rainbow;
    // By remaining hit points.
    std::vector<engine::Texture> hp;
};

// What a heart-time label shows: the remaining unlimited-hearts time. The
// shop's label implements it; its template is "HeartTimeItemInfo" of bundle
// "popup".
class HeartTimeDisplay : public engine::Component {
public:
    virtual void SetHeartTime(std::int32_t quantity, float alpha) = 0;

protected:
    HeartTimeDisplay() = default;
    HeartTimeDisplay(const HeartTimeDisplay&) = default;
};

// The arrays the template sets.
struct SpriteResourceArrays {
    std::vector<engine::Sprite> missionVirusBlock;
    std::vector<engine::Sprite> missionStatusBlock;
    std::vector<engine::Sprite> missionGimmickBlock;
    std::vector<engine::Sprite> missionHiddenCoinBlock;
    std::vector<engine::Sprite> itemIcon;
    std::vector<engine::Sprite> itemGachaIcon;
    std::vector<engine::Sprite> itemOffIcon;
    std::vector<engine::Sprite> goodsIcon;
    std::vector<engine::Sprite> propertyTypes;
    std::vector<engine::Sprite> lockOfLockedBlock;
    std::vector<engine::Sprite> lockGimmick;
    std::vector<engine::Sprite> colorBrickGimmick;
    std::vector<engine::Sprite> pillEffectOfMurbelSkill;
    std::vector<engine::Material> lockDestroyEffect;
    std::vector<engine::Material> lockDestroyCageEffect;
    std::vector<engine::Material> lockGimmickDestroyEffect;
    std::vector<engine::Color> lockGimmickDestroyFlareEffect;
    std::vector<MiniBlock> miniBlocks_BlockType;
    std::vector<MiniBlock> miniBlocks_GimmickType;
    std::vector<MiniBlock> miniBlocks_HelpType;
    std::vector<MiniBlock> miniBlocks_HelpRandomType;
    std::vector<engine::Texture> miniBlockStatus;
};

class SpriteResource final : public engine::Component, public SpriteResourceArrays {
public:
    static constexpr std::string_view TAG_CARD = "_Card";
    static constexpr std::string_view TAG_CARD_EMPTY = "_Card_Empty";
    static constexpr std::string_view TAG_SKILL_GAUGE = "_Skill_Gauge";
    static constexpr std::string_view TAG_THUMBNAIL = "_Thumbnail";
    static constexpr std::string_view TAG_THUMBNAIL_SAD = "_Thumbnail_Sad";
    static constexpr std::string_view TAG_LOBBY_GATE_FLAG = "_Lobby_Gate_Flag";
    static constexpr std::string_view BUNDLENAME_CHARACTER_FORMAT = "character.{0}";
    static constexpr std::string_view BUNDLENAME_SPRITE_ASSET_RESOURCE = "sprite.asset.resource";
    static constexpr std::string_view ASSETNAME_SPRITE_ASSET_RESOURCE = "SpriteAssetResource";
    static constexpr std::string_view BUNDLENAME_HEART_TIME_INFO = "popup";
    static constexpr std::string_view ASSETNAME_HEART_TIME_INFO = "HeartTimeItemInfo";
    static constexpr int kCharacterSpriteCacheCapacity = 16;

    using SpriteCallback = std::function<void(engine::Sprite)>;
    using CardMap = std::map<std::int32_t, engine::Sprite>;

    SpriteResource() = default;
    SpriteResource(const SpriteResource& other) : Component(other), SpriteResourceArrays(other) {}

    // Character pictures (see the file comment).
    void GetCharacterNormal(std::int32_t code, SpriteCallback callback);
    void GetCharacterThumbnail(std::int32_t code, SpriteCallback callback);
    void GetCharacterSkillIcon(std::int32_t code, SpriteCallback callback);
    void GetCharacterDisableThumbnail(std::int32_t code, SpriteCallback callback);
    void GetProfileThumbnailIcon(std::int32_t code, SpriteCallback callback);
    void GetProfileSadThumbnailIcon(std::int32_t code, SpriteCallback callback);
    void GetCharacterSkillGauge(std::int32_t code, SpriteCallback callback);
    void GetCharacterFlagIcon(std::int32_t code, SpriteCallback callback);
    void GetSubCharacterBubbleSpeech(std::int32_t code, SpriteCallback callback);
    void GetSubCharacterStillCut(std::int32_t code, SpriteCallback callback);

    // Starts the preload unless one runs: the assistants' object when its
    // bundle is cached, and both card maps when either is missing.
    void PreloadSpriteAssets();
    bool IsPreloading() const;
    // "_Card" / "_Card_Empty": whether that card map exists; the four cache
    // tags: true; anything else false.
    bool IsLoaded(std::string_view tag) const;
    // Destroys the assistants' object at once and forgets it; a load still
    // running answers its own lookups but is no longer kept.
    void ResetSpriteAssetResource();

    // Board and mission pictures.
    engine::Sprite GetMissionVirusBlock(proto::ColorType color) const;
    engine::Sprite GetGimmickColorBrick(proto::ColorType color) const;
    engine::Sprite GetMissionStatusBlock(proto::BlockStatus status) const;
    engine::Sprite GetMisstionBlockImage(proto::BlockStatus status) const { return GetMissionStatusBlock(status); }
    engine::Sprite GetMissionGimmickBlock(proto::BlockType type) const;
    engine::Sprite GetMissionHiddenCoinBlock() const;
    engine::Sprite GetMisstionBlockImage(proto::BlockType type, proto::ColorType color) const;

    // Items and goods.
    engine::Sprite GetItemIcon(proto::ItemCode code) const;
    engine::Sprite GetGoodsIcon(proto::ItemType type) const;
    // Character (5): the card thumbnail of that code when it is held now,
    // else none (the load it starts serves a later call); GameItem (4):
    // GetItemIcon(code); other types: GetGoodsIcon(itemType).
    engine::Sprite GetItemIcon(std::int32_t code, proto::ItemType itemType);
    engine::Sprite GetItemOffIcon(proto::ItemCode code) const;
    engine::Sprite GetPropertyType(proto::PropertyType property) const;
    // Coin, Diamond and Heart: their goods icon; GameItem: the item's icon;
    // anything else none.
    engine::Sprite GetRewardIcon(const proto::ItemData& item) const;
    // Time hearts: the heart-time label is loaded, replaces every child of
    // `heartHolder` (as its first child, scale 1) and shows quantity and
    // alpha. Independently, a given `targetImage` is enabled and shows the
    // heart's goods icon.
    void GetHeartIcon(proto::HeartType heart, engine::Image* targetImage, engine::Transform* heartHolder,
                      std::int32_t quantity, float alpha);

    // Locks and skill effects, by colour (an index into the array).
    engine::Sprite GetLockOfLockedBlock(proto::ColorType color) const;
    engine::Sprite GetLockGimmick(proto::ColorType color) const;
    engine::Sprite GetPillEffectOfMurbelSkill(proto::ColorType color) const;
    engine::Material GetLockDestroyEffect(proto::ColorType color) const;
    engine::Material GetLockDestroyCageEffect(proto::ColorType color) const;
    engine::Material GetLockGimmickDestroyEffect(proto::ColorType color) const;
    engine::Color GetLockGimmickDestroyFlareEffect(proto::ColorType color) const;

    // The versus mini-board.
    const MiniBlock* GetMiniBlocks(proto::BlockType type) const;
    // None for Purple, White, Black and every colour but None, Red, Blue,
    // Yellow, Green, Sky, Pink and Rainbow.
    engine::Texture GetMiniColorBlock(proto::BlockType type, proto::ColorType color) const;
    std::vector<engine::Texture> GetMiniBlockHpTexture(proto::BlockType type) const;
    engine::Texture GetMiniBlockStatus(proto::BlockStatus status) const;

    // Runtime state.
    std::optional<CardMap> spriteMainCharacters;
    std::optional<CardMap> spriteDisableMainCharacters;
    engine::Ref<SpriteAssetResource> spriteAssetResource;
    bool onLoadSpriteAssetResource = false;
    engine::TaskHandle preloadSprites;

    // Whether the cache holds (code, tag); does not change the order of use.
    bool CacheHolds(std::int32_t code, std::string_view tag) const {
        return _characterSpriteCache.Contains({code, std::string(tag)});
    }

protected:
    void Awake() override { ResetSpriteAssetResource(); }

private:
    enum class AssistantPicture { Normal, DisableThumbnail, ProfileThumbnail };
    struct AssistantLookup {
        std::int32_t code;
        AssistantPicture picture;
        SpriteCallback callback;
    };
    using AssistantLoad = std::vector<AssistantLookup>;

    void CharacterLookup(std::int32_t code, std::string_view mainTag, AssistantPicture picture,
                         SpriteCallback callback);
    void HeldMapLookup(std::int32_t code, std::string_view tag, SpriteCallback callback);
    void CacheLookup(std::int32_t code, std::string_view tag, SpriteCallback callback);
    void LookupAssistant(std::int32_t code, AssistantPicture picture, SpriteCallback callback);
    void StoreCharacterSprite(std::int32_t code, const std::string& tag, const engine::Sprite& sprite);
    std::optional<CardMap>* CardMapOf(std::string_view tag);

    static engine::Sprite PickAssistant(const SpriteAssetResource& resource, std::int32_t code,
                                        AssistantPicture picture);
    static engine::Task LoadCharacterSprite(engine::Ref<SpriteResource> self, std::int32_t code, std::string tag,
                                            SpriteCallback callback);
    static engine::Task LoadSpriteAssetResource(engine::Ref<SpriteResource> self,
                                                std::shared_ptr<AssistantLoad> lookups);
    static engine::Task PreloadCards(engine::Ref<SpriteResource> self, std::string tag,
                                     std::function<void(const CardMap&)> completion);
    static engine::Task Preload(engine::Ref<SpriteResource> self);
    static engine::Task LoadHeartTime(engine::Ref<engine::Transform> holder, std::int32_t quantity, float alpha);

    LRUCache<std::pair<std::int32_t, std::string>, engine::Sprite, PairKeyHash> _characterSpriteCache{
        kCharacterSpriteCacheCapacity};
    // The lookups waiting for the running assistants' load; shared with it.
    std::shared_ptr<AssistantLoad> _assistantLoad;
};

}  // namespace tavor
