/*
 * Builds one chapter of the world map and plays its unlocking, cleaning and coin sequences. Init
 * works over several frames: coins, stage nodes, gates, crossway boxes, hidden stage and castle,
 * then the clean state and the cloud. Progress and map are reached through world by small helpers
 * that fetch them anew. Nodes, coins and friend icons come from the map's pools; baseData, coinDic
 * and the nodes remember which ones are in use here. Sequences that wait hold a reference to the
 * chapter and stop once it is released.
 */
#include "world/map/chapters/LobbyChapter.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/master/GlobalMaster.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "rules/map/MapInfo.h"
#include "world/lobby/LobbyWorld.h"
#include "world/map/LobbyCharacter.h"
#include "world/map/LobbyWorldMap.h"
#include "world/map/LobbyWorldMapDragging.h"
#include "world/map/chapters/LobbyCastle.h"
#include "world/map/chapters/LobbyPipe.h"
#include "world/map/nodes/LobbyCoin.h"
#include "world/map/nodes/LobbyCoinVirus.h"
#include "world/map/nodes/LobbyFriends.h"
#include "world/map/nodes/LobbyHiddenStageBase.h"
#include "world/map/nodes/LobbyStageBase.h"

namespace tavor {

namespace {

constexpr std::int32_t kErrorUnknown = 9999;
constexpr std::int32_t kErrorInvalidBaseData = 1006;
constexpr std::size_t kMaxFriendsShown = 5;
// Coin ids map to bits 0 to 30 of worldCoin, so the highest id still leaves the sign bit alone.
constexpr std::int32_t kMaxCoinId = 31;
constexpr std::string_view kBoxIdleClip = "AN_Box_W_Icon_Idle";

// "{0:d2}" becomes n with two digits, "{0}" n, "{1}" `second`.
std::string FormatClip(std::string_view format, std::int32_t n, std::string_view second = {}) {
    char two[16];
    std::snprintf(two, sizeof two, "%02d", static_cast<int>(n));
    std::string out;
    // Other text, unknown tags included, is copied as it stands. With n = 3 and second = "Paint",
    // "AN_WorldMap_Chapter_{0:d2}_{1}_Idle" becomes "AN_WorldMap_Chapter_03_Paint_Idle".
    for (std::size_t i = 0; i < format.size();) {
        if (format.substr(i, 6) == "{0:d2}") {
            out += two;
            i += 6;
        } else if (format.substr(i, 3) == "{0}") {
            out += std::to_string(n);
            i += 3;
        } else if (format.substr(i, 3) == "{1}") {
            out += second;
            i += 3;
        } else {
            out += format[i++];
        }
    }
    return out;
}

bool IsCleared(const SingleGameInfo::StageData* stage) { return stage != nullptr && stage->stage.clear(); }

// Two missing stages do not count as the same stage. Equal map ids are enough, because the same
// stage may be held in two different objects.
bool SameStage(const SingleGameInfo::StageData* a, const SingleGameInfo::StageData* b) {
    if (a == nullptr || b == nullptr) return false;
    return a == b || a->stage.mapid() == b->stage.mapid();
}

// The id in the stage record wins; the map info is the fallback for a record without one. A
// missing stage gives an empty id.
std::string MapIdOf(const SingleGameInfo::StageData* stage) {
    if (stage == nullptr) return {};
    if (!stage->stage.mapid().empty()) return stage->stage.mapid();
    return stage->mapInfo ? stage->mapInfo->GetMapID() : std::string();
}

// The chapter of the map info wins when it is positive; otherwise the number in the stage record
// is used.
std::int32_t ChapterOf(const SingleGameInfo::StageData& stage) {
    if (stage.mapInfo && stage.mapInfo->chapterNumber > 0) return stage.mapInfo->chapterNumber;
    return stage.stage.chapternumber();
}

bool IsShown(const engine::GameObject* obj) { return obj != nullptr && obj->activeSelf(); }

}  // namespace

// ---- Helpers ---------------------------------------------------------------

SingleGameInfo* LobbyChapter::Info() const { return world ? world->InstalledSingleGameInfo() : nullptr; }

LobbyWorldMap* LobbyChapter::Map() const { return world ? world->worldMap : nullptr; }

// Null when there is no progress, or when the progress has no entry for this chapter. The pointer
// leads into the progress object and lives no longer than the entry there.
const std::vector<SingleGameInfo::StagePtr>* LobbyChapter::StageList() const {
    const SingleGameInfo* info = Info();
    if (info == nullptr) return nullptr;
    auto it = info->chapterStage.find(chapterNumber);
    return it == info->chapterStage.end() ? nullptr : &it->second;
}

void LobbyChapter::PlaySound(std::string_view key) const {
    if (const LobbyWorld::Services* services = world ? world->GetServices() : nullptr) {
        services->sounds.Effect("SOUND_LOBBY", key);
    }
}

// Uses the given random source if there is one. Otherwise the chapter makes its own on the first
// draw, seeded with the instance id, and keeps it, so that later draws continue one sequence
// instead of repeating its first number.
std::int32_t LobbyChapter::Draw(std::int32_t min, std::int32_t max) {
    if (_services.random) return DrawInRange(_services.random, min, max);
    if (!_ownRandom) _ownRandom = MakeSeededRandomSource(static_cast<std::uint32_t>(GetInstanceID()));
    return DrawInRange(_ownRandom, min, max);
}

// Reports the error and returns, so callers have to end their own work: Init leaves with co_return
// and AttachStageBase returns null. An empty message sends no report, but the error box still
// opens. Without the hooks both go to the log.
void LobbyChapter::ReportAndRestart(std::int32_t errorCode, std::string_view message) {
    if (!message.empty()) {
        if (_services.sendReport) {
            _services.sendReport(errorCode, message);
        } else {
            engine::Debug::LogError(std::string("LobbyChapter: ") + std::string(message));
        }
    }
    if (_services.openErrorBox) {
        _services.openErrorBox(errorCode);
    } else {
        engine::Debug::LogError("LobbyChapter: error " + std::to_string(errorCode) + " in chapter " +
                                std::to_string(chapterNumber));
    }
}

void LobbyChapter::OnCopied(const engine::CopyMap& map) {
    MonoBehaviourUI::OnCopied(map);
    // Anchors nest through subBase, so the lambda gets itself as a parameter and walks down,
    // remapping the transform, node and coin viruses at each level.
    auto remapBase = [&map](auto& self, BaseData& data) -> void {
        data.baseTr = Remap(map, data.baseTr);
        data.stageBase = Remap(map, data.stageBase);
        for (auto*& virus : data.coinVirus) virus = Remap(map, virus);
        for (BaseData& sub : data.subBase) self(self, sub);
    };
    for (BaseData& data : baseData) remapBase(remapBase, data);
    stageInfoObj = Remap(map, stageInfoObj);
    gateInDummy = Remap(map, gateInDummy);
    gateOutDummy = Remap(map, gateOutDummy);
    flagDummy = Remap(map, flagDummy);
    hiddenDummy = Remap(map, hiddenDummy);
    gate_in = Remap(map, gate_in);
    gate_out = Remap(map, gate_out);
    castle = Remap(map, castle);
    hiddenStageBase = Remap(map, hiddenStageBase);
    paintObj = Remap(map, paintObj);
    cleanObj = Remap(map, cleanObj);
    paintSky = Remap(map, paintSky);
    cleanSky = Remap(map, cleanSky);
    gradientSky = Remap(map, gradientSky);
    paintSky_front = Remap(map, paintSky_front);
    paintSky_front_gradient = Remap(map, paintSky_front_gradient);
    paintSky_back_gradient = Remap(map, paintSky_back_gradient);
    anim_paint = Remap(map, anim_paint);
    anim_clean = Remap(map, anim_clean);
    cleaningEffect = Remap(map, cleaningEffect);
    for (auto*& dummy : twowayBoxDummies) dummy = Remap(map, dummy);
    animationComp = Remap(map, animationComp);
    // Pooled and created objects belong to the original chapter.
    coinDic.clear();
    twowayBoxes.clear();
    coinChangeEffectList.clear();
    cloud = nullptr;
    cloudAnimation = nullptr;
    // The copy has to go through Init itself before it counts as ready.
    isInitComplete = false;
    initFault = false;
}

// ---- Range and initialisation ------------------------------------------------

void LobbyChapter::InitRange(engine::RectTransform* canvas) {
    // The flag makes this a one-time shift, since a second call would move the limits again. On a
    // canvas 1280 wide a is -160, so startXPos falls by 160 and endXPos grows by 160; at 960
    // nothing changes.
    if (isInitRange || !canvas) return;
    isInitRange = true;
    const float a = (960.0f - canvas->sizeDelta.x) / 2.0f;
    startXPos += a;
    endXPos -= a;
}

// isInitComplete turns true only at the very end, so a chapter that is still waiting for a step
// below does not look ready. A missing stage table sets initFault instead and ends the task. After
// each wait self is checked first, because the members are gone if the chapter was released
// meanwhile.
engine::Task LobbyChapter::Init(LobbyWorld* lobbyWorld, std::int32_t chapter, engine::RectTransform* /*canvas*/) {
    // The chapter may be released while this waits.
    const engine::Ref<LobbyChapter> self(this);
    world = lobbyWorld;
    chapterNumber = chapter;
    co_await engine::NextFrame();
    if (!self) co_return;

    if (!anim_paint && paintObj) anim_paint = paintObj->GetComponent<engine::Animation>();
    if (!anim_clean && cleanObj) anim_clean = cleanObj->GetComponent<engine::Animation>();
    if (!animationComp) animationComp = GetComponent<engine::Animation>();

    // Without the player's stages of this chapter (as for a next world's
    // chapter that the master data does not carry yet) there is nothing to
    // set up.
    SingleGameInfo* info = Info();
    const std::vector<SingleGameInfo::StagePtr>* found = StageList();
    if (info == nullptr || found == nullptr) {
        engine::Debug::LogError("LobbyChapter: no stage table for chapter " + std::to_string(chapterNumber));
        initFault = true;
        ReportAndRestart(kErrorUnknown, {});
        co_return;
    }
    const std::vector<SingleGameInfo::StagePtr>& stages = *found;
    // Taken once, before the next wait, and used both for the coins and for InitCleanState at the
    // end, so that the two agree.
    const CleanState state = CheckCleanState();
    co_await engine::NextFrame();
    if (!self) co_return;

    // Coin viruses.
    const SingleGameInfo::StageData* cleared = info->clearedStage.get();
    // This has to come before InitCoinVirus, which reads dramaCoinVirusChange to leave the viruses
    // of the newly cleared stage in place until they are changed into coins. Without the flag the
    // coins would be there at once.
    if (info->highestStageChanged && cleared != nullptr &&
        std::any_of(stages.begin(), stages.end(), [&](const auto& s) { return SameStage(s.get(), cleared); })) {
        if (BaseData* data = GetBaseData(cleared); data && !data->coinVirus.empty()) world->dramaCoinVirusChange = true;
    }
    // A clean chapter gets no coins. In the other states only the viruses of cleared stages are
    // handled; those of uncleared stages stay as they are.
    if (state != CleanState::Clean) {
        for (const auto& stage : stages) {
            if (IsCleared(stage.get())) InitCoinVirus(stage.get());
        }
    }

    // Nodes, on the app-wide runner so that they go on while hidden.
    const bool twowayUnlocked = IsTwoWayUnlocked();
    {
        engine::TaskRunner& runner = engine::Engine::Instance().tasks();
        const engine::TaskHandle nodes = runner.Start(InitStageBase(twowayUnlocked));
        // The nodes are a task of their own on another runner, so Init waits by watching the
        // handle until that task is no longer running.
        auto w = engine::WaitWhile([&runner, nodes] { return runner.IsRunning(nodes); });
        co_await w;
        if (!self) co_return;
    }

    // Gates.
    if (gateInDummy && info->chapterInfo.contains(chapterNumber) && !gate_in && world->gate_in) {
        gate_in = engine::Instantiate(*world->gate_in, gateInDummy);
        if (gate_in) {
            gate_in->transform().SetAsFirstSibling();
            // While the unlocking of a world is still to be played, the gate is made but starts
            // hidden.
            if (world->dramaWorldUnlock) SetObjectActive(&gate_in->gameObject(), false);
        }
    }
    if (gateOutDummy && !gate_out && world->gate_out) {
        gate_out = engine::Instantiate(*world->gate_out, gateOutDummy);
        if (gate_out) {
            gate_out->transform().SetAsFirstSibling();
            gate_out->OnStart(chapterNumber, world);
        }
    }

    LobbyWorldMap* map = Map();
    InitCrosswayBoxes(twowayUnlocked, world->dramaUnlockTwoway, map ? map->crossroadRewardBoxParent : nullptr);

    // Hidden stage and castle, in a world's last chapter.
    if (flagDummy && !hiddenStageBase) {
        // This block runs once: as soon as hiddenStageBase exists, a later Init skips it, castle
        // start included. Without a hiddenDummy the hidden stage shares the flag's anchor.
        engine::Transform* hiddenParent = hiddenDummy ? hiddenDummy : flagDummy;
        if (world->hiddenStageBaseObj) {
            if (engine::GameObject* made = engine::Instantiate(*world->hiddenStageBaseObj, hiddenParent)) {
                hiddenStageBase = made->GetComponent<LobbyHiddenStageBase>();
            }
        }
        bool opened = false;
        SingleGameInfo::StagePtr data;
        const proto::World* worldInfo = nullptr;
        if (auto chapterIt = info->chapterInfo.find(chapterNumber); chapterIt != info->chapterInfo.end()) {
            const std::int32_t w = chapterIt->second.worldindex();
            // The hidden stage opens when the world's stars reach their maximum and no opening
            // sequence is pending. With 180 of 180 stars and dramaHiddenStageOpen set, opened is
            // still false and the stage starts as Disabled, so that the sequence has something to
            // open.
            opened = info->GetStarCount(w, false) >= info->GetMaxStarCount(w, false) && !info->dramaHiddenStageOpen;
            for (const auto& [main, hidden] : info->hiddenStageInfo) {
                (void)main;
                if (hidden && hidden->mapInfo && hidden->mapInfo->worldIndex == w) {
                    data = hidden;
                    break;
                }
            }
            if (auto worldIt = info->worldInfo.find(w); worldIt != info->worldInfo.end()) worldInfo = &worldIt->second;
        }
        if (!castle && world->castleObj) castle = engine::Instantiate(*world->castleObj, flagDummy);
        auto hiddenState = LobbyHiddenStageBase::State::Disabled;
        if (data && opened) {
            // With clearedNewHiddenStage set the stage starts as Activated even if its record is
            // already clear; otherwise the record decides.
            if (info->clearedNewHiddenStage) {
                hiddenState = LobbyHiddenStageBase::State::Activated;
            } else {
                hiddenState = data->stage.clear() ? LobbyHiddenStageBase::State::Cleared
                                                  : LobbyHiddenStageBase::State::Activated;
            }
        }
        if (hiddenStageBase) hiddenStageBase->OnStart(world, data, hiddenState);
        const auto clearCharacter =
            static_cast<proto::CharacterCode>(worldInfo ? worldInfo->clearcharacter() : 0);
        bool newClear = false;
        // The castle changes its flag only if a new stage was cleared, a chapter clear is pending,
        // and that stage is an ordinary one with the last-world relation in this very chapter. In
        // other cases it just idles.
        if (cleared != nullptr && info->clearedNewStage && cleared->mapInfo && world->dramaChapterClear) {
            const MapInfo& m = *cleared->mapInfo;
            newClear = m.worldRelationType == proto::WORLD_RELATION_TYPE_LAST_WORLD &&
                       m.mapType == proto::GAME_MAP_TYPE_STAGE && ChapterOf(*cleared) == chapterNumber;
        }
        if (castle) {
            // The castle's task lasts until its flag picture has arrived and, on a new clear,
            // until the flags are swapped. The clean state and the cloud below are therefore set
            // only after that.
            engine::Task castleStart = castle->OnStart(newClear, clearCharacter);
            co_await castleStart;
            if (!self) co_return;
        }
    }

    InitCleanState(state);
    InitCloud();
    isInitComplete = true;
}

// Walks the anchors and the stage list side by side. Crossway stages, those with a subIndex, are
// passed over as a run and go to the subBase of crossAnchor, the latest anchor that has one. Say
// baseData[4] has three subs and the list holds five main stages, three crossway stages and a
// sixth main stage. At i = 4 the run is not reached yet. At i = 5 crossStart becomes 5 and s
// becomes 8, so list[8] goes to baseData[5], and list[5] to list[7] go to baseData[4].subBase.
engine::Task LobbyChapter::InitStageBase(bool twowayUnlocked) {
    const engine::Ref<LobbyChapter> self(this);
    const std::vector<SingleGameInfo::StagePtr>* found = StageList();
    if (found == nullptr) co_return;
    // A copy: the progress may be rebuilt while this runs over frames.
    const std::vector<SingleGameInfo::StagePtr> list = *found;
    const std::size_t count = list.size();
    std::size_t s = 0;
    std::size_t crossAnchor = 0;
    for (std::size_t i = 0; i < baseData.size(); ++i) {
        SingleGameInfo* info = Info();
        LobbyWorldMap* map = Map();
        if (info == nullptr) co_return;
        if (!baseData[i].subBase.empty()) crossAnchor = i;
        // If no run is found at this anchor, crossStart stays 0 and the sub loop below ends at
        // once when list[0] is a main stage. This keeps a run from being attached again at later
        // anchors.
        std::size_t crossStart = 0;
        bool anyCross = false;
        while (s < count && list[s] && list[s]->subIndex != 0) {
            if (!anyCross) crossStart = s;
            anyCross = true;
            ++s;
        }
        if (s < count && list[s]) {
            if (LobbyStageBase* node = AttachStageBase(baseData[i])) {
                node->Init(list[s], world, false);
                // Among the main nodes only the one of the user's stage may keep the current-stage
                // effect and object. For another node the map's effect is returned first, and then
                // the node is told to let go of both.
                if (!SameStage(list[s].get(), info->userStage.get()) &&
                    (node->HasCurrentEffect() || node->HasCurrentObject())) {
                    if (map) map->ReturnNormalStageBaseEffect();
                    node->OnReturnCurrentEffect();
                    node->OnReturnCurrentObject();
                }
                if (!info->questionBoxStageId.empty() && MapIdOf(list[s].get()) == info->questionBoxStageId) {
                    world->SetQuestionBox(stageInfoObj, &node->transform());
                }
            }
        }
        ++s;
        co_await engine::NextFrame();
        if (!self) co_return;

        bool marked = false;
        for (std::size_t j = 0; j < baseData[crossAnchor].subBase.size(); ++j) {
            const std::size_t at = crossStart + j;
            // The run may be shorter than the row of sub anchors; the first entry that is missing
            // or belongs to a main stage ends it.
            if (at >= count || !list[at] || list[at]->subIndex == 0) break;
            // Fetched again on every pass, as the waits in this loop give the progress and the map
            // time to change.
            info = Info();
            map = Map();
            if (info == nullptr) co_return;
            LobbyStageBase* node = AttachStageBase(baseData[crossAnchor].subBase[j]);
            if (node == nullptr) continue;
            node->Init(list[at], world, twowayUnlocked);
            if (node->HasCurrentEffect() || node->HasCurrentObject()) {
                if (map) map->ReturnCrossroadStageBaseEffect();
                node->OnReturnCurrentEffect();
                node->OnReturnCurrentObject();
            }
            co_await engine::NextFrame();
            if (!self) co_return;
            // At most one node of a run is marked as the place to go on: the first uncleared one
            // that has no next stage or whose next stage is uncleared too. While the unlock
            // sequence is pending nothing is marked, because DramaUnlockTwoway sets the effect
            // itself.
            if (twowayUnlocked && !world->dramaUnlockTwoway && !marked && !IsCleared(list[at].get())) {
                bool skip = false;
                if (list[at]->mapInfo && SingleGameInfo::ExistNextStage(*list[at]->mapInfo)) {
                    const SingleGameInfo::StagePtr next = Info()->GetStageData(list[at]->mapInfo->nextId.front());
                    skip = !next || next->stage.clear();
                }
                if (!skip) {
                    if (LobbyWorldMap* m = Map()) m->SetStageBaseEffect(node);
                    node->ShowBaseDirecting(LobbyStageBase::BaseDirectingState::Now);
                    marked = true;
                    co_await engine::NextFrame();
                    if (!self) co_return;
                }
            }
        }
    }
}

// Gives the anchor's node and takes one from the map's pool on first use. A node popped for an
// anchor without a transform goes back to the pool, so it is not lost. Null means that the error
// has already been reported, and InitStageBase then leaves that stage without a node.
LobbyStageBase* LobbyChapter::AttachStageBase(BaseData& record) {
    if (record.stageBase) return record.stageBase;
    LobbyWorldMap* map = Map();
    LobbyStageBase* node = map ? map->PopEmptyStageBase() : nullptr;
    std::string failure;
    if (map == nullptr) {
        failure = "no map view";
    } else if (node == nullptr) {
        failure = "the node pool gave none";
    } else if (record.baseTr == nullptr) {
        failure = "the anchor has no transform";
        map->ReturnStageBase(node);
        node = nullptr;
    }
    if (node == nullptr) {
        ReportAndRestart(kErrorInvalidBaseData, "stageBase is null. " + failure);
        return nullptr;
    }
    // A node without a StageButton has not been started yet; one that has it comes back from
    // earlier use and is not started again.
    if (!node->StageButton) node->OnStart(world);
    node->transform().SetParent(record.baseTr);
    // Zeroed after the change of parent, so the node sits exactly on its anchor wherever it was
    // before.
    node->transform().localPosition = engine::Vector3{0, 0, 0};
    record.stageBase = node;
    return node;
}

// ---- Lookups ---------------------------------------------------------------

LobbyChapter::BaseData* LobbyChapter::GetBaseData(const SingleGameInfo::StageData* stageData) {
    const SingleGameInfo* info = Info();
    if (info == nullptr || info->chapterStage.empty()) return nullptr;
    // No stage stands for chapter 1, main stage 1, so in every other chapter the result is null.
    if (stageData == nullptr) return GetBaseData(1, 1, 0);
    return GetBaseData(ChapterOf(*stageData), stageData->mainIndex, stageData->subIndex);
}

// Turns a stage's indices into a place in baseData, counted from the first stage in the chapter's
// list. If that one has mainIndex 21, then mainIndex 25 with subIndex 2 gives i = 4 and so
// baseData[4].subBase[1]. A mainIndex below the first counts as the first. One past the last
// anchor, a subIndex without an anchor, or another chapter gives null. The pointer holds only as
// long as baseData and its subBase lists are not resized.
LobbyChapter::BaseData* LobbyChapter::GetBaseData(std::int32_t chapter, std::int32_t mainIndex,
                                                  std::int32_t subIndex) {
    const SingleGameInfo* info = Info();
    if (info == nullptr || info->chapterStage.empty() || chapter != chapterNumber) return nullptr;
    const auto* list = StageList();
    if (list == nullptr || list->empty() || !list->front()) return nullptr;
    const std::int32_t i = std::max(mainIndex - list->front()->mainIndex, 0);
    if (static_cast<std::size_t>(i) >= baseData.size()) return nullptr;
    BaseData& main = baseData[static_cast<std::size_t>(i)];
    if (subIndex < 1) return &main;
    if (static_cast<std::size_t>(subIndex - 1) >= main.subBase.size()) return nullptr;
    return &main.subBase[static_cast<std::size_t>(subIndex - 1)];
}

LobbyStageBase* LobbyChapter::GetStageBase(const SingleGameInfo::StageData* stageData) {
    BaseData* data = GetBaseData(stageData);
    return data ? data->stageBase : nullptr;
}

// Null for an empty or unknown id, for a stage of another chapter, and for a stage whose node is
// not attached yet.
LobbyStageBase* LobbyChapter::GetStageBase(std::string_view mapId) {
    const SingleGameInfo* info = Info();
    if (mapId.empty() || info == nullptr) return nullptr;
    const SingleGameInfo::StagePtr stage = info->GetStageData(mapId);
    return stage ? GetStageBase(stage.get()) : nullptr;
}

SingleGameInfo::StagePtr LobbyChapter::GetFirstStageData() const {
    const auto* list = StageList();
    return list && !list->empty() ? list->front() : nullptr;
}

// ---- Crossway --------------------------------------------------------------

bool LobbyChapter::IsTwoWayUnlocked() const {
    const auto* list = StageList();
    if (list == nullptr) return false;
    // One cleared start point in this chapter is enough to open the crossway.
    return std::any_of(list->begin(), list->end(), [](const SingleGameInfo::StagePtr& s) {
        return s && s->mapInfo && SingleGameInfo::IsTwoWayStartPoint(*s->mapInfo) && s->stage.clear();
    });
}

// The last crossway stage has no next stage, or its next one has another mainIndex and so lies
// back on the main road. If 5-1 leads to 5-2 and 5-2 leads to main stage 6, the result is 5-2.
SingleGameInfo::StagePtr LobbyChapter::GetTwowayLastStage() const {
    const auto* list = StageList();
    if (list == nullptr) return nullptr;
    const LobbyWorldMap* map = Map();
    const GlobalMaster* master = map ? map->Master() : nullptr;
    for (const auto& s : *list) {
        if (!s || s->subIndex == 0 || !s->mapInfo) continue;
        if (!SingleGameInfo::ExistNextStage(*s->mapInfo)) return s;
        const auto next = master ? master->GetMapInfo(s->mapInfo->nextId.front()) : nullptr;
        if (!next || next->mainIndex != s->mapInfo->mainIndex) return s;
    }
    return nullptr;
}

engine::Task LobbyChapter::ForeachTwowayStageBase(std::function<void(LobbyStageBase*)> action,
                                                  const SingleGameInfo::StageData* branchStage, bool wait,
                                                  float waitTime) {
    if (!action || branchStage == nullptr || !branchStage->mapInfo || branchStage->mapInfo->nextId.size() < 2) {
        co_return;
    }
    const engine::Ref<LobbyChapter> self(this);
    SingleGameInfo* info = Info();
    if (info == nullptr) co_return;
    SingleGameInfo::StagePtr s = info->GetStageData(branchStage->mapInfo->nextId[1]);
    LobbyStageBase* node = GetStageBase(s.get());
    if (wait) {
        co_await engine::WaitForSeconds(waitTime);
        if (!self) co_return;
    }
    // A crossway is at most a chapter long; the bound stops a master map
    // whose crossway loops back on itself.
    for (std::int32_t step = 0; step <= SingleGameInfo::kStagesPerChapter * 4; ++step) {
        if (node) action(node);
        if (!s || !s->mapInfo || !SingleGameInfo::ExistNextStage(*s->mapInfo)) co_return;
        const LobbyWorldMap* map = Map();
        const GlobalMaster* master = map ? map->Master() : nullptr;
        const auto next = master ? master->GetMapInfo(s->mapInfo->nextId.front()) : nullptr;
        if (!next || next->mainIndex != s->mapInfo->mainIndex) co_return;
        info = Info();
        if (info == nullptr) co_return;
        s = info->GetStageData(s->mapInfo->nextId.front());
        node = GetStageBase(s.get());
        if (wait) {
            co_await engine::WaitForSeconds(waitTime);
            if (!self) co_return;
        }
    }
    engine::Debug::LogWarning("LobbyChapter: crossway of " + MapIdOf(branchStage) + " does not end");
}

// Plays the opening of a crossway. It scrolls to the far end, lights the nodes one after another,
// starts the reward boxes, scrolls back to the branch stage and marks the first crossway node.
// Each scroll is paired with a showBlocker call, which is why hideBlocker is called twice at the
// end.
engine::Task LobbyChapter::DramaUnlockTwoway(const SingleGameInfo::StageData* branchStage) {
    if (branchStage == nullptr || !branchStage->mapInfo || branchStage->mapInfo->nextId.size() < 2 || !world) {
        co_return;
    }
    const engine::Ref<LobbyChapter> self(this);
    LobbyStageBase* first = GetStageBase(branchStage->mapInfo->nextId[1]);
    const SingleGameInfo::StagePtr last = GetTwowayLastStage();
    if (LobbyStageBase* lastNode = GetStageBase(last.get())) world->ScrollToStagePos(lastNode, 1.5f);
    if (_services.showBlocker) _services.showBlocker();
    PlaySound("Crossway1");
    {
        engine::Task each = ForeachTwowayStageBase(
            [](LobbyStageBase* node) {
                node->SetState(LobbyStageBase::State::NotCleared);
                node->ShowStartBaseAnim();
            },
            branchStage, true, 0.3f);
        co_await each;
    }
    co_await engine::WaitForSeconds(0.5);
    if (!self) co_return;
    // InitCrosswayBoxes made these boxes with automatic play off and, while the unlock was
    // pending, started no clip on them. Their idle begins here.
    for (engine::GameObject* box : twowayBoxes) {
        if (!box) continue;
        if (auto* anim = box->GetComponent<engine::Animation>()) anim->Play(kBoxIdleClip);
    }
    PlaySound("Crossway2");
    co_await engine::WaitForSeconds(0.5);
    if (!self) co_return;
    if (LobbyStageBase* branchNode = GetStageBase(branchStage)) world->ScrollToStagePos(branchNode, 1.0f);
    if (_services.showBlocker) _services.showBlocker();
    co_await engine::WaitForSeconds(0.5);
    if (!self) co_return;
    if (first) {
        if (LobbyWorldMap* map = Map()) map->SetStageBaseEffect(first);
        first->ShowBaseDirecting(LobbyStageBase::BaseDirectingState::Active);
    }
    PlaySound("Base_Light");
    co_await engine::WaitForSeconds(0.8);
    if (!self) co_return;
    // Both shows above are lifted.
    if (_services.hideBlocker) {
        _services.hideBlocker();
        _services.hideBlocker();
    }
}

// Makes a reward box for each crossway stage that needs one. The chapter must have as many box
// anchors as crossway stages, or no box is made at all. subIndex counts from 1, so subIndex 3 uses
// twowayBoxDummies[2]. The boxes hang under the given parent and not under their anchors, so they
// are placed by world position.
void LobbyChapter::InitCrosswayBoxes(bool unlocked, bool unlockPending, engine::Transform* parent) {
    const auto* list = StageList();
    if (list == nullptr || !world) return;
    std::vector<SingleGameInfo::StagePtr> cross;
    for (const auto& s : *list) {
        if (s && s->subIndex != 0) cross.push_back(s);
    }
    if (cross.empty() || cross.size() != twowayBoxDummies.size()) return;
    if (twowayBoxes.size() != cross.size()) twowayBoxes.assign(cross.size(), nullptr);
    for (const auto& s : cross) {
        const std::int32_t index = s->subIndex - 1;
        if (index < 0 || static_cast<std::size_t>(index) >= twowayBoxDummies.size()) continue;
        engine::Transform* anchor = twowayBoxDummies[static_cast<std::size_t>(index)];
        // A cleared stage gets no box, except while the unlock is pending, when every crossway
        // stage gets one.
        if (anchor == nullptr || (s->stage.clear() && !unlockPending)) continue;
        // A box that is already there is kept, so a repeated call fills only the empty places.
        if (twowayBoxes[static_cast<std::size_t>(index)] != nullptr || !world->twowayBox) continue;
        engine::GameObject* box = engine::Instantiate(*world->twowayBox, parent);
        if (box == nullptr) continue;
        twowayBoxes[static_cast<std::size_t>(index)] = box;
        box->transform().SetPosition(anchor->position());
        if (auto* anim = box->GetComponent<engine::Animation>()) {
            anim->playAutomatically = false;
            if (!unlockPending && unlocked) anim->Play(kBoxIdleClip);
        }
    }
}

// The boxes do not hang under their anchors, so the chapter has to show and hide them itself, and
// put them back over the anchors whenever it is shown.
void LobbyChapter::ShowAndUpdatePos_CrosswayBox(bool show) {
    for (std::size_t i = 0; i < twowayBoxes.size(); ++i) {
        engine::GameObject* box = twowayBoxes[i];
        if (box == nullptr) continue;
        engine::Transform* anchor = i < twowayBoxDummies.size() ? twowayBoxDummies[i] : nullptr;
        if (anchor == nullptr) return;
        SetObjectActive(box, show);
        if (show) box->transform().SetPosition(anchor->position());
    }
}

void LobbyChapter::DestroyCrossroadRewardBoxes() {
    for (engine::GameObject*& box : twowayBoxes) {
        if (box == nullptr) continue;
        engine::Destroy(box);
        // The emptied slot lets InitCrosswayBoxes make a new box here and keeps the other methods
        // from using the destroyed one.
        box = nullptr;
    }
}

engine::Task LobbyChapter::DramaUnlockHiddenStage() {
    const engine::Ref<LobbyChapter> self(this);
    // Remembered before muting, so that music which was off beforehand is not switched on at the
    // end.
    const bool musicOn = _services.isBgmOn && _services.isBgmOn();
    if (musicOn && _services.muteBgm) _services.muteBgm(true);
    PlaySound("hiddenOpen");
    if (hiddenStageBase) {
        engine::Task activate = hiddenStageBase->Activate();
        co_await activate;
    }
    co_await engine::WaitForSeconds(5.0);
    if (!self) co_return;
    if (musicOn && _services.muteBgm) _services.muteBgm(false);
}

// ---- Visibility ------------------------------------------------------------

void LobbyChapter::Show(bool show) {
    SetObjectActive(&gameObject(), show);
    // The cloud is made under the map's cloud parent, so hiding the chapter object alone would
    // leave it in view. The crossway boxes at the end of this method need the same care.
    SetObjectActive(cloud, show);
    LobbyWorldMap* map = Map();
    LobbyCharacter* character = map ? map->character : nullptr;
    // The map has one character for its chapters, so only the chapter it stands in may show, hide
    // or place it.
    if (character && character->Chapter() == this) {
        if (character->IsShow() != show) character->Show(show);
        if (show) {
            const SingleGameInfo* info = Info();
            character->SetStageAndPos(info ? info->userStage.get() : nullptr);
            if (world) world->ShowNowBaseEffect();
        } else {
            for (engine::GameObject* effect : coinChangeEffectList) {
                if (IsShown(effect)) SetObjectActive(effect, false);
            }
            // Effects of changed coins are hidden together with the chapter and then forgotten;
            // showing the chapter again does not bring them back.
            coinChangeEffectList.clear();
        }
    }
    ShowAndUpdatePos_CrosswayBox(show);
}

bool LobbyChapter::IsShow() const { return gameObject().activeSelf(); }

// ---- Friend icons ----------------------------------------------------------

void LobbyChapter::SettingFriendIcon(const std::vector<FriendGroup>& groups, const std::vector<LobbyFriends*>& icons) {
    const SingleGameInfo* info = Info();
    if (groups.empty() || icons.empty() || info == nullptr || StageList() == nullptr) return;
    // next moves on only when a node was found, so groups whose stage lies in another chapter use
    // up no icon. When the icons run out, the remaining groups get none.
    std::size_t next = 0;
    for (const FriendGroup& group : groups) {
        if (next >= icons.size()) return;
        if (group.stage == nullptr) continue;
        // The lookup uses subIndex 0, so friends on a crossway stage appear at the main stage with
        // the same mainIndex.
        const SingleGameInfo::StagePtr stage = info->GetStageData(group.stage->mainIndex, 0, proto::GAME_MAP_TYPE_STAGE);
        LobbyStageBase* node = GetStageBase(stage.get());
        if (node == nullptr) continue;
        LobbyFriends* icon = icons[next++];
        if (icon == nullptr) continue;
        SetFriendIconToStage(node, icon);
        // An icon that found no anchor on the node stays hidden.
        if (node->FriendIcon() != icon) continue;
        // Indices of the friends not drawn yet.
        std::vector<std::size_t> left(std::max(group.friendUserNos.size(), group.friends.size()));
        for (std::size_t k = 0; k < left.size(); ++k) left[k] = k;
        std::vector<FriendStageInfo> picked;
        const std::size_t take = std::min(left.size(), kMaxFriendsShown);
        // Draws up to five friends without repeats, as each drawn index is erased from left. With
        // 7 user numbers but 3 friend records, left holds 0 to 6: a drawn 1 takes friends[1],
        // while a drawn 4 has no record and gives an empty FriendStageInfo. The number drawn is
        // used as an index, so it has to stay below left.size().
        for (std::size_t k = 0; k < take; ++k) {
            const auto at = static_cast<std::size_t>(Draw(0, static_cast<std::int32_t>(left.size())));
            const std::size_t index = left[at];
            picked.push_back(index < group.friends.size() ? group.friends[index] : FriendStageInfo{});
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(at));
        }
        icon->SetData(std::move(picked));
        icon->Show(true);
    }
}

// Places the icon at the node's anchor and notes it on the node, where ReturnAllFriendIcon finds
// it again. A node without an anchor hides the icon and notes nothing; SettingFriendIcon tests for
// this afterwards.
void LobbyChapter::SetFriendIconToStage(LobbyStageBase* stageBase, LobbyFriends* icon) {
    if (icon == nullptr) return;
    if (stageBase == nullptr || stageBase->friendIconParent == nullptr) {
        icon->Show(false);
        return;
    }
    const engine::Vector3 at = stageBase->friendIconParent->position();
    LobbyWorldMap* map = Map();
    if (map && map->friendIconParent) icon->transform().SetParent(map->friendIconParent);
    // The world position is set after the change of parent, so the icon lands on the anchor
    // whichever parent it has.
    icon->transform().SetPosition(at);
    stageBase->SetFriendIcon(icon);
}

// The node's entry is cleared as soon as its icon is given back, so a second call does not return
// the same icon twice.
void LobbyChapter::ReturnAllFriendIcon() {
    LobbyWorldMap* map = Map();
    auto giveBack = [map](LobbyStageBase* node) {
        if (node == nullptr || node->FriendIcon() == nullptr) return;
        if (map) map->ReturnFriendIcon(node->FriendIcon());
        node->SetFriendIcon(nullptr);
    };
    for (BaseData& data : baseData) {
        if (data.stageBase == nullptr) continue;
        giveBack(data.stageBase);
        for (BaseData& sub : data.subBase) giveBack(sub.stageBase);
    }
}

// Moves or hides the question box after its stage has changed. An empty id hides a box that was
// shown before. If the stage has no node in this chapter the box is left alone, as it may stand in
// another one. It is also hidden when the user is already on its stage.
void LobbyChapter::RefreshQuestionBox(const std::string& prevQuestionBoxStageId) {
    const SingleGameInfo* info = Info();
    if (info == nullptr || world == nullptr) return;
    const std::string& id = info->questionBoxStageId;
    if (id.empty()) {
        if (!prevQuestionBoxStageId.empty()) world->HideQuestionBox();
        return;
    }
    LobbyStageBase* node = GetStageBase(id);
    if (node == nullptr) return;
    if (MapIdOf(info->userStage.get()) == id) {
        world->HideQuestionBox();
    } else {
        world->SetQuestionBox(stageInfoObj, &node->transform());
    }
}

// ---- Clean state -----------------------------------------------------------

LobbyChapter::CleanState LobbyChapter::CheckCleanState() const {
    const SingleGameInfo* info = Info();
    // While a chapter clear is pending, the state from before that clear is returned, so that the
    // cleaning sequence still has something to change.
    const bool pending = world && world->dramaChapterClear;
    if (info == nullptr) return CleanState::Paint;
    // Chapter 1 is cleaned in two halves, at stages 10 and 20. A cleared stage 10 gives HalfClean,
    // or Paint while pending; a cleared stage 20 gives Clean, or HalfClean while pending. Stage 20
    // is tested first, since otherwise a cleared stage 10 would hide it.
    if (chapterNumber == 1) {
        const auto s10 = info->GetStageData(10, 0, proto::GAME_MAP_TYPE_STAGE);
        const auto s20 = info->GetStageData(20, 0, proto::GAME_MAP_TYPE_STAGE);
        if (!s10 || !s20) return CleanState::Paint;
        if (s20->stage.clear()) return pending ? CleanState::HalfClean : CleanState::Clean;
        if (s10->stage.clear()) return pending ? CleanState::Paint : CleanState::HalfClean;
        return CleanState::Paint;
    }
    if (pending) return CleanState::Paint;
    return info->IsClearedChapter(chapterNumber) ? CleanState::Clean : CleanState::Paint;
}

void LobbyChapter::InitCleanState(CleanState state) {
    switch (state) {
        case CleanState::Paint:
            SetObjectActive(cleanObj, false);
            SetObjectActive(cleanSky, false);
            SetObjectActive(paintObj, true);
            SetObjectActive(paintSky, true);
            break;
        // Both sets are on at once. The front paint sky and its gradient go, while the back
        // gradient stays for the half that is still painted.
        case CleanState::HalfClean:
            SetObjectActive(paintObj, true);
            SetObjectActive(cleanObj, true);
            SetObjectActive(paintSky_front, false);
            SetObjectActive(paintSky_front_gradient, false);
            SetObjectActive(cleanSky, true);
            SetObjectActive(paintSky, true);
            SetObjectActive(paintSky_back_gradient, true);
            break;
        case CleanState::Clean:
            SetObjectActive(paintObj, false);
            SetObjectActive(paintSky, false);
            SetObjectActive(cleanObj, true);
            SetObjectActive(cleanSky, true);
            break;
    }
    // Chapter 1 has extra sky layers, which HalfClean switches one by one. Paint and Clean have to
    // set them all again, or a front sky hidden by HalfClean would stay hidden after a return to
    // Paint.
    if (chapterNumber == 1 && state != CleanState::HalfClean) {
        const bool paint = state == CleanState::Paint;
        SetObjectActive(paintSky_front, paint);
        SetObjectActive(paintSky, paint);
        SetObjectActive(paintSky_front_gradient, paint);
        SetObjectActive(paintSky_back_gradient, paint);
    }
    InitConnectImage(gradientSky);
}

// The connecting image appears once the chapter before this one is cleared. Chapter 1 has none
// before it, so there it stays hidden.
void LobbyChapter::InitConnectImage(engine::GameObject* connectObj) {
    if (connectObj == nullptr) return;
    const SingleGameInfo* info = Info();
    SetObjectActive(connectObj, chapterNumber > 1 && info != nullptr && info->IsClearedChapter(chapterNumber - 1));
}

void LobbyChapter::ShowCleanPlate() {}

void LobbyChapter::PlayCleanStateAnimation() {
    const CleanState state = CheckCleanState();
    // Holds the last frame of `settle`, then plays `idle`.
    auto settleThenIdle = [](engine::Animation* anim, std::string_view settle, std::string_view idle) {
        if (anim == nullptr) return;
        anim->playAutomatically = false;
        if (engine::AnimationState* st = anim->GetState(settle)) {
            st->time = st->length();
            anim->Sample();
        }
        if (const engine::AnimationState* st = anim->GetState(idle)) {
            anim->SetClip(st->clip);
            anim->Play(idle);
        }
    };
    // CheckCleanState returns HalfClean only for chapter 1, so the clip names can be fixed here.
    if (state == CleanState::HalfClean) {
        settleThenIdle(anim_paint, "AN_WorldMap_Chapter_01_01_Paint_Disappear", "AN_WorldMap_Chapter_01_Paint_Idle");
        settleThenIdle(anim_clean, "AN_WorldMap_Chapter_01_01_Clean_Appear", "AN_WorldMap_Chapter_01_Clean_Idle");
        PlayAnimation("AN_WorldMap_Chapter_01_Clean_Normal_T_Idle");
        return;
    }
    const bool paint = state == CleanState::Paint;
    engine::GameObject* obj = paint ? paintObj : cleanObj;
    engine::Animation* anim = paint ? anim_paint : anim_clean;
    if (IsShown(obj) && anim) {
        const std::string name = FormatClip("AN_WorldMap_Chapter_{0:d2}_{1}_Idle", chapterNumber, paint ? "Paint" : "Clean");
        if (const engine::AnimationState* st = anim->GetState(name)) {
            // The clip is replaced only if another one is set, and Play below is called only when
            // nothing is playing, so calling this again does not restart a running idle.
            if (anim->clip() == nullptr || anim->clip()->name != name) anim->SetClip(st->clip);
        }
        if (!anim->isPlaying()) anim->Play();
    }
    PlayAnimation(paint ? "AN_WorldMap_Chapter_{0:d2}_Paint_Normal_Idle" : "AN_WorldMap_Chapter_{0:d2}_Clean_Normal_Idle");
}

// Puts the chapter number into the format and plays that clip. If the chapter has no such clip,
// the one that is playing goes on.
void LobbyChapter::PlayAnimation(std::string_view clipNameFormat) {
    if (animationComp == nullptr) return;
    const std::string name = FormatClip(clipNameFormat, chapterNumber);
    const engine::AnimationState* st = animationComp->GetState(name);
    if (st == nullptr) return;
    animationComp->SetClip(st->clip);
    animationComp->Play(name);
}

// The cloud covers a chapter that is not open yet, from chapter 2 on. With chapter 2 cleared and
// chapter 3 listed in chapterInfo, chapter 3 gets no cloud. If that clear is still pending, it
// gets one, so that there is a cloud to remove. A chapter that is itself cleared has none, and an
// existing cloud is kept.
void LobbyChapter::InitCloud() {
    if (chapterNumber < 2 || cloud) return;
    const SingleGameInfo* info = Info();
    if (info == nullptr || info->IsClearedChapter(chapterNumber)) return;
    const bool pending = world && world->dramaChapterClear;
    if (!pending && info->chapterInfo.contains(chapterNumber) && info->IsClearedChapter(chapterNumber - 1)) return;
    if (!world || !world->cloud) return;
    LobbyWorldMap* map = Map();
    cloud = engine::Instantiate(*world->cloud, map ? map->cloudParentTr : nullptr);
    if (cloud == nullptr) return;
    // The local position is copied between two different parents, so the cloud lies over the
    // chapter only if both parents have the same origin and scale.
    cloud->transform().localPosition = transform().localPosition;
    cloudAnimation = nullptr;
    if (engine::Transform* first = cloud->transform().GetChild(0)) {
        cloudAnimation = first->gameObject().GetComponent<engine::Animation>();
    }
    // The cloud does not follow the chapter's visibility by itself, so it takes over the present
    // one here.
    SetObjectActive(cloud, IsShow());
}

// ---- Cleaning sequence -------------------------------------------------------

namespace {

constexpr double kCleaningSettleSeconds = 0.5;
constexpr double kCleanPlateSeconds = 1.0;
constexpr float kCleaningReturnSeconds = 2.5f;
// With the step below, 20 sounds at 0.13 seconds each spread over 2.6 seconds.
constexpr int kCleaningObjectSounds = 20;
constexpr double kCleaningObjectSoundSeconds = 0.13;
constexpr double kAllCoinStepSeconds = 0.1;
constexpr std::int32_t kMapCoinRewardReason = 13;

struct CleaningClips {
    std::string chapter;
    std::string paint;
    std::string clean;
    float firstScrollSeconds = 0;
};

// The half types have fixed clip names, as only chapter 1 is cleaned in halves. Normal leaves the
// switch and builds its names from n: for chapter 3 the paint clip is
// "AN_WorldMap_Chapter_03_Paint_Disappear". Its first scroll takes 3 seconds instead of 2.
CleaningClips ClipsFor(LobbyChapter::CleaningType type, std::int32_t n) {
    switch (type) {
        case LobbyChapter::CleaningType::Half_Front:
            return {"AN_WorldMap_Chapter_Clean_01_01", "AN_WorldMap_Chapter_01_01_Paint_Disappear",
                    "AN_WorldMap_Chapter_01_01_Clean_Appear", 2.0f};
        case LobbyChapter::CleaningType::Half_Back:
            return {"AN_WorldMap_Chapter_Clean_01_02", "AN_WorldMap_Chapter_01_02_Paint_Disappear",
                    "AN_WorldMap_Chapter_01_02_Clean_Appear", 2.0f};
        case LobbyChapter::CleaningType::Normal:
            break;
    }
    return {"AN_WorldMap_Chapter_Clean", FormatClip("AN_WorldMap_Chapter_{0:d2}_Paint_Disappear", n),
            FormatClip("AN_WorldMap_Chapter_{0:d2}_Clean_Appear", n), 3.0f};
}

// Starts fast and settles: value 0 → 1 with slope 2 at the start, 0 at the end.
engine::AnimationCurve EaseOutCurve() {
    // On a cubic Hermite curve these keys give 2t - t², so three quarters of the way is done at
    // half time.
    return engine::AnimationCurve({engine::Keyframe(0, 0, 2, 2), engine::Keyframe(1, 1, 0, 0)});
}

// A missing map or tweener counts as finished, so the waits in DramaCleaning end if the map goes
// away.
bool MapTweenRunning(const LobbyWorldMap* map) {
    const engine::TweenPosition* tween = map ? map->Tweener() : nullptr;
    return tween != nullptr && tween->isActiveAndEnabled();
}

}  // namespace

// Plays the change from painted to clean. Sounds and clips start first and run on beside the
// scrolling. The map scrolls to startXPos, or towards stage 10 for Half_Back, and rests for
// kCleanPlateSeconds. It then returns to where it was for Half_Front, and goes to endXPos for the
// other types. Each scroll is waited for before the next step.
engine::Task LobbyChapter::DramaCleaning() {
    const engine::Ref<LobbyChapter> self(this);
    // Hidden before the clips start, so that the clean scenery is not in view all at once.
    if (cleanObj) {
        engine::Transform& clean = cleanObj->transform();
        for (int i = 0; i < clean.childCount(); ++i) {
            if (engine::Transform* child = clean.GetChild(i)) SetObjectActive(&child->gameObject(), false);
        }
    }
    if (!anim_paint || !anim_clean) co_return;

    const CleaningType type = world ? world->CleaningType() : CleaningType::Normal;
    const CleaningClips clips = ClipsFor(type, chapterNumber);
    PlaySound("Cleaning");
    // An inactive chapter cannot carry the sound task itself, so the app-wide runner takes it. The
    // task looks after its own end if the chapter is released.
    if (isActiveAndEnabled()) {
        StartTask(CleaningObjectSound());
    } else {
        engine::Engine::Instance().tasks().Start(CleaningObjectSound());
    }
    PlayAnimation(clips.chapter);
    anim_paint->Play(clips.paint);
    anim_clean->Play(clips.clean);

    co_await engine::WaitForSeconds(kCleaningSettleSeconds);
    if (!self) co_return;

    LobbyWorldMap* map = Map();
    // Read before the first scroll moves the map, because Half_Front comes back to this place.
    const float x0 = map ? map->transform().localPosition.x : 0.0f;
    float target = startXPos;
    if (type == CleaningType::Half_Back) {
        // 0 stays the target if stage 10 has no node or the map has no dragging.
        target = 0;
        const SingleGameInfo* info = Info();
        const SingleGameInfo::StagePtr ten = info ? info->GetStageData(10, 0, proto::GAME_MAP_TYPE_STAGE) : nullptr;
        LobbyStageBase* node = GetStageBase(ten.get());
        LobbyWorldMapDragging* dragging = map ? map->Dragging() : nullptr;
        if (node && dragging) target = dragging->GetFocusPos(&node->transform()).x;
    }
    if (map) {
        map->PlayTweener(engine::TweenStyle::Once, map->transform().localPosition, engine::Vector3{target, 0, 0},
                         clips.firstScrollSeconds, engine::AnimationCurve::EaseInOut(0, 0, 1, 1));
    }
    while (MapTweenRunning(Map())) {
        co_await engine::NextFrame();
        if (!self) co_return;
    }

    ShowCleanPlate();
    co_await engine::WaitForSeconds(kCleanPlateSeconds);
    if (!self) co_return;

    map = Map();
    const float back = type == CleaningType::Half_Front ? x0 : endXPos;
    if (map) {
        map->PlayTweener(engine::TweenStyle::Once, map->transform().localPosition, engine::Vector3{back, 0, 0},
                         kCleaningReturnSeconds, EaseOutCurve());
    }
    // After Half_Front paintObj stays on, since the other half is still painted, and both sets go
    // into their idle clips. The other types end fully clean and switch paintObj off.
    if (type == CleaningType::Half_Front) {
        PlayAnimation("AN_WorldMap_Chapter_01_Clean_Normal_T_Idle");
        if (anim_paint) anim_paint->Play("AN_WorldMap_Chapter_01_Paint_Idle");
        if (anim_clean) anim_clean->Play("AN_WorldMap_Chapter_01_Clean_Idle");
    } else {
        if (anim_clean) anim_clean->Play(FormatClip("AN_WorldMap_Chapter_{0:d2}_Clean_Idle", chapterNumber));
        PlayAnimation("AN_WorldMap_Chapter_{0:d2}_Clean_Normal_Idle");
        SetObjectActive(paintObj, false);
    }
    while (MapTweenRunning(Map())) {
        co_await engine::NextFrame();
        if (!self) co_return;
    }
    SetObjectActive(cleaningEffect, false);
    if (world) world->onDramaTest = false;
}

engine::Task LobbyChapter::CleaningObjectSound() {
    const engine::Ref<LobbyChapter> self(this);
    for (int i = 0; i < kCleaningObjectSounds; ++i) {
        co_await engine::WaitForSeconds(kCleaningObjectSoundSeconds);
        if (!self) co_return;
        PlaySound("Cleaning_Object");
    }
}

// ---- Coins -----------------------------------------------------------------

void LobbyChapter::InitCoinVirus(const SingleGameInfo::StageData* stageData) {
    BaseData* data = GetBaseData(stageData);
    const SingleGameInfo* info = Info();
    if (data == nullptr || info == nullptr) return;
    for (LobbyCoinVirus* virus : data->coinVirus) {
        // Ids start at 1, and an id already in coinDic is passed over, so a repeated call takes no
        // second coin for it from the pool.
        if (virus == nullptr || virus->id < 1 || coinDic.contains(virus->id)) continue;
        if (virus->id > kMaxCoinId) {
            engine::Debug::LogWarning("LobbyChapter: coin id " + std::to_string(virus->id) + " is above 31");
            continue;
        }
        // Coin id n is bit n - 1 of worldCoin, set once the coin has been collected. With
        // worldCoin 5 the coins 1 and 3 are taken; id 2 has the bit value 2, which is not set, and
        // so still gets its coin.
        const auto bit = static_cast<std::uint32_t>(1u << (virus->id - 1));
        if ((static_cast<std::uint32_t>(info->worldCoin) & bit) == 0) {
            // The virus of the newly cleared stage stays for now if its change is still to be
            // played; CoinVirusChange attaches the coin then.
            const bool turnsLater = world && world->dramaCoinVirusChange && SameStage(stageData, info->clearedStage.get());
            if (!turnsLater) AttachLobbyCoin(virus);
        } else {
            SetObjectActive(&virus->gameObject(), false);
        }
    }
}

// Puts a pooled coin in the place of a virus, with the same parent, sibling index and local
// position, so that it is drawn in the same order. The virus is hidden even if the pool gives no
// coin. From here on coinDic holds the coin until it is collected or returned.
void LobbyChapter::AttachLobbyCoin(LobbyCoinVirus* coinVirus) {
    if (coinVirus == nullptr) return;
    SetObjectActive(&coinVirus->gameObject(), false);
    // One coin per id: a second would never be given back.
    if (coinDic.contains(coinVirus->id)) return;
    LobbyWorldMap* map = Map();
    LobbyCoin* coin = map ? map->PopEmptyLobbyCoin() : nullptr;
    if (coin == nullptr) return;
    // ID 0 marks a coin that has not been used yet, as the ids given to coins start at 1; only
    // such a coin is started.
    if (coin->ID() == 0) coin->OnStart(world);
    engine::Transform& at = coinVirus->transform();
    coin->transform().SetParent(at.parent());
    coin->transform().SetSiblingIndex(at.GetSiblingIndex());
    coin->transform().localPosition = at.localPosition;
    coinDic.emplace(coinVirus->id, coin);
    coin->Init(coinVirus->id, coinVirus->coinValue);
    coin->id = coinVirus->id;
    coin->coinValue = coinVirus->coinValue;
}

LobbyCoin* LobbyChapter::GetLobbyCoin(std::int32_t coinId) const {
    auto it = coinDic.find(coinId);
    return it == coinDic.end() ? nullptr : it->second;
}

void LobbyChapter::CoinVirusChange(LobbyCoinVirus* coinVirus) {
    if (coinVirus == nullptr) return;
    engine::Transform& at = coinVirus->transform();
    if (world && world->coinVirusChangeEffect) {
        if (engine::GameObject* effect = engine::Instantiate(*world->coinVirusChangeEffect, at.parent())) {
            engine::Transform& tr = effect->transform();
            // The effect goes one place behind the virus. The coin attached below then takes the
            // virus's own index, so the effect is still drawn over it.
            tr.SetSiblingIndex(at.GetSiblingIndex() + 1);
            tr.localPosition = at.localPosition;
            const engine::Vector3 lossy = tr.lossyScale();
            tr.localScale = engine::Vector3{tr.localScale.x + 1 - lossy.x, tr.localScale.y + 1 - lossy.y,
                                            tr.localScale.z + 1 - lossy.z};
            // Kept so that Show can hide the effects that are still visible when the chapter is
            // hidden.
            coinChangeEffectList.push_back(effect);
        }
    }
    PlaySound("Coin_Change");
    AttachLobbyCoin(coinVirus);
}

engine::Task LobbyChapter::DramaGetLobbyCoin(std::int32_t coinId) {
    LobbyCoin* coin = GetLobbyCoin(coinId);
    if (coin == nullptr) co_return;
    // Read before the coin goes back to the pool, which may move it; the trail starts from this
    // point.
    const engine::Vector3 from = coin->transform().position();
    // Forgotten here, so that it is never given back twice.
    coinDic.erase(coinId);
    if (LobbyWorldMap* map = Map()) map->ReturnLobbyCoin(coin);
    PlaySound("Coin_Get");
    if (_services.showTrailCoin) _services.showTrailCoin(from);
    co_return;
}

// Collects the coins one by one, notes each in worldCoin and then settles the amount by type.
// Half_Front hands the sum of the coin values to SendGetCoin. The other types ignore the sum and
// show chapterClearGainCoin instead; after that both it and worldCoin go back to 0, so the gain is
// not shown twice and the coin bits start empty again.
engine::Task LobbyChapter::DramaGetAllCoin(CleaningType type) {
    const engine::Ref<LobbyChapter> self(this);
    std::int32_t sum = 0;
    // Collecting a coin drops it from coinDic, so the first entry is the next.
    while (!coinDic.empty()) {
        const auto it = coinDic.begin();
        const std::int32_t id = it->first;
        // Read before collecting, because afterwards the coin is back in the pool and may serve
        // elsewhere.
        const std::int32_t value = it->second ? it->second->CoinValue() : 0;
        engine::Task collect = DramaGetLobbyCoin(id);
        co_await collect;
        if (!self) co_return;
        // DramaGetLobbyCoin leaves early for a null entry without erasing it, so this erase is
        // what brings the loop to an end in that case.
        coinDic.erase(id);
        if (SingleGameInfo* info = Info(); info && id >= 1 && id <= kMaxCoinId) {
            // The bits are set in unsigned arithmetic and added to those already there: ids 1 and
            // 3 contribute 1 and 4, so a worldCoin of 0 becomes 5.
            info->worldCoin = static_cast<std::int32_t>(static_cast<std::uint32_t>(info->worldCoin) |
                                                        (1u << static_cast<std::uint32_t>(id - 1)));
        }
        sum += value;
        co_await engine::WaitForSeconds(kAllCoinStepSeconds);
        if (!self) co_return;
    }

    if (type == CleaningType::Half_Front) {
        if (world) world->SendGetCoin(sum);
        co_return;
    }
    // The server granted these with the game result: nothing is sent.
    SingleGameInfo* info = Info();
    const LobbyWorld::Services* hooks = world ? world->GetServices() : nullptr;
    if (info == nullptr || hooks == nullptr) co_return;
    const std::int32_t gain = info->chapterClearGainCoin;
    if (hooks->addCoins) {
        hooks->addCoins(gain, LobbyWorld::CoinDisplay::CountingUp);
    } else {
        engine::Debug::LogError("LobbyChapter: no addCoins hook; " + std::to_string(gain) +
                                " chapter-clear coins are not shown");
    }
    const std::int32_t balance = hooks->player.Coins();
    if (hooks->sendAnalytics) hooks->sendAnalytics(kMapCoinRewardReason, gain, balance);
    info->chapterClearGainCoin = 0;
    info->worldCoin = 0;
}

void LobbyChapter::ReturnAllCoin() {
    LobbyWorldMap* map = Map();
    // Without a map the coins are only forgotten. Clearing coinDic afterwards keeps a second call
    // from returning the same coins again.
    for (auto& [id, coin] : coinDic) {
        (void)id;
        if (map && coin) map->ReturnLobbyCoin(coin);
    }
    coinDic.clear();
}

LobbyCoinVirus* LobbyChapter::FindCoinVirus(std::int32_t coinId) const {
    // Searches depth first: an anchor's own viruses come before those of its subBase, and the
    // first match wins if an id occurs twice.
    auto search = [coinId](auto& self, const BaseData& data) -> LobbyCoinVirus* {
        for (LobbyCoinVirus* virus : data.coinVirus) {
            if (virus && virus->id == coinId) return virus;
        }
        for (const BaseData& sub : data.subBase) {
            if (LobbyCoinVirus* found = self(self, sub)) return found;
        }
        return nullptr;
    };
    for (const BaseData& data : baseData) {
        if (LobbyCoinVirus* found = search(search, data)) return found;
    }
    return nullptr;
}

// Puts a coin that has left coinDic back in the place of its virus. False means that the id is
// below 1, is already shown, has no virus in this chapter, or that no coin was to be had.
// worldCoin is not touched, so a bit set for this coin stays set until the caller changes it.
bool LobbyChapter::PutCoinBack(std::int32_t coinId) {
    if (coinId < 1 || coinDic.contains(coinId)) return false;
    LobbyCoinVirus* virus = FindCoinVirus(coinId);
    if (virus == nullptr) return false;
    AttachLobbyCoin(virus);
    // AttachLobbyCoin returns nothing, so the entry in coinDic tells whether it got a coin.
    return coinDic.contains(coinId);
}

}  // namespace tavor
