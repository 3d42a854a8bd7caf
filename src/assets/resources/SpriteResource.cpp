// Index:
//   SpriteAssetResource
//   Character pictures: dispatch, held maps, cache, assistants, single loads
//   Preloads
//   Synchronous lookups: board and mission, items and goods, hearts, locks,
//   mini-board
#include "assets/resources/SpriteResource.h"

#include <utility>

#include "assets/resources/AssetSource.h"
#include "assets/resources/CharacterAssetNames.h"
#include "engine/Engine.h"

namespace tavor {

namespace {

// The index is signed and wide so that a key below a table's base shows up as negative and answers
// an empty T instead of wrapping round.
template <class T>
T At(const std::vector<T>& items, std::int64_t index) {
    if (index < 0 || index >= static_cast<std::int64_t>(items.size())) return T();
    return items[static_cast<std::size_t>(index)];
}

// Like At, but lets the caller tell a missing entry from a default one. The pointer goes into the
// vector and lasts only while that is unchanged.
template <class T>
const T* PointerAt(const std::vector<T>& items, std::int64_t index) {
    if (index < 0 || index >= static_cast<std::int64_t>(items.size())) return nullptr;
    return &items[static_cast<std::size_t>(index)];
}

bool InRange(std::int64_t value, std::int64_t low, std::int64_t high) { return value >= low && value <= high; }

// An empty callback is allowed: Preload passes one to start a load without wanting the answer.
void Answer(const SpriteResource::SpriteCallback& callback, const engine::Sprite& sprite) {
    if (callback) callback(sprite);
}

engine::TaskRunner& HostTasks() { return engine::Engine::Instance().tasks(); }

// The format must contain "{0}", or replace would throw. Code 1 gives "character.dr01".
std::string CharacterBundle(std::int32_t code) {
    std::string name(SpriteResource::BUNDLENAME_CHARACTER_FORMAT);
    return name.replace(name.find("{0}"), 3, CharacterMemberNameLower(code));
}

}  // namespace

// --- SpriteAssetResource --------------------------------------------------

engine::Sprite SpriteAssetResource::Pick(const std::vector<engine::Sprite>& sprites, std::int32_t code) {
    // Codes outside 1000..1057 stop here. Code 1057 reads slot 57, and an array that ends earlier
    // gives an empty sprite.
    if (!IsSubCharacterCode(code)) return {};
    return At(sprites, code - 1000);
}

// --- Character pictures ---------------------------------------------------

void SpriteResource::GetCharacterNormal(std::int32_t code, SpriteCallback callback) {
    // The normal, thumbnail and skill icon lookups pass the same arguments, so a card held for one
    // of them answers the other two as well.
    CharacterLookup(code, TAG_CARD, AssistantPicture::Normal, std::move(callback));
}
void SpriteResource::GetCharacterThumbnail(std::int32_t code, SpriteCallback callback) {
    CharacterLookup(code, TAG_CARD, AssistantPicture::Normal, std::move(callback));
}
void SpriteResource::GetCharacterSkillIcon(std::int32_t code, SpriteCallback callback) {
    CharacterLookup(code, TAG_CARD, AssistantPicture::Normal, std::move(callback));
}
void SpriteResource::GetCharacterDisableThumbnail(std::int32_t code, SpriteCallback callback) {
    CharacterLookup(code, TAG_CARD_EMPTY, AssistantPicture::DisableThumbnail, std::move(callback));
}
void SpriteResource::GetProfileThumbnailIcon(std::int32_t code, SpriteCallback callback) {
    CharacterLookup(code, TAG_THUMBNAIL, AssistantPicture::ProfileThumbnail, std::move(callback));
}
void SpriteResource::GetProfileSadThumbnailIcon(std::int32_t code, SpriteCallback callback) {
    CharacterLookup(code, TAG_THUMBNAIL_SAD, AssistantPicture::Normal, std::move(callback));
}
void SpriteResource::GetCharacterSkillGauge(std::int32_t code, SpriteCallback callback) {
    CharacterLookup(code, TAG_SKILL_GAUGE, AssistantPicture::Normal, std::move(callback));
}
void SpriteResource::GetCharacterFlagIcon(std::int32_t code, SpriteCallback callback) {
    CharacterLookup(code, TAG_LOBBY_GATE_FLAG, AssistantPicture::Normal, std::move(callback));
}
void SpriteResource::GetSubCharacterBubbleSpeech(std::int32_t code, SpriteCallback callback) {
    // The empty tag means there is no such picture for main characters: they get an empty sprite
    // at once, while assistants get their normal picture.
    CharacterLookup(code, {}, AssistantPicture::Normal, std::move(callback));
}
void SpriteResource::GetSubCharacterStillCut(std::int32_t code, SpriteCallback callback) {
    CharacterLookup(code, {}, AssistantPicture::Normal, std::move(callback));
}

// Sends a lookup down one of three roads: main characters' cards to the held maps, their other
// pictures to the cache, and assistants to the shared picture object. mainTag matters only for
// main characters and picture only for assistants. The callback may run before this returns or
// some frames later.
void SpriteResource::CharacterLookup(std::int32_t code, std::string_view mainTag, AssistantPicture picture,
                                     SpriteCallback callback) {
    if (IsMainCharacterCode(code)) {
        if (mainTag.empty()) {
            Answer(callback, {});
        } else if (mainTag == TAG_CARD || mainTag == TAG_CARD_EMPTY) {
            HeldMapLookup(code, mainTag, std::move(callback));
        } else {
            CacheLookup(code, mainTag, std::move(callback));
        }
    } else if (IsSubCharacterCode(code)) {
        LookupAssistant(code, picture, std::move(callback));
    } else {
        Answer(callback, {});
    }
}

// Returns the optional itself, so a caller can tell a tag without a map (nullptr) from a map not
// yet filled (no value).
std::optional<SpriteResource::CardMap>* SpriteResource::CardMapOf(std::string_view tag) {
    if (tag == TAG_CARD) return &spriteMainCharacters;
    if (tag == TAG_CARD_EMPTY) return &spriteDisableMainCharacters;
    return nullptr;
}

void SpriteResource::HeldMapLookup(std::int32_t code, std::string_view tag, SpriteCallback callback) {
    std::optional<CardMap>* map = CardMapOf(tag);
    if (map == nullptr) {
        Answer(callback, {});
        return;
    }
    if (map->has_value()) {
        auto it = (*map)->find(code);
        // A held but empty sprite is what a failed load left behind; it counts as a miss, so the
        // next lookup tries again.
        if (it != (*map)->end() && it->second) {
            Answer(callback, it->second);
            return;
        }
    }
    // The load can outlast this call and this object, so it gets a Ref instead of a bare pointer
    // and its own copy of the tag. Loads are not merged: two lookups of one code before the first
    // ends start two requests.
    HostTasks().Start(LoadCharacterSprite(engine::Ref<SpriteResource>(this), code, std::string(tag), std::move(callback)));
}

void SpriteResource::CacheLookup(std::int32_t code, std::string_view tag, SpriteCallback callback) {
    engine::Sprite sprite;
    // As with the held maps, an empty cached sprite does not count as a hit and leads to a new
    // load.
    if (_characterSpriteCache.TryGetValue({code, std::string(tag)}, sprite) && sprite) {
        Answer(callback, sprite);
        return;
    }
    HostTasks().Start(LoadCharacterSprite(engine::Ref<SpriteResource>(this), code, std::string(tag), std::move(callback)));
}

void SpriteResource::StoreCharacterSprite(std::int32_t code, const std::string& tag, const engine::Sprite& sprite) {
    if (std::optional<CardMap>* map = CardMapOf(tag)) {
        // The first stored card creates the map, so a map with a value may hold fewer than all 35
        // cards.
        if (!map->has_value()) map->emplace();
        (**map)[code] = sprite;
        return;
    }
    _characterSpriteCache.Set({code, tag}, sprite);
}

// Parameters are taken by value because the coroutine uses them after the caller has returned. For
// code 1 and the card tag it asks for "Dr01_Card" in bundle "character.dr01".
engine::Task SpriteResource::LoadCharacterSprite(engine::Ref<SpriteResource> self, std::int32_t code, std::string tag,
                                                 SpriteCallback callback) {
    std::unique_ptr<AssetRequest> request =
        Assets().LoadAssetAsync(AssetKind::Sprite, CharacterMemberName(code) + tag, CharacterBundle(code));
    co_await WaitForAsset(*request);
    const engine::Sprite sprite = request->AssetAs<engine::Sprite>();
    // The resource may be gone after the wait, so it is fetched only now. The sprite is stored
    // before the answer, which lets a callback that looks up the same code find it held. The
    // callback is answered even when there is nowhere left to store.
    if (SpriteResource* resource = self.Get()) resource->StoreCharacterSprite(code, tag, sprite);
    Answer(callback, sprite);
}

engine::Sprite SpriteResource::PickAssistant(const SpriteAssetResource& resource, std::int32_t code,
                                             AssistantPicture picture) {
    switch (picture) {
        case AssistantPicture::Normal: return SpriteAssetResource::Pick(resource.subCharacterNormal, code);
        case AssistantPicture::DisableThumbnail:
            return SpriteAssetResource::Pick(resource.subCharacterDisableThumbnail, code);
        case AssistantPicture::ProfileThumbnail:
            return SpriteAssetResource::Pick(resource.subCharacterProfileThumbnail, code);
    }
    return {};
}

// Three states: the picture object is present and answers at once; a load is running and the
// lookup joins its list; or neither, and this lookup starts the load. However many lookups arrive
// meanwhile, one load serves them all.
void SpriteResource::LookupAssistant(std::int32_t code, AssistantPicture picture, SpriteCallback callback) {
    if (const SpriteAssetResource* resource = spriteAssetResource.Get()) {
        Answer(callback, PickAssistant(*resource, code, picture));
        return;
    }
    if (_assistantLoad) {
        _assistantLoad->push_back({code, picture, std::move(callback)});
        return;
    }
    // The list and the flag are set before the task starts, so the task finds its own list
    // installed whenever it first runs.
    _assistantLoad = std::make_shared<AssistantLoad>();
    _assistantLoad->push_back({code, picture, std::move(callback)});
    onLoadSpriteAssetResource = true;
    HostTasks().Start(LoadSpriteAssetResource(engine::Ref<SpriteResource>(this), _assistantLoad));
}

// The shared list has two uses: it holds the lookups to answer, and its identity shows whether
// this load is still the resource's current one.
engine::Task SpriteResource::LoadSpriteAssetResource(engine::Ref<SpriteResource> self,
                                                     std::shared_ptr<AssistantLoad> lookups) {
    std::unique_ptr<AssetRequest> request =
        Assets().LoadAssetAsync(AssetKind::Template, std::string(ASSETNAME_SPRITE_ASSET_RESOURCE),
                                std::string(BUNDLENAME_SPRITE_ASSET_RESOURCE));
    co_await WaitForAsset(*request);
    SpriteResource* resource = self.Get();
    // A reset (or the resource's end) while loading leaves this load on its
    // own: it answers its lookups but keeps nothing.
    const bool current = resource != nullptr && resource->_assistantLoad == lookups;
    if (current) {
        // Taken off before the answers go out. A callback that looks up another assistant would
        // otherwise append to the very list the loop below is walking; now it finds the kept
        // object or starts a new load.
        resource->_assistantLoad.reset();
        resource->onLoadSpriteAssetResource = false;
    }
    engine::Ref<SpriteAssetResource> loaded;
    if (const TemplateAsset prototype = request->AssetAs<TemplateAsset>()) {
        if (engine::GameObject* object = engine::Instantiate(*prototype.Get())) {
            loaded = engine::Ref<SpriteAssetResource>(object->GetComponent<SpriteAssetResource>());
            // Only a current load may keep its object, across scene changes. One whose load was
            // overtaken by a reset, or that lacks the component, is destroyed, so it cannot
            // replace the object of a newer load.
            if (loaded && current) {
                engine::DontDestroyOnLoad(object);
                resource->spriteAssetResource = loaded;
            } else {
                engine::Destroy(object);
            }
        }
    }
    for (AssistantLookup& lookup : *lookups) {
        // Read again for each lookup, because a callback may reset the resource and destroy the
        // object; the remaining lookups then get empty sprites.
        const SpriteAssetResource* from = loaded.Get();
        Answer(lookup.callback, from ? PickAssistant(*from, lookup.code, lookup.picture) : engine::Sprite());
    }
}

// A running load is not cancelled. Dropping its list makes it no longer current, so it still
// answers those who wait on it but stores nothing here, and the next lookup starts a new load.
void SpriteResource::ResetSpriteAssetResource() {
    if (SpriteAssetResource* resource = spriteAssetResource.Get()) {
        engine::DestroyImmediate(&resource->gameObject());
    }
    spriteAssetResource.Reset();
    onLoadSpriteAssetResource = false;
    _assistantLoad.reset();
}

// --- Preloads -------------------------------------------------------------

bool SpriteResource::IsLoaded(std::string_view tag) const {
    if (tag == TAG_CARD) return spriteMainCharacters.has_value();
    if (tag == TAG_CARD_EMPTY) return spriteDisableMainCharacters.has_value();
    // These tags have no map to preload, so they count as loaded whatever the cache holds. An
    // unknown tag answers false.
    return tag == TAG_THUMBNAIL || tag == TAG_THUMBNAIL_SAD || tag == TAG_SKILL_GAUGE || tag == TAG_LOBBY_GATE_FLAG;
}

// Loads the cards of codes 1 to 35 one after another into a local map and hands it over at the
// end. The two early exits, for a tag without a map and for a map already there or a resource
// gone, do not call completion.
engine::Task SpriteResource::PreloadCards(engine::Ref<SpriteResource> self, std::string tag,
                                          std::function<void(const CardMap&)> completion) {
    if (tag != TAG_CARD && tag != TAG_CARD_EMPTY) co_return;
    if (SpriteResource* resource = self.Get(); resource == nullptr || resource->CardMapOf(tag)->has_value()) co_return;
    CardMap cards;
    for (std::int32_t code = 1; code <= 35; ++code) {
        // A bundle that is not cached is passed over without a request, leaving no entry for its
        // code; a later lookup loads that card by itself. The frame wait spreads the cache tests
        // over several frames.
        if (!Assets().IsCached(CharacterBundle(code))) {
            co_await engine::NextFrame();
            continue;
        }
        std::unique_ptr<AssetRequest> request =
            Assets().LoadAssetAsync(AssetKind::Sprite, CharacterMemberName(code) + tag, CharacterBundle(code));
        co_await WaitForAsset(*request);
        // A failed load leaves an empty sprite here, which HeldMapLookup treats as a miss.
        cards[code] = request->AssetAs<engine::Sprite>();
    }
    SpriteResource* resource = self.Get();
    // With no card collected the map is left as it was, so if it is still unset a later preload
    // can try again. Otherwise the collected cards replace the whole map.
    if (resource != nullptr && !cards.empty()) *resource->CardMapOf(tag) = cards;
    if (completion) completion(cards);
}

engine::Task SpriteResource::Preload(engine::Ref<SpriteResource> self) {
    SpriteResource* resource = self.Get();
    if (resource == nullptr) co_return;
    // Code 1000 is merely a way in: any assistant lookup loads the shared picture object. The null
    // callback drops the answer. The cache test keeps this from asking for a bundle that is not
    // there.
    if (Assets().IsCached(BUNDLENAME_SPRITE_ASSET_RESOURCE)) resource->GetProfileThumbnailIcon(1000, nullptr);
    // The bare pointer is still good here, as nothing has been awaited since it was fetched.
    if (resource->spriteMainCharacters && resource->spriteDisableMainCharacters) co_return;
    engine::TaskRunner& tasks = HostTasks();
    // Both card sets load side by side, and this task ends only when both have, which is what
    // keeps IsPreloading true until then.
    const engine::TaskHandle cards = tasks.Start(PreloadCards(self, std::string(TAG_CARD), nullptr));
    const engine::TaskHandle empty = tasks.Start(PreloadCards(self, std::string(TAG_CARD_EMPTY), nullptr));
    auto both = engine::WaitUntil([&tasks, cards, empty] { return !tasks.IsRunning(cards) && !tasks.IsRunning(empty); });
    co_await both;
}

void SpriteResource::PreloadSpriteAssets() {
    // A second call during a preload is ignored. After it has ended a new one may run, which skips
    // the maps already present.
    if (IsPreloading()) return;
    preloadSprites = HostTasks().Start(Preload(engine::Ref<SpriteResource>(this)));
}

// The handle is tested first because it is not valid before the first preload.
bool SpriteResource::IsPreloading() const { return preloadSprites.valid() && HostTasks().IsRunning(preloadSprites); }

// --- Synchronous lookups --------------------------------------------------

engine::Sprite SpriteResource::GetMissionVirusBlock(proto::ColorType color) const {
    // Colours start at 1 and this table at slot 0: colour 1 reads slot 0, colour 9 slot 8.
    return InRange(color, 1, 9) ? At(missionVirusBlock, color - 1) : engine::Sprite();
}

engine::Sprite SpriteResource::GetGimmickColorBrick(proto::ColorType color) const {
    // Unlike the virus table, this one is indexed by the colour itself, so slot 0 is not read
    // here.
    return InRange(color, 1, 9) ? At(colorBrickGimmick, color) : engine::Sprite();
}

engine::Sprite SpriteResource::GetMissionStatusBlock(proto::BlockStatus status) const {
    // Status 11 reads slot 0 and status 19 slot 8.
    return InRange(status, 11, 19) ? At(missionStatusBlock, status - 11) : engine::Sprite();
}

engine::Sprite SpriteResource::GetMissionGimmickBlock(proto::BlockType type) const {
    // Type 101 reads slot 0 and type 118 slot 17.
    return InRange(type, 101, 118) ? At(missionGimmickBlock, type - 101) : engine::Sprite();
}

engine::Sprite SpriteResource::GetMissionHiddenCoinBlock() const { return At(missionHiddenCoinBlock, 0); }

// The block type picks the table, and the colour counts only for viruses and colour bricks. A type
// that reaches the default and lies outside 101..118 gives an empty sprite.
engine::Sprite SpriteResource::GetMisstionBlockImage(proto::BlockType type, proto::ColorType color) const {
    switch (type) {
        case proto::BLOCK_TYPE_VIRUS:
        case proto::BLOCK_TYPE_MOVE_VIRUS: return GetMissionVirusBlock(color);
        case proto::BLOCK_TYPE_GIMMICK_COLOR_BRICK: return GetGimmickColorBrick(color);
        case proto::BLOCK_TYPE_SPECIAL_BIG_COIN: return GetMissionHiddenCoinBlock();
        default: return GetMissionGimmickBlock(type);
    }
}

// Two code ranges with a table each: 11001..11021 fill 21 slots of itemIcon and 12000..12001 two
// of itemGachaIcon.
engine::Sprite SpriteResource::GetItemIcon(proto::ItemCode code) const {
    if (InRange(code, 11001, 11021)) return At(itemIcon, code - 11001);
    if (InRange(code, 12000, 12001)) return At(itemGachaIcon, code - 12000);
    return {};
}

engine::Sprite SpriteResource::GetGoodsIcon(proto::ItemType type) const {
    // Indexed by the type itself, so slot 0 is not read.
    return InRange(type, 1, 7) ? At(goodsIcon, type) : engine::Sprite();
}

engine::Sprite SpriteResource::GetItemIcon(std::int32_t code, proto::ItemType itemType) {
    switch (itemType) {
        case proto::ITEM_TYPE_CHARACTER: {
            // Answered at once only when the card is held; the shared slot
            // outlives this call in case the answer comes later.
            auto answered = std::make_shared<engine::Sprite>();
            auto atOnce = std::make_shared<bool>(true);
            // On a miss the caller gets an empty sprite, but the load that was started keeps the
            // card, so a later call can answer. The flag is cleared after the call, so a late
            // answer writes nothing.
            GetCharacterThumbnail(code, [answered, atOnce](engine::Sprite sprite) {
                if (*atOnce) *answered = std::move(sprite);
            });
            *atOnce = false;
            return *answered;
        }
        case proto::ITEM_TYPE_GAME_ITEM: return GetItemIcon(static_cast<proto::ItemCode>(code));
        default: return GetGoodsIcon(itemType);
    }
}

engine::Sprite SpriteResource::GetItemOffIcon(proto::ItemCode code) const {
    return InRange(code, 11001, 11021) ? At(itemOffIcon, code - 11001) : engine::Sprite();
}

engine::Sprite SpriteResource::GetPropertyType(proto::PropertyType property) const {
    // Property 1 reads slot 0; a property of 0 gives index -1 and an empty sprite.
    return At(propertyTypes, static_cast<std::int64_t>(property) - 1);
}

// Coins, diamonds and hearts are pictured by type, game items by their id. Other types, characters
// among them, give an empty sprite.
engine::Sprite SpriteResource::GetRewardIcon(const proto::ItemData& item) const {
    switch (item.itemtype()) {
        case proto::ITEM_TYPE_COIN:
        case proto::ITEM_TYPE_DIAMOND:
        case proto::ITEM_TYPE_HEART: return GetGoodsIcon(item.itemtype());
        case proto::ITEM_TYPE_GAME_ITEM: return GetItemIcon(item.itemid());
        default: return {};
    }
}

// The two targets are independent and either may be null. The image is set at once and shows the
// same heart for every heart type; the time label of a timed heart follows when its template has
// loaded.
void SpriteResource::GetHeartIcon(proto::HeartType heart, engine::Image* targetImage, engine::Transform* heartHolder,
                                  std::int32_t quantity, float alpha) {
    if (heart == proto::HEART_TYPE_TIME && heartHolder != nullptr) {
        HostTasks().Start(LoadHeartTime(engine::Ref<engine::Transform>(heartHolder), quantity, alpha));
    }
    if (targetImage != nullptr) {
        targetImage->SetEnabled(true);
        targetImage->sprite = GetGoodsIcon(proto::ITEM_TYPE_HEART);
    }
}

engine::Task SpriteResource::LoadHeartTime(engine::Ref<engine::Transform> holder, std::int32_t quantity, float alpha) {
    std::unique_ptr<AssetRequest> request = Assets().LoadAssetAsync(
        AssetKind::Template, std::string(ASSETNAME_HEART_TIME_INFO), std::string(BUNDLENAME_HEART_TIME_INFO));
    co_await WaitForAsset(*request);
    const TemplateAsset prototype = request->AssetAs<TemplateAsset>();
    // The holder may have been destroyed during the wait, so it is fetched only now. Its old
    // children go only once a template has arrived, so a failed load leaves the previous label in
    // place.
    engine::Transform* parent = holder.Get();
    if (!prototype || parent == nullptr) co_return;
    for (engine::Transform* child : parent->children()) engine::Destroy(&child->gameObject());
    engine::GameObject* label = engine::Instantiate(*prototype.Get(), parent);
    if (label == nullptr) co_return;
    // A template without this component is still shown, only without a time set.
    if (HeartTimeDisplay* display = label->GetComponent<HeartTimeDisplay>()) display->SetHeartTime(quantity, alpha);
    label->transform().localScale = {1, 1, 1};
    label->transform().SetAsFirstSibling();
}

// The lock and pill tables are indexed by the colour value with no offset; At answers a colour
// beyond the table with an empty sprite or material.
engine::Sprite SpriteResource::GetLockOfLockedBlock(proto::ColorType color) const { return At(lockOfLockedBlock, color); }
engine::Sprite SpriteResource::GetLockGimmick(proto::ColorType color) const { return At(lockGimmick, color); }
engine::Sprite SpriteResource::GetPillEffectOfMurbelSkill(proto::ColorType color) const {
    return At(pillEffectOfMurbelSkill, color);
}
engine::Material SpriteResource::GetLockDestroyEffect(proto::ColorType color) const { return At(lockDestroyEffect, color); }
engine::Material SpriteResource::GetLockDestroyCageEffect(proto::ColorType color) const {
    return At(lockDestroyCageEffect, color);
}
engine::Material SpriteResource::GetLockGimmickDestroyEffect(proto::ColorType color) const {
    return At(lockGimmickDestroyEffect, color);
}
engine::Color SpriteResource::GetLockGimmickDestroyFlareEffect(proto::ColorType color) const {
    // Goes through PointerAt because a missing entry must give white, where At would give a
    // default-made colour.
    const engine::Color* found = PointerAt(lockGimmickDestroyFlareEffect, color);
    return found ? *found : engine::Color::white();
}

// Each range of types has its own table and offset: type 1 reads slot 1, 101 slot 0, 1001 slot 1
// and 1101 slot 0. The pointer belongs to this resource, and nullptr means a type outside the
// ranges or a table too short.
const MiniBlock* SpriteResource::GetMiniBlocks(proto::BlockType type) const {
    if (InRange(type, 1, 9)) return PointerAt(miniBlocks_BlockType, type);
    if (InRange(type, 101, 118)) return PointerAt(miniBlocks_GimmickType, type - 101);
    if (InRange(type, 1001, 1004)) return PointerAt(miniBlocks_HelpType, type - 1000);
    if (InRange(type, 1101, 1104)) return PointerAt(miniBlocks_HelpRandomType, type - 1101);
    return nullptr;
}

// The type finds the block and the colour one of its textures; a colour without a case here gives
// an empty texture.
engine::Texture SpriteResource::GetMiniColorBlock(proto::BlockType type, proto::ColorType color) const {
    const MiniBlock* block = GetMiniBlocks(type);
    if (block == nullptr) return {};
    switch (color) {
        case proto::COLOR_TYPE_NONE: return block->none;
        case proto::COLOR_TYPE_RED: return block->red;
        case proto::COLOR_TYPE_BLUE: return block->blue;
        case proto::COLOR_TYPE_YELLOW: return block->yellow;
        case proto::COLOR_TYPE_GREEN: return block->green;
        case proto::COLOR_TYPE_SKY: return block->sky;
        case proto::COLOR_TYPE_PINK: return block->pink;
        case proto::COLOR_TYPE_RAINBOW: return block->rainbow;
        default: return {};
    }
}

std::vector<engine::Texture> SpriteResource::GetMiniBlockHpTexture(proto::BlockType type) const {
    const MiniBlock* block = GetMiniBlocks(type);
    // Returns a copy, so the caller may keep or change the list without touching the table.
    return block ? block->hp : std::vector<engine::Texture>();
}

engine::Texture SpriteResource::GetMiniBlockStatus(proto::BlockStatus status) const {
    // Offset by 10, not 11 as in GetMissionStatusBlock: status 11 reads slot 1 and 19 slot 9.
    return InRange(status, 11, 19) ? At(miniBlockStatus, status - 10) : engine::Texture();
}

}  // namespace tavor
