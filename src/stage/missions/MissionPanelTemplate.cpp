/*
 * Assembles the object tree of a mission panel in code and wires the parts into the panel's
 * fields. BuildMissionPanel creates the root and hands it to FillMissionPanel, which makes sure of
 * a RectTransform and then picks the bonus or hidden builder by kind. Both builders put the panel
 * component on the root, take its children from the shared Child helper and share one gauge
 * builder. Parts that must not show at the start are switched off here, so the tree already
 * matches a panel whose mission is not set up.
 */
#include "stage/missions/MissionPanelTemplate.h"

#include <string>

#include "engine/animation/Animation.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "stage/StageShared.h"
#include "stage/missions/HiddenStageRewardBoxController.h"
#include "stage/missions/PuxGameMissionBlock_BonusStage.h"
#include "stage/missions/PuxsGameLeftVirus.h"
#include "stage/missions/PuxsGameMission_BonusStage.h"
#include "stage/missions/PuxsGameMission_HiddenStage.h"

namespace tavor {

namespace {

constexpr int kGaugeMarks = 3;
constexpr int kHiddenBlocks = 3;

using stage_shared::Child;

engine::Text* TextChild(const std::string& name, engine::Transform& parent) {
    return Child(name, parent)->AddComponent<engine::Text>();
}

// The widget sits on the outer object and the gauge on its "Gauge" child; callers get the widget
// and reach the gauge through it.
PuxsGameLeftVirus* BuildLeftVirusGauge(const std::string& name, engine::Transform& parent) {
    engine::GameObject* obj = Child(name, parent);
    auto* widget = obj->AddComponent<PuxsGameLeftVirus>();
    engine::GameObject* gaugeObj = Child("Gauge", obj->transform());
    auto* gauge = gaugeObj->AddComponent<PuxsGameLeftVirusGauge>();
    auto* fill = Child("Fill", gaugeObj->transform())->AddComponent<engine::Image>();
    fill->SetFillAmount(0.0f);
    gauge->imgGauge = fill;
    for (int i = 0; i < kGaugeMarks; ++i) {
        engine::GameObject* mark = Child("Mark" + std::to_string(i + 1), gaugeObj->transform());
        mark->SetActive(false);
        // The order of insertion counts: the gauge shows marks by index, lowest first.
        gauge->scaleMarks.emplace_back(mark);
    }
    widget->leftVirusGauge = gauge;
    return widget;
}

PuxsGameMission_Base* FillBonus(engine::GameObject& root) {
    auto* panel = root.AddComponent<PuxsGameMission_BonusStage>();
    panel->missionBlock = PuxGameMissionBlock_BonusStage::MakeWidget("MissionBlock", &root.transform());
    engine::GameObject* round = Child("RoundAnimation", root.transform());
    panel->_animMission = round->AddComponent<engine::Animation>();
    panel->_textCoin = TextChild("TextCoin", root.transform());
    panel->_textRound = TextChild("TextRound", root.transform());
    panel->_coinIcon = Child("CoinIcon", root.transform());
    panel->_coinGetEffect = Child("CoinGetEffect", root.transform());
    panel->_virusGauge = BuildLeftVirusGauge("VirusGauge", root.transform());
    return panel;
}

PuxsGameMission_Base* FillHidden(engine::GameObject& root) {
    auto* panel = root.AddComponent<PuxsGameMission_HiddenStage>();
    panel->missionBlock = PuxGameMissionBlock::MakeWidget("MissionBlock", &root.transform());
    engine::GameObject* layout = Child("MissionBlocks", root.transform());
    for (int i = 0; i < kHiddenBlocks; ++i) {
        panel->_multipleMissionBlocks.emplace_back(
            PuxGameMissionBlock::MakeWidget("MissionBlock" + std::to_string(i + 1), &layout->transform()));
    }
    PuxsGameLeftVirus* gauge = BuildLeftVirusGauge("LeftVirus", root.transform());
    // Only the outer object goes off; the gauge below keeps its own flags and shows once this
    // object is activated.
    gauge->gameObject().SetActive(false);
    panel->_leftVirus = gauge;
    engine::GameObject* boxObj = Child("RewardBox", root.transform());
    auto* box = boxObj->AddComponent<HiddenStageRewardBoxController>();
    box->activeBox = Child("ToWin", boxObj->transform());
    box->inactiveBox = Child("Won", boxObj->transform());
    // Comes after both boxes are assigned, because SetActive switches the objects at once: "ToWin"
    // goes on and "Won" off.
    box->SetActive(true);
    panel->_hiddenStageRewardBoxController = box;
    return panel;
}

}  // namespace

std::string_view MissionPanelName(MissionPanelKind kind) {
    // Any kind but BonusStage gets the hidden name, the same fallback as in FillMissionPanel, so
    // name and content agree.
    return kind == MissionPanelKind::BonusStage ? "Mission_BonusStage" : "Mission_HiddenStage";
}

PuxsGameMission_Base* FillMissionPanel(MissionPanelKind kind, engine::GameObject& root) {
    if (!root.GetComponent<engine::RectTransform>()) root.AddComponent<engine::RectTransform>();
    return kind == MissionPanelKind::BonusStage ? FillBonus(root) : FillHidden(root);
}

PuxsGameMission_Base* BuildMissionPanel(MissionPanelKind kind, engine::Transform* parent) {
    engine::GameObject* root = engine::GameObject::Create(std::string(MissionPanelName(kind)), parent);
    return FillMissionPanel(kind, *root);
}

}  // namespace tavor
