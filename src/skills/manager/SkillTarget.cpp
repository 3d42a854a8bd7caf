// Targeted skills: the aim (a mark over the cut-in, fired by a press), the
// touch selection (an n × n square where the player taps) and the
// characters' skill info read from their bundles.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>

#include <nlohmann/json.hpp>

#include "Single.pb.h"
#include "app/play/GlobalPlayInfo.h"
#include "app/root/GameServerRequests.h"
#include "assets/bundle/AssetBundleLoader.h"
#include "assets/bundle/TextAsset.h"
#include "assets/bundle/cache/AssetBundleCache.h"
#include "assets/resources/CharacterAssetNames.h"
#include "board/game/PuxGameBoard.h"
#include "board/pieces/PuxGameCellArea.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/animation/Animation.h"
#include "engine/events/PointerEventSource.h"
#include "proto/messages/EnumNames.h"
#include "skills/characters/PuxSkillAnimationManager.h"
#include "skills/manager/PuxSkillFunctionInfo.h"
#include "skills/manager/PuxSkillManager.h"
#include "skills/manager/PuxSkillUtil_Aim.h"

namespace tavor {

namespace {

// Stands for no cell picked. It cannot clash with a real cell, because grid coordinates start at
// 0.
constexpr Point kNoCell{-1, -1};
constexpr float kAimShowDelay = 0.8f;
constexpr float kAimBreakDelay = 0.5f;

// Replaces the first {0} only; a pattern without one comes back unchanged.
std::string Format(const char* pattern, const std::string& value) {
    std::string out(pattern);
    const auto at = out.find("{0}");
    if (at != std::string::npos) out.replace(at, 3, value);
    return out;
}

}  // namespace

// ---- The board's door ----

class PuxSkillManager::TargetTaps final : public PuxBoardSkillTaps {
public:
    // Holds a checked reference to the manager, so a board that still uses this object after the
    // manager is gone gets false or no effect.
    explicit TargetTaps(PuxSkillManager& manager) : _manager(&manager) {}

    // True once per armed aim: it lowers the flag as it answers. AimObject sees the lowered flag
    // on its next pass and, as no press has set a cell, fires the shot itself.
    bool ConsumeAimGesture() override {
        PuxSkillManager* m = _manager.Get();
        if (!m || !m->isAimObjectSkill) return false;
        m->isAimObjectSkill = false;
        return true;
    }
    bool IsSelectObjectBySkill() const override {
        const PuxSkillManager* m = _manager.Get();
        return m && m->isSelectObject_By_Skill;
    }
    // Records the tap for SelectObject, which polls these fields every frame. Taps outside select
    // mode are dropped.
    void OnSkillTargetPicked(PuxGameBaseObj* piece, Point cell) override {
        PuxSkillManager* m = _manager.Get();
        if (!m || !m->isSelectObject_By_Skill) return;
        if (piece) {
            m->targetBlock = engine::Ref<PuxGameBaseObj>(piece);
            // Kept beside the piece because the piece may be destroyed before the next poll.
            m->_targetCell = cell;
        } else {
            m->selectPoint = cell;
            // SelectObject treats a non-null raw reference as a picked piece, so it must be
            // cleared for a tap on a bare cell to count.
            m->targetBlock.Reset();
        }
    }

private:
    engine::Ref<PuxSkillManager> _manager;
};

// Made on first use and kept by the manager, so later calls return the same object.
PuxBoardSkillTaps& PuxSkillManager::SkillTaps() {
    if (!_skillTaps) _skillTaps = std::make_shared<TargetTaps>(*this);
    return *_skillTaps;
}

// Tells the game server to stop or resume its clock. Without a server connection nothing is sent.
void PuxSkillManager::SendGamePause(bool isPause) const {
    if (!S().server) return;
    proto::GamePause pause;
    pause.set_ispause(isPause);
    S().server->Send(pause);
}

// In a multiplayer game the cut-in is left to run; otherwise its animator is ended if there is
// one.
void PuxSkillManager::EndSkillCutIn() const {
    if (IsMulti()) return;
    if (PuxSkillAnimationManager* cutIn = PuxSkillAnimationManager::GetInstance()) cutIn->EndSkillAnimator();
}

// ---- Touch selection ----

Point PuxSkillManager::TouchSquareOrigin(Point cell, std::int32_t n, std::int32_t mapWidth) {
    // The touched row is the top row unless the square would reach below
    // row 0; the touched column the left one unless it would pass the right
    // edge.
    const std::int32_t row = cell.y - n < 0 ? 0 : cell.y - n + 1;
    // Example with n 3 on a board 8 wide: a touch at (6, 5) gives row 3, and 6 + 3 is one past the
    // edge, so the column moves to 5. The square covers columns 5 to 7 and rows 3 to 5. A touch in
    // row 2 or lower gives row 0. With n larger than the board the column turns negative, and
    // SelectFieldBreak skips the cells outside.
    std::int32_t column = cell.x;
    if (column + n > mapWidth) column -= column + n - mapWidth;
    return {column, row};
}

// Puts the fields back to nothing picked and hides the board's prompt, so the next selection
// starts clean. It can be called when no selection is running.
void PuxSkillManager::ClearSelect() {
    selectPoint = kNoCell;
    targetBlock.Reset();
    _targetCell = kNoCell;
    isSelectObject_By_Skill = false;
    if (PuxGameBoard* board = _gameBoard.Get()) board->ShowSelectObject_By_Skill(false);
}

void PuxSkillManager::SelectFieldBreak(proto::CharacterCode character, Point cell, std::int32_t rewardValue,
                                       std::int32_t rewardType) {
    PuxGameLogic* logic = Logic();
    // A negative reward value becomes 0, which breaks nothing. The test for n above 0 also keeps
    // the cell count used as a divisor below from being 0.
    const std::int32_t n = std::max(rewardValue, 0);
    if (logic && n > 0) {
        // One record collects all cells of the square, so FinishSkillBreak closes them as a single
        // skill break.
        auto record = NewSkillBreak();
        const Point origin = TouchSquareOrigin(cell, n, logic->Width());
        const std::int32_t lastX = origin.x + n - 1;
        const std::int32_t lastY = origin.y + n - 1;
        for (std::int32_t y = origin.y; y <= lastY; ++y)
            for (std::int32_t x = origin.x; x <= lastX; ++x)
                if (record && x >= 0 && x < logic->Width() && y >= 0 && y < logic->Height()) BreakCell({x, y}, *record);
        // The centre of the square: the mean of its border cells' centres.
        engine::Vector2 sum{};
        // For n 3 this takes 8 cells, for n 1 the single cell. Cells off the board are included,
        // so the mean stays the middle of the full square.
        std::int32_t count = 0;
        for (std::int32_t y = origin.y; y <= lastY; ++y)
            for (std::int32_t x = origin.x; x <= lastX; ++x)
                if (y == origin.y || y == lastY || x == origin.x || x == lastX) {
                    const engine::Vector2 p = CellCenter({x, y});
                    sum = {sum.x + p.x, sum.y + p.y};
                    ++count;
                }
        const engine::Vector2 centre{sum.x / static_cast<float>(count), sum.y / static_cast<float>(count)};
        if (S().effects)
            S().effects->ShowSkillEffect(centre, rewardType, character, TouchSquareScale(n), 0, true);
        FinishSkillBreak(record, rewardType, true);
    }
    // Reached on every path, even if nothing could be broken, so select mode never stays on after
    // a pick.
    ClearSelect();
}

engine::Task PuxSkillManager::SelectObject(proto::CharacterCode character, std::int32_t rewardType, std::int32_t num,
                                           float waitTime) {
    // A run stopped by a newer use (or any stop) takes the board's select
    // mode and prompt with it, unless a newer run holds them by then.
    struct Owner {
        // The destructor runs when the coroutine is dropped while suspended as well as at a normal
        // end. After a normal end the select flag is already off, so it does nothing.
        engine::Ref<PuxSkillManager> manager;
        std::uint64_t run;
        ~Owner() {
            PuxSkillManager* m = manager.Get();
            if (m && m->_selectRun == run && m->isSelectObject_By_Skill) m->ClearSelect();
        }
    };
    // Raising the counter gives this run its number. An older run that is torn down later finds
    // another number and leaves the newer run's selection alone.
    const Owner owner{engine::Ref<PuxSkillManager>(this), ++_selectRun};
    // Cleared before the wait so that a pick left over from an earlier use cannot set off this
    // one.
    targetBlock.Reset();
    selectPoint = kNoCell;
    _targetCell = kNoCell;
    co_await WaitTime(waitTime);
    isSelectObject_By_Skill = true;
    if (PuxGameBoard* board = _gameBoard.Get()) board->ShowSelectObject_By_Skill(true);
    for (;;) {
        PuxGameBaseObj* piece = targetBlock.Get();
        // Raw() tells whether a piece was ever picked, Get() whether it still exists. Testing
        // Get() alone would take a destroyed piece for a tap on a bare cell.
        if (!piece && targetBlock.Raw() == nullptr && selectPoint != kNoCell) {
            SelectFieldBreak(character, selectPoint, num, rewardType);
            break;
        }
        if (targetBlock.Raw() != nullptr) {
            // A piece gone since the tap still names the cell it was picked at.
            Point cell = _targetCell;
            const std::shared_ptr<PuxGameBlock> block = piece ? piece->Block() : nullptr;
            if (block) {
                // A piece that still has its block gives its present main cell, which takes
                // precedence over the cell stored at the tap.
                cell = block->GetCurMainCell();
                if (block->blockData.blockType == proto::BLOCK_TYPE_PILL_TWO) {
                    const PuxGameBoard* board = _gameBoard.Get();
                    const PuxGameCellArea* area = board ? board->cellArea.Get() : nullptr;
                    const Point touch = piece->GetBorderPosByScreenPos(area ? area->GetDragPos() : engine::Vector2{});
                    const proto::RotationType rot = block->blockData.rotType;
                    // A two-cell pill has one main cell, so the half that was touched has to be
                    // worked out. Lying, a touch right of the block's position means the next
                    // column: position.x 3 and touch.x 4 move cell.x from 3 to 4. Standing, a
                    // touch below the position means the row beneath.
                    const bool lying = rot == proto::ROTATION_TYPE_0 || rot == proto::ROTATION_TYPE_180;
                    if (lying && block->position.x < touch.x) cell.x += 1;
                    if (!lying && touch.y < block->position.y) cell.y -= 1;
                }
            }
            SelectFieldBreak(character, cell, num, rewardType);
            break;
        }
        // Checked after the picks, so a tap already recorded is still carried out in this pass.
        // Without this exit the loop would wait on a finished game for a tap.
        if (PlayInfo() && PlayInfo()->IsGameEndState()) {
            ClearSelect();
            break;
        }
        co_await engine::NextFrame();
    }
    EndSkillCutIn();
}

// ---- Aim ----

void PuxSkillManager::SelectAimBreak(proto::CharacterCode character, Point cell, std::int32_t width,
                                     std::int32_t height, std::int32_t rewardType) {
    (void)character;
    // The cells are clipped to the board one by one, so a shot near the edge breaks just the part
    // that lies on it.
    PuxGameLogic* logic = Logic();
    if (logic) {
        auto record = NewSkillBreak();
        const std::int32_t firstY = cell.y - height % 2;
        const std::int32_t firstX = cell.x - width % 2;
        for (std::int32_t y = firstY; y < firstY + height; ++y)
            for (std::int32_t x = firstX; x < firstX + width; ++x)
                if (record && x >= 0 && x < logic->Width() && y >= 0 && y < logic->Height()) BreakCell({x, y}, *record);
        FinishSkillBreak(record, rewardType, true);
    }
    // Sent even when there was no logic to break with, because AimObject marks the server as
    // resumed right after this call and sends nothing more itself.
    SendGamePause(false);
}

// Common end of an aim: drops the press handler, resumes the server if still needed and ends the
// cut-in. The resumed flag is the caller's own, so the guard in AimObject sees it set and does not
// resume a second time.
void PuxSkillManager::EndAim(bool paused, bool& resumed) {
    _diposePointerDown.Dispose();
    // Every way out of a paused aim resumes the game server's clock, not
    // only the shot (whose break sends it).
    if (paused && !resumed) {
        SendGamePause(false);
        resumed = true;
    }
    EndSkillCutIn();
}

// Runs in a fixed order: wait for the cut-in, find and show the mark, subscribe to presses, pause
// the server, arm the flag, then poll until a shot or the end of the game. The flag
// isAimObjectSkill links the parts: whoever lowers it ends the aim.
engine::Task PuxSkillManager::AimObject(proto::CharacterCode character, std::int32_t rewardType, std::int32_t width,
                                        std::int32_t height, float waitTime) {
    // A stopped aim still resumes the server and drops its press handler.
    struct Pause {
        engine::Ref<PuxSkillManager> manager;
        bool paused = false;
        bool resumed = false;
        // Covers a coroutine dropped during one of its waits. Without it the server's clock would
        // stay stopped and the handler would go on listening.
        ~Pause() {
            PuxSkillManager* m = manager.Get();
            if (!m || !paused || resumed) return;
            m->isAimObjectSkill = false;
            m->_diposePointerDown.Dispose();
            m->SendGamePause(false);
        }
    };
    // Created before the first wait, so it also watches over the waits that follow the pause.
    Pause pause{engine::Ref<PuxSkillManager>(this)};
    // Drops the press handler of an earlier aim before this one sets up its own.
    _diposePointerDown.Dispose();
    co_await WaitTime(waitTime);

    auto cutInObject = [] {
        const PuxSkillAnimationManager* cutIn = PuxSkillAnimationManager::GetInstance();
        return cutIn ? cutIn->SkillAniObject() : nullptr;
    };
    // Without a cut-in there is nothing to aim over: the mark is missing.
    auto cutInShown = engine::WaitUntil([&] {
        // The cut-in and the game state are looked up anew on each check, since either can change
        // during the wait. The end of the game counts as a way out, or the wait might never
        // finish.
        engine::GameObject* o = cutInObject();
        return !PuxSkillAnimationManager::GetInstance() || (o && o->activeInHierarchy()) ||
               (PlayInfo() && PlayInfo()->IsGameEndState());
    });
    co_await cutInShown;
    // May be null, because the wait also ends without a cut-in. The mark is then not searched for
    // and no press handler is set.
    engine::GameObject* cutIn = cutInObject();
    // The search runs only while no animation is remembered; later aims use the one found here.
    // Inactive children are included, as the mark may be hidden at this point.
    if (cutIn && !_aimAnimation) {
        // The animation that carries the mark; a legacy background may hold
        // an animation of its own.
        for (engine::Animation* a : cutIn->GetComponentsInChildren<engine::Animation>(true))
            if (a->GetComponentInChildren<PuxSkillUtil_Aim>(true)) {
                _aimAnimation = engine::Ref<engine::Animation>(a);
                break;
            }
    }
    if (engine::Animation* animation = _aimAnimation.Get()) {
        if (!_aim) _aim = engine::Ref<PuxSkillUtil_Aim>(animation->GetComponentInChildren<PuxSkillUtil_Aim>(true));
        // The mark hears of the board's sound before it first shows, so the
        // first aim is heard as well.
        if (PuxSkillUtil_Aim* mark = _aim.Get())
            if (PuxGameBoard* board = _gameBoard.Get()) mark->SetSound(&board->gameLogic.Sound());
        // Hidden for 0.8 seconds and then switched on and played, so the mark appears after the
        // cut-in and not along with it.
        animation->gameObject().SetActive(false);
        co_await engine::WaitForSeconds(kAimShowDelay);
        // Fetched again after the wait, because the pointer from before may belong to an object
        // that is gone.
        animation = _aimAnimation.Get();
        if (animation) {
            animation->gameObject().SetActive(true);
            animation->Play();
            auto aimShown = engine::WaitUntil([this] {
                const engine::Animation* a = _aimAnimation.Get();
                // An animation that has disappeared ends the wait too; otherwise it would never be
                // active and the aim would hang.
                return !a || a->gameObject().activeInHierarchy();
            });
            co_await aimShown;
        }
        // Second chance to find the mark, for the case that the first lookup came back empty.
        if (engine::Animation* a = _aimAnimation.Get(); a && !_aim)
            _aim = engine::Ref<PuxSkillUtil_Aim>(a->GetComponentInChildren<PuxSkillUtil_Aim>(true));
    }

    // Shared with the press handler, which may outlive this coroutine's frame; a plain local would
    // then be a dangling reference. As long as it holds kNoCell, no shot has set a cell.
    auto aimPoint = std::make_shared<Point>(kNoCell);
    engine::Ref<PuxSkillManager> self(this);
    // The cell under the mark, where the shot lands (not the touch).
    auto cellUnderMark = [self]() -> Point {
        PuxSkillManager* m = self.Get();
        const PuxSkillUtil_Aim* mark = m ? m->_aim.Get() : nullptr;
        const PuxGameBoard* board = m ? m->_gameBoard.Get() : nullptr;
        // Without a mark or a board there is no cell to name, and fire then shows no effect.
        if (!mark || !board) return kNoCell;
        return board->GetBorderPosByScreenPos(mark->GetPosition());
    };
    // Takes the shot: lowers the flag, fixes the cell and shows the effect there. The blocks are
    // not broken here; the loop below does that once it sees the flag down.
    auto fire = [self, aimPoint, cellUnderMark, rewardType, character] {
        PuxSkillManager* m = self.Get();
        if (!m) return;
        // Lowered first, so a second press finds the aim over and cannot move the target.
        m->isAimObjectSkill = false;
        *aimPoint = cellUnderMark();
        if (m->S().effects && *aimPoint != kNoCell)
            m->S().effects->ShowSkillEffect(m->CellCenter(*aimPoint), rewardType, character, 1.0f, 0, true);
    };
    if (_aim && cutIn) {
        // Uses the cut-in's press source if it has one and adds one otherwise, so repeated aims on
        // the same cut-in do not pile up components.
        auto* source = cutIn->GetComponent<engine::PointerEventSource>();
        if (!source) source = cutIn->AddComponent<engine::PointerEventSource>();
        _diposePointerDown = source->pointerDown.Subscribe([self, fire](const engine::PointerEventData&) {
            PuxSkillManager* m = self.Get();
            // Presses before the aim is armed or after it has fired are ignored.
            if (m && m->isAimObjectSkill) fire();
        });
    }

    // The server is paused only now, after the waits for the cut-in and the mark. From the next
    // line on a resume is owed, and EndAim or the guard sends it unless the shot does.
    SendGamePause(true);
    pause.paused = true;
    // With no mark the player could not aim, so the aim ends here and EndAim sends the resume that
    // the pause calls for.
    if (!_aim) {
        EndAim(pause.paused, pause.resumed);
        co_return;
    }
    // Armed last, when the handler and the pause are in place. Until then neither a press on the
    // cut-in nor a click on the board can fire.
    isAimObjectSkill = true;
    for (;;) {
        if (!isAimObjectSkill) {
            // A click on the board ends the aim too: the shot lands under
            // the mark as a press on the cut-in would have it.
            if (*aimPoint == kNoCell) fire();
            if (engine::Animation* a = _aimAnimation.Get()) {
                a->Stop();
                a->gameObject().SetActive(false);
            }
            // Leaves the effect half a second before the blocks break. The server is still paused
            // meanwhile, so a stop during this wait is covered by the guard.
            co_await engine::WaitForSeconds(kAimBreakDelay);
            SelectAimBreak(character, *aimPoint, width, height, rewardType);
            // SelectAimBreak has sent the resume, and without this line EndAim would send it
            // again.
            pause.resumed = true;
            break;
        }
        // The end of the game cancels the aim without a shot. The resumed flag stays false, so
        // EndAim sends the resume.
        if (PlayInfo() && PlayInfo()->IsGameEndState()) {
            if (engine::Animation* a = _aimAnimation.Get()) {
                a->Stop();
                a->gameObject().SetActive(false);
            }
            isAimObjectSkill = false;
            break;
        }
        co_await engine::NextFrame();
    }
    *aimPoint = kNoCell;
    EndAim(pause.paused, pause.resumed);
}

// ---- Skill info ----

namespace {

using Json = nlohmann::json;

// Unknown is a well-formed value that names no member; it is logged and passed over. Bad is a
// value of the wrong JSON kind and makes the whole info unreadable.
enum class Read { Ok, Unknown, Bad };

// Accepts an optional minus and at least one digit: "-3" passes, "-" and an empty text do not. The
// cast is needed because isdigit is undefined for negative char values.
bool IsDecimal(const std::string& s) {
    std::size_t i = s.starts_with('-') ? 1 : 0;
    if (i >= s.size()) return false;
    for (; i < s.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    return true;
}

// A member of a generated enum by member name or decimal number.
template <class E>
Read ReadEnum(const Json& value, E& out) {
    // Numbers are expected as text: "5" is read, a bare JSON 5 is Bad.
    if (!value.is_string()) return Read::Bad;
    const std::string text = value.get<std::string>();
    const google::protobuf::EnumDescriptor& type = *google::protobuf::GetEnumDescriptor<E>();
    if (IsDecimal(text)) {
        int number = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
        // A number too large for int, such as "99999999999", makes from_chars report an error and
        // ends as Unknown. So does a number the enum does not define, which keeps undefined values
        // out of the result.
        if (ec != std::errc() || end != text.data() + text.size() || !type.FindValueByNumber(number))
            return Read::Unknown;
        out = static_cast<E>(number);
        return Read::Ok;
    }
    for (int i = 0; i < type.value_count(); ++i) {
        const int number = type.value(i)->number();
        // The name must match exactly, letter case included. Without a match the output keeps the
        // value it had.
        if (EnumMemberName(type, number) == text) {
            out = static_cast<E>(number);
            return Read::Ok;
        }
    }
    return Read::Unknown;
}

// Follows the same rules as ReadEnum, but needs its own table because SkillType is not a generated
// protobuf enum. A new skill type has to be added here and in SkillTypeName.
Read ReadSkillType(const Json& value, PuxSkillFunctionInfo::SkillType& out) {
    using SkillType = PuxSkillFunctionInfo::SkillType;
    if (!value.is_string()) return Read::Bad;
    const std::string text = value.get<std::string>();
    static constexpr std::pair<const char*, SkillType> kNames[] = {
        {"None", SkillType::None}, {"Line", SkillType::Line}, {"Target", SkillType::Target}};
    for (const auto& [name, type] : kNames)
        if (text == name || text == std::to_string(static_cast<int>(type))) {
            out = type;
            return Read::Ok;
        }
    return Read::Unknown;
}

const char* SkillTypeName(PuxSkillFunctionInfo::SkillType type) {
    switch (type) {
        case PuxSkillFunctionInfo::SkillType::Line: return "Line";
        case PuxSkillFunctionInfo::SkillType::Target: return "Target";
        default: return "None";
    }
}

void LogUnknown(const char* key, const Json& value) {
    engine::Debug::LogWarning(std::string("PuxSkillFunctionInfo: ") + key + " names no member: " + value.dump());
}

// One tier list: element j is {"j": name}. False for another layout.
template <class E>
bool ReadList(const Json& priority, PuxSkillFunctionInfo::DataKey key, std::vector<E>& out) {
    const char* name = PuxSkillFunctionInfo::KeyName(key);
    const auto it = priority.find(name);
    // A missing list is allowed and leaves the output empty; a list of the wrong kind is not.
    if (it == priority.end()) return true;
    if (!it->is_array()) return false;
    for (std::size_t j = 0; j < it->size(); ++j) {
        const Json& element = (*it)[j];
        if (!element.is_object()) return false;
        // The key has to equal the element's position: [{"0": "A"}, {"1": "B"}] has the right
        // layout, while a first element keyed "1" rejects the list.
        const auto member = element.find(std::to_string(j));
        if (member == element.end()) return false;
        E value{};
        switch (ReadEnum(*member, value)) {
            case Read::Ok: out.push_back(value); break;
            // An unknown name is left out and the reading goes on, so the output can be shorter
            // than the JSON list and its positions need not agree with the keys.
            case Read::Unknown: LogUnknown(name, *member); break;
            case Read::Bad: return false;
        }
    }
    return true;
}

// Reads one top-level field. A missing key or an unknown name keeps the default and still counts
// as success; only a value that is not a string fails.
template <class E>
bool ReadPlain(const Json& root, PuxSkillFunctionInfo::DataKey key, E& out) {
    const char* name = PuxSkillFunctionInfo::KeyName(key);
    const auto it = root.find(name);
    if (it == root.end()) return true;
    Read read;
    // Chosen at compile time, because ReadEnum asks for a protobuf descriptor and would not
    // compile for SkillType.
    if constexpr (std::is_same_v<E, PuxSkillFunctionInfo::SkillType>)
        read = ReadSkillType(*it, out);
    else
        read = ReadEnum(*it, out);
    if (read == Read::Unknown) LogUnknown(name, *it);
    return read != Read::Bad;
}

template <class E>
void AppendList(std::string& out, PuxSkillFunctionInfo::DataKey key, const std::vector<E>& values) {
    out += PuxSkillFunctionInfo::KeyName(key);
    out += ": ";
    for (const E v : values) out += EnumName(v) + ", ";
}

}  // namespace

// Puts the lower-case member name into the asset pattern; BundleName does the same for the bundle,
// so both follow from the character code.
std::string PuxSkillFunctionInfo::AssetName(proto::CharacterCode characterCode) {
    return Format(CHARACTER_SKILL_INFO_ASSETNAME, CharacterMemberNameLower(characterCode));
}

std::string PuxSkillFunctionInfo::BundleName(proto::CharacterCode characterCode) {
    return Format(CHARACTER_SKILL_INFO_BUNDLENAME, CharacterMemberNameLower(characterCode));
}

// These names are the JSON keys as well as the labels in warnings and in ToString, so changing one
// changes what Parse accepts.
const char* PuxSkillFunctionInfo::KeyName(DataKey key) {
    switch (key) {
        case DataKey::character: return "character";
        case DataKey::stageRewardType: return "stageRewardType";
        case DataKey::multiRewardType: return "multiRewardType";
        case DataKey::skillType: return "skillType";
        case DataKey::targetPriority: return "targetPriority";
        case DataKey::firstTypes: return "firstTypes";
        case DataKey::firstStatuses: return "firstStatuses";
        case DataKey::secondTypes: return "secondTypes";
        case DataKey::secondStatuses: return "secondStatuses";
        case DataKey::lastTypes: return "lastTypes";
        case DataKey::lastStatuses: return "lastStatuses";
    }
    return "";
}

// Returns a complete info or null, never a half-filled one. Missing keys are no failure: an empty
// JSON object gives an info with its defaults.
std::shared_ptr<const PuxSkillFunctionInfo> PuxSkillFunctionInfo::Parse(std::string_view text) {
    if (text.empty()) return nullptr;
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // line tests.
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return nullptr;
    auto info = std::make_shared<PuxSkillFunctionInfo>();
    if (!ReadPlain(root, DataKey::character, info->character) ||
        !ReadPlain(root, DataKey::stageRewardType, info->stageRewardType) ||
        !ReadPlain(root, DataKey::multiRewardType, info->multiRewardType) ||
        !ReadPlain(root, DataKey::skillType, info->skillType))
        return nullptr;
    // The skill type has to be read before this point. For other types targetPriority is not
    // looked at, so even a malformed one does no harm.
    if (info->skillType == SkillType::Target) {
        const auto it = root.find(KeyName(DataKey::targetPriority));
        if (it != root.end()) {
            if (!it->is_object()) return nullptr;
            // Filled apart from the info and moved in once all six lists were read. A missing
            // targetPriority leaves the field unset, whereas an empty object sets it with six
            // empty lists.
            TargetPriority p;
            if (!ReadList(*it, DataKey::firstTypes, p.firstTypes) ||
                !ReadList(*it, DataKey::firstStatuses, p.firstStatuses) ||
                !ReadList(*it, DataKey::secondTypes, p.secondTypes) ||
                !ReadList(*it, DataKey::secondStatuses, p.secondStatuses) ||
                !ReadList(*it, DataKey::lastTypes, p.lastTypes) ||
                !ReadList(*it, DataKey::lastStatuses, p.lastStatuses))
                return nullptr;
            info->targetPriority = std::move(p);
        }
    }
    return info;
}

// Returns null for several ordinary cases: loading not wanted, no loader, an unknown bundle name,
// a bundle not held, or text that does not parse. Callers must expect it.
std::shared_ptr<const PuxSkillFunctionInfo> PuxSkillFunctionInfo::GetFunctionInfo(proto::CharacterCode characterCode,
                                                                                   bool IsAssetbundleLoading) {
    if (!IsAssetbundleLoading) return nullptr;
    const std::string assetName = AssetName(characterCode);
    const std::string bundleName = BundleName(characterCode);
    AssetBundleLoader* loader = AssetBundleLoader::Inst();
    if (!loader || !AssetBundleLoader::CheckBundleName(bundleName)) return nullptr;
    // Most characters have no skill info: a bundle the client does not hold
    // is no error to put before the player.
    const bool builtIn = loader->IsBuiltInAssetBundle(bundleName);
    // A built-in bundle skips this test; any other needs a loaded manifest and a cached copy, so
    // no load is tried for a bundle that is not there.
    if (!builtIn && (!loader->Manifest() || !AssetBundleCache::HasCache(bundleName))) return nullptr;
    const TextAsset asset = loader->LoadAsset<TextAsset>(assetName, bundleName);
    auto info = Parse(asset.text());
    // Warns only if there was text that could not be read; an empty asset gives null silently.
    if (!info && !asset.text().empty())
        engine::Debug::LogWarning("PuxSkillFunctionInfo: " + assetName + " of " + bundleName + " does not read");
    return info;
}

// Joins the plain fields and the priority lists into one line of text. With no priority set, the
// line ends after the targetPriority label.
std::string PuxSkillFunctionInfo::ToString() const {
    std::string first;
    first += std::string(KeyName(DataKey::character)) + ": " + EnumName(character) + ", ";
    first += std::string(KeyName(DataKey::stageRewardType)) + ": " + EnumName(stageRewardType) + ", ";
    first += std::string(KeyName(DataKey::multiRewardType)) + ": " + EnumName(multiRewardType) + ", ";
    first += std::string(KeyName(DataKey::skillType)) + ": " + SkillTypeName(skillType);
    std::string second = std::string(KeyName(DataKey::targetPriority)) + ": ";
    if (targetPriority) {
        AppendList(second, DataKey::firstTypes, targetPriority->firstTypes);
        AppendList(second, DataKey::firstStatuses, targetPriority->firstStatuses);
        AppendList(second, DataKey::secondTypes, targetPriority->secondTypes);
        AppendList(second, DataKey::secondStatuses, targetPriority->secondStatuses);
        AppendList(second, DataKey::lastTypes, targetPriority->lastTypes);
        AppendList(second, DataKey::lastStatuses, targetPriority->lastStatuses);
    }
    return first + ", " + second;
}

// Asks for bundle loading, without which the lookup would return null at once.
std::shared_ptr<const PuxSkillFunctionInfo> PuxSkillManager::GetFunctionInfo(proto::CharacterCode character) {
    return PuxSkillFunctionInfo::GetFunctionInfo(character, true);
}

}  // namespace tavor
