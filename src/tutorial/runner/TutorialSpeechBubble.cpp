/*
 * Presents one tutorial line at a time: a character, its bubble, the text and an optional picture.
 * The guide's Init activates its own object and hides the content, SetData fills the first bubble
 * and starts the picture task, and Show reveals the click area and that bubble until a tap or
 * Hide. SetData has to come before Show, because Show works from the bubble and emotion stored
 * there. The picture loads independently of Show and appears when it arrives.
 */
#include "tutorial/runner/TutorialSpeechBubble.h"

#include <memory>
#include <optional>
#include <utility>

#include "assets/images/StreamingAssetLoader.h"
#include "assets/sound/SoundManager.h"
#include "assets/text/TextService.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"

namespace tavor {

namespace {

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

// For a component, the whole object carrying it is switched. An empty reference is skipped, as in
// the overload above.
template <class C>
void SetShown(const engine::Ref<C>& component, bool shown) {
    if (C* c = component.Get()) c->gameObject().SetActive(shown);
}

}  // namespace

// ---- TutorialSpeechBubble ----

void TutorialSpeechBubble::OnCopied(const engine::CopyMap& map) {
    // SpeechBubbleSprites needs no remapping, since it holds sprites and not references to objects
    // or components.
    NPCModel = Remap(map, NPCModel);
    NPCTexture = Remap(map, NPCTexture);
    SpeechBubble = Remap(map, SpeechBubble);
    Speech = Remap(map, Speech);
    Tap = Remap(map, Tap);
    RemapAll(map, LocationObjects);
    Dimmied = Remap(map, Dimmied);
}

// Puts the layout back to idle, centred, unturned and undimmed. The guide runs this for each line
// with a bubble, so the previous line's pose and turn do not carry over.
void TutorialSpeechBubble::Init() {
    if (Pux3DModelController* model = NPCModel.Get()) model->ForceSetState(Pux3DModelController::CharacterState::IDLE, 0);
    SetNPCPosition(proto::TUTORIAL_NPC_POSITION_TYPE_CENTER);
    ReverseSpeechBubble(false);
    SetShown(Dimmied, false);
}

// With None the bubble keeps its current picture and the character its current parent; the offset
// and the turn are still reset.
void TutorialSpeechBubble::SetNPCPosition(proto::TutorialNpcPositionType position) {
    pos = position;
    if (position != proto::TUTORIAL_NPC_POSITION_TYPE_NONE) {
        // Positions count from 1, so value 1 takes slot 0 and value 3 takes slot 2. The
        // subtraction is unsigned: a value below 1 wraps to a huge slot, which the size checks
        // below drop like any other slot past the end.
        const auto slot = static_cast<std::size_t>(position) - 1;
        if (slot < SpeechBubbleSprites.size()) {
            if (engine::Image* bubble = SpeechBubble.Get()) bubble->sprite = SpeechBubbleSprites[slot];
        }
        if (slot < LocationObjects.size() && NPCTexture && LocationObjects[slot]) {
            NPCTexture->transform().SetParent(LocationObjects[slot].Get());
        }
    }
    // Comes after the reparenting, so that the zero offset is measured from the new anchor.
    if (engine::GameObject* texture = NPCTexture.Get()) texture->transform().localPosition = {};
    ReverseSpeechBubble(position == proto::TUTORIAL_NPC_POSITION_TYPE_RIGHT);
}

void TutorialSpeechBubble::ReverseSpeechBubble(bool reverse) {
    // The angle is assigned, not added, so repeated calls do not accumulate: 180 degrees about y
    // when reversed, 0 otherwise.
    const engine::Vector3 turn{0, reverse ? 180.0f : 0.0f, 0};
    if (engine::Image* bubble = SpeechBubble.Get()) bubble->transform().localEulerAngles = turn;
    if (engine::Text* speech = Speech.Get()) speech->transform().localEulerAngles = turn;
}

// ---- TutorialSpeechBubbleGuide ----

TutorialSpeechBubbleGuide::TutorialSpeechBubbleGuide(const TutorialSpeechBubbleGuide& other)
    : Component(other),
      ClickArea(other.ClickArea),
      SpeechBubble(other.SpeechBubble),
      SubImageBubbleObj(other.SubImageBubbleObj),
      SubImageBubble(other.SubImageBubble),
      SubRectImageBubbleObj(other.SubRectImageBubbleObj),
      SubRectImageBubble(other.SubRectImageBubble),
      SubImageLocalPos(other.SubImageLocalPos),
      SubText(other.SubText),
      _services(other._services) {}

// _current is not remapped because the copy constructor leaves it empty; a copy has no current
// bubble until its own SetData.
void TutorialSpeechBubbleGuide::OnCopied(const engine::CopyMap& map) {
    ClickArea = Remap(map, ClickArea);
    RemapAll(map, SpeechBubble);
    SubImageBubbleObj = Remap(map, SubImageBubbleObj);
    SubImageBubble = Remap(map, SubImageBubble);
    SubRectImageBubbleObj = Remap(map, SubRectImageBubbleObj);
    SubRectImageBubble = Remap(map, SubRectImageBubble);
    SubText = Remap(map, SubText);
}

void TutorialSpeechBubbleGuide::Awake() {
    engine::Button* area = ClickArea.Get();
    if (!area) return;
    // The callback holds a raw this, so the subscription is tied to the guide's lifetime.
    area->onClick
        .Subscribe([this] {
            Hide();
            if (SoundManager* sound = SoundManager::Inst()) {
                sound->PlaySound(SOUND_COMMON::Tutorial_Tab, SOUND_DATA_TYPE::Effect, SOUND_PLAY_TYPE::Once);
            }
        })
        .AddTo(lifetime());
}

// Follows the click area's own active flag, which Show sets and Hide clears. A line without a
// bubble therefore still counts as shown, and a guide without a click area never does.
bool TutorialSpeechBubbleGuide::IsShow() const {
    const engine::Button* area = ClickArea.Get();
    return area && area->gameObject().activeSelf();
}

void TutorialSpeechBubbleGuide::Init() {
    // SetData starts the picture task only when this object is active in the hierarchy.
    gameObject().SetActive(true);
    for (const auto& bubble : SpeechBubble) {
        if (!bubble) continue;
        bubble->Init();
        bubble->gameObject().SetActive(false);
    }
    Hide();
}

// Keeps _current and the stored line values, so a following Show brings the same bubble back
// without a new SetData.
void TutorialSpeechBubbleGuide::Hide() {
    SetShown(ClickArea, false);
    SetShown(SubImageBubbleObj, false);
    if (TutorialSpeechBubble* bubble = _current.Get()) bubble->gameObject().SetActive(false);
}

// Prepares a line but leaves its bubble inactive until Show. The steps depend on their order:
// choose the bubble, reset it, fill it, then replace the picture task.
void TutorialSpeechBubbleGuide::SetData(proto::TutorialSpeechNPCEmoticonType npcEmotionType,
                                        proto::TutorialSpeechBubbleType sppechBubType,
                                        proto::TutorialImageSubBubbleType subImgBubType,
                                        proto::TutorialNpcPositionType npcPos, const std::string& text, bool showTap,
                                        bool showDimmed) {
    characterEmotionType = npcEmotionType;
    speechBubbleType = sppechBubType;
    subImageBubbleType = subImgBubType;

    // Cleared first, so a line of bubble type None, or an empty array, ends with no current
    // bubble. Show then reveals the click area alone.
    _current.Reset();
    if (sppechBubType != proto::TUTORIAL_SPEECH_BUBBLE_TYPE_NONE && !SpeechBubble.empty()) {
        _current = SpeechBubble.front();
    }
    if (TutorialSpeechBubble* bubble = _current.Get()) {
        // Has to run before the position and dim settings below, because it centres the character
        // and hides the dim layer.
        bubble->Init();
        bubble->SetNPCPosition(npcPos);
        if (engine::Text* speech = bubble->Speech.Get()) {
            const auto texts = TextService();
            // The font size goes along with the request for rich text. Without a text service the
            // text argument is shown unchanged.
            speech->text = texts ? texts->GetRichText("Tutorial_Explain", text,
                                                      speech->fontSize)
                                 : text;
        }
        SetShown(bubble->Tap, showTap);
        SetShown(bubble->Dimmied, showDimmed);
        if (engine::Button* area = ClickArea.Get()) {
            // The image catches taps only on lines that show the tap prompt.
            if (auto* image = area->GetComponent<engine::Image>()) image->raycastTarget = showTap;
        }
    }

    for (const auto& bubble : SpeechBubble) {
        if (bubble) bubble->gameObject().SetActive(false);
    }
    SetShown(SubText, false);

    // A load still waiting for the previous line is stopped before the new one starts; otherwise
    // its late picture could replace the new line's.
    if (_pictureTask.valid()) engine::Engine::Instance().tasks().Stop(_pictureTask);
    _pictureTask = {};
    // While the guide is inactive no task starts, so the line gets no new picture.
    if (gameObject().activeInHierarchy()) _pictureTask = StartTask(LoadSubImage(subImgBubType));
}

// Hides both picture boxes, requests the file, waits until the callback has filled the slot, then
// hands the texture to PutSubImage.
engine::Task TutorialSpeechBubbleGuide::LoadSubImage(proto::TutorialImageSubBubbleType kind) {
    SetShown(SubImageBubbleObj, false);
    SetShown(SubRectImageBubbleObj, false);
    const int value = static_cast<int>(kind);
    // Kinds 1 to 6 use table entries 0 to 5. Any other value, such as 0 or 7, ends the task with
    // both boxes hidden.
    if (value <= 0 || value > static_cast<int>(kSubImagePathNames.size())) co_return;

    // The optional separates "not arrived yet" from "arrived": the wait below ends on has_value
    // and does not look at the texture itself.
    auto arrived = std::make_shared<std::optional<engine::Texture>>();
    const std::string name = kSubImagePathNames[static_cast<std::size_t>(value - 1)];
    // The callback may come after this task is gone: it only fills the
    // shared slot.
    auto fill = [arrived](engine::Texture texture) { *arrived = std::move(texture); };
    if (_services.loadRawTexture) {
        _services.loadRawTexture(name, fill);
    } else if (StreamingAssetLoader* loader = StreamingAssetLoader::Inst()) {
        loader->LoadRawTexture(name, fill);
    }
    // If nothing fills the slot, the task stays here until the next SetData stops it or the guide
    // is destroyed.
    auto wait = engine::WaitUntil([arrived] { return arrived->has_value(); });
    co_await wait;
    PutSubImage(kind, std::move(**arrived));
}

// The small box is resized to the picture, while the wide box keeps its size and position and only
// changes its texture.
void TutorialSpeechBubbleGuide::PutSubImage(proto::TutorialImageSubBubbleType kind, engine::Texture texture) {
    const int value = static_cast<int>(kind);
    if (value <= 2) {
        if (engine::RawImage* image = SubImageBubble.Get()) {
            auto* rect = image->GetComponent<engine::RectTransform>();
            if (!rect) rect = image->gameObject().AddComponent<engine::RectTransform>();
            // The size is read before the texture is moved into the image on the next line;
            // afterwards the parameter no longer holds a dependable size.
            rect->sizeDelta = {static_cast<float>(texture.width()), static_cast<float>(texture.height())};
            image->texture = std::move(texture);
            const auto slot = static_cast<std::size_t>(value - 1);
            // Kind 2 takes position 1. If the list is too short, the box stays where it is.
            if (slot < SubImageLocalPos.size()) image->transform().localPosition = SubImageLocalPos[slot];
        }
        // Set for both small kinds, so a caption left from a capsule line is switched off again.
        SetShown(SubText, kind == proto::TUTORIAL_IMAGE_SUB_BUBBLE_TYPE_CAPSULE);
        SetShown(SubImageBubbleObj, true);
    } else {
        if (engine::RawImage* image = SubRectImageBubble.Get()) image->texture = std::move(texture);
        SetShown(SubRectImageBubbleObj, true);
    }
}

void TutorialSpeechBubbleGuide::Show() {
    if (SoundManager* sound = SoundManager::Inst()) {
        sound->PlaySound(SOUND_COMMON::Tutorial_Window, SOUND_DATA_TYPE::Effect, SOUND_PLAY_TYPE::Once);
    }
    SetShown(ClickArea, true);
    TutorialSpeechBubble* bubble = _current.Get();
    if (!bubble) return;
    bubble->gameObject().SetActive(true);
    // The emotion is applied here and not in SetData, whose bubble Init leaves the model in IDLE.
    if (Pux3DModelController* model = bubble->NPCModel.Get()) {
        model->SetTutorialModel(proto::COSTUME_TYPE_NONE, nullptr);
        model->ForceSetState(EmotionState(characterEmotionType), 0);
    }
}

Pux3DModelController::CharacterState TutorialSpeechBubbleGuide::EmotionState(
    proto::TutorialSpeechNPCEmoticonType emotion) {
    using State = Pux3DModelController::CharacterState;
    // Mapped case by case instead of cast, so the two enumerations may number their members
    // differently.
    switch (emotion) {
        case proto::TUTORIAL_SPEECH_NPC_EMOTICON_TYPE_TALK: return State::TALK;
        case proto::TUTORIAL_SPEECH_NPC_EMOTICON_TYPE_TALK_CLAP: return State::TALK_CLAP;
        case proto::TUTORIAL_SPEECH_NPC_EMOTICON_TYPE_TALK_LOOK: return State::TALK_LOOK;
        case proto::TUTORIAL_SPEECH_NPC_EMOTICON_TYPE_PICKME: return State::PICKME;
        case proto::TUTORIAL_SPEECH_NPC_EMOTICON_TYPE_TALK_SAD: return State::TALK_SAD;
        case proto::TUTORIAL_SPEECH_NPC_EMOTICON_TYPE_TALK_LOOK_SAD: return State::TALK_LOOK_SAD;
        default: return State::IDLE;
    }
}

}  // namespace tavor
