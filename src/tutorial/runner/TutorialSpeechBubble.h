#pragma once
// The speech bubble overlay: the guide character says one tutorial line.
//
// `TutorialSpeechBubble` is one bubble layout (the character's model and the
// texture showing it, the bubble picture, the line's text, the tap prompt,
// one anchor and one bubble picture per character position Left, Right,
// Center, and a dim layer of its own). `TutorialSpeechBubbleGuide` is what
// the scenario runner drives: `Init`, `SetData` with the line's values,
// `Show`, `Hide`. Only the first bubble of the guide's array is ever used.
//
// A line may come with a picture (its sub-image kind): kinds 1 and 2 show in
// the small box at their local position (kind 1 with the caption), kinds 3 to
// 6 in the wide box. Pictures are read from the streaming assets by a task of
// the guide, checked once per frame; a picture that never arrives keeps that
// task waiting until the guide is destroyed, holding nothing else.
//
// Threading: main thread only. The ClickArea's tap hides the guide inside the
// button's click delivery.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Common.pb.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/animation/Math.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "skills/characters/Pux3DModelController.h"

namespace tavor {

namespace proto = com::ostrum::brisa::kvend::common::model::protocol;

class TutorialSpeechBubble final : public engine::Component {
public:
    engine::Ref<Pux3DModelController> NPCModel;
    engine::Ref<engine::GameObject> NPCTexture;
    engine::Ref<engine::Image> SpeechBubble;
    engine::Ref<engine::Text> Speech;
    engine::Ref<engine::GameObject> Tap;
    // Left, Right, Center.
    std::vector<engine::Ref<engine::Transform>> LocationObjects;
    std::vector<engine::Sprite> SpeechBubbleSprites;
    engine::Ref<engine::GameObject> Dimmied;
    proto::TutorialNpcPositionType pos = proto::TUTORIAL_NPC_POSITION_TYPE_NONE;

    void Init();
    void SetNPCPosition(proto::TutorialNpcPositionType position);
    void ReverseSpeechBubble(bool reverse);

protected:
    void OnCopied(const engine::CopyMap& map) override;
};

class TutorialSpeechBubbleGuide final : public engine::Component {
public:
    using TextureCallback = std::function<void(engine::Texture)>;
    struct Services {
        // Reads a picture of the built-in streaming assets' "RawTextures"
        // folder and calls back once with it, or never when it cannot be
        // read. Unset: the shared streaming-assets loader.
        // optional: the shared streaming-assets loader reads the built-in pictures
        std::function<void(const std::string& name, TextureCallback)> loadRawTexture;
    };

    // Indexed by sub-image kind minus 1.
    static constexpr std::array<const char*, 6> kSubImagePathNames = {
        "img_tutorial1.png",
        "img_tutorial2.png",
        "TutorialTips/StageBrickCoin_1.png",
        "TutorialTips/StageBigCoin_1.png",
        "TutorialTips/StageBigCoin_1.png",
        "TutorialTips/StageRegen_1.png",
    };

    TutorialSpeechBubbleGuide() = default;
    // A copy keeps the layout and services, not the line shown.
    TutorialSpeechBubbleGuide(const TutorialSpeechBubbleGuide& other);

    void SetServices(Services services) { _services = std::move(services); }

    engine::Ref<engine::Button> ClickArea;
    std::vector<engine::Ref<TutorialSpeechBubble>> SpeechBubble;
    engine::Ref<engine::GameObject> SubImageBubbleObj;
    engine::Ref<engine::RawImage> SubImageBubble;
    engine::Ref<engine::GameObject> SubRectImageBubbleObj;
    engine::Ref<engine::RawImage> SubRectImageBubble;
    std::vector<engine::Vector3> SubImageLocalPos;
    engine::Ref<engine::Text> SubText;

    proto::TutorialSpeechNPCEmoticonType characterEmotionType = proto::TUTORIAL_SPEECH_NPC_EMOTICON_TYPE_NONE;
    proto::TutorialSpeechBubbleType speechBubbleType = proto::TUTORIAL_SPEECH_BUBBLE_TYPE_NONE;
    proto::TutorialImageSubBubbleType subImageBubbleType = proto::TUTORIAL_IMAGE_SUB_BUBBLE_TYPE_NONE;

    TutorialSpeechBubble* CurTutorialSpeechBubble() const { return _current.Get(); }
    bool IsShow() const;

    void Init();
    void SetData(proto::TutorialSpeechNPCEmoticonType npcEmotionType, proto::TutorialSpeechBubbleType sppechBubType,
                 proto::TutorialImageSubBubbleType subImgBubType, proto::TutorialNpcPositionType npcPos,
                 const std::string& text, bool showTap, bool showDimmed);
    void Show();
    void Hide();

    // The model state an emotion plays (IDLE for None, Max and unknown values).
    static Pux3DModelController::CharacterState EmotionState(proto::TutorialSpeechNPCEmoticonType emotion);

protected:
    void Awake() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    engine::Task LoadSubImage(proto::TutorialImageSubBubbleType kind);
    void PutSubImage(proto::TutorialImageSubBubbleType kind, engine::Texture texture);

    Services _services;
    engine::Ref<TutorialSpeechBubble> _current;
    engine::TaskHandle _pictureTask;
};

}  // namespace tavor
