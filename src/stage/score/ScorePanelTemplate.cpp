/*
 * Builds the score panels in code: a root widget, its score text and, for the two gauge kinds, a
 * star gauge. The kind picks the widget type and the text position, and the helpers create the
 * child objects and store them in the fields the widgets read. BuildScorePanel creates a named
 * root and hands it to FillScorePanel, which also works on a root made elsewhere.
 */
#include "stage/score/ScorePanelTemplate.h"

#include <array>
#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "stage/StageShared.h"

namespace tavor {

namespace {

// Template x of the stars, about where goals 1/3, 2/3 and 3/3 of the last
// sit on a 350 gauge; a set-up stage places its stars itself.
constexpr std::array<float, 3> kPointX{111.1f, 222.2f, 333.3f};
constexpr float kPointY = 12.0f;
constexpr engine::Vector2 kGaugeSize{PuxsGameScoreGauge::DefaultGaugeLength, 20.0f};

using stage_shared::Child;

PlayScore* BuildScoreText(engine::Transform& root, engine::Vector3 place) {
    engine::GameObject* obj = Child("Score", root);
    auto* score = obj->AddComponent<PlayScore>();
    engine::GameObject* textObj = Child("TextScore", obj->transform());
    auto* text = textObj->AddComponent<engine::Text>();
    text->text = "0";
    textObj->transform().localPosition = place;
    // Hidden until PlayScore's ShowOnlyScore or ShowWithGauge places the text and activates it.
    textObj->SetActive(false);
    score->textScore = text;
    return score;
}

PuxsGameScoreGauge* BuildScoreGauge(engine::Transform& root) {
    engine::GameObject* obj = Child("ScoreGauge", root);
    obj->GetComponent<engine::RectTransform>()->sizeDelta = kGaugeSize;
    auto* gauge = obj->AddComponent<PuxsGameScoreGauge>();
    engine::GameObject* fill = Child("Fill", obj->transform());
    // Half the gauge width to the left of the parent's origin: -350 / 2 = -175.
    fill->transform().localPosition = {-kGaugeSize.x / 2.0f, 0.0f, 0.0f};
    auto* image = fill->AddComponent<engine::Image>();
    image->SetFillAmount(0.0f);
    gauge->imgGauge = image;
    for (std::size_t i = 0; i < kPointX.size(); ++i) {
        engine::GameObject* p = Child("ScoreGaugePoint" + std::to_string(i + 1), obj->transform());
        auto* rt = p->GetComponent<engine::RectTransform>();
        rt->anchoredPosition = {kPointX[i], kPointY};
        // As wide as the gauge, because the point's OnInit scales its threshold by its own width;
        // a narrower point would put its star too far left.
        rt->sizeDelta = {kGaugeSize.x, 30.0f};
        auto* point = p->AddComponent<PuxsGameScoreGaugePoint>();
        point->blankObj = Child("Blank", p->transform());
        point->starObj = Child("Star", p->transform());
        point->starObj.Get()->SetActive(false);
        // Appended from left to right, so the index follows the ascending thresholds.
        gauge->scoreGaugePoint.emplace_back(point);
    }
    return gauge;
}

// Widget must have `playScore` and `scoreGague` members.
template <class Widget>
void FillGaugePanel(engine::GameObject& root) {
    auto* widget = root.AddComponent<Widget>();
    widget->playScore = BuildScoreText(root.transform(), PlayScore::WithGaugePosition);
    widget->scoreGague = BuildScoreGauge(root.transform());
}

}  // namespace

std::string_view ScorePanelName(ScorePanelKind kind) {
    switch (kind) {
        case ScorePanelKind::EventStage:
            return "PanelScore_EventStage";
        case ScorePanelKind::EventWorld:
            return "PanelScore_EventWorld";
        case ScorePanelKind::Stage:
            // Leaves the switch for the shared return, so a value outside the enum also gets the
            // plain name.
            break;
    }
    return "PanelScore";
}

void FillScorePanel(ScorePanelKind kind, engine::GameObject& root) {
    // A root that already has a rectangle keeps it, with its size and anchors.
    if (!root.GetComponent<engine::RectTransform>()) root.AddComponent<engine::RectTransform>();
    switch (kind) {
        case ScorePanelKind::EventStage:
            FillGaugePanel<PuxsGameScore_EventStage>(root);
            return;
        case ScorePanelKind::EventWorld: {
            // This kind gets no gauge, so its text takes the position meant for a score alone.
            auto* widget = root.AddComponent<PuxsGameScore_EventWorld>();
            widget->playScore = BuildScoreText(root.transform(), PlayScore::OnlyScorePosition);
            return;
        }
        case ScorePanelKind::Stage:
            break;
    }
    FillGaugePanel<PuxsGameScore>(root);
}

engine::GameObject* BuildScorePanel(ScorePanelKind kind, engine::Transform* parent) {
    engine::GameObject* root = engine::GameObject::Create(std::string(ScorePanelName(kind)), parent);
    FillScorePanel(kind, *root);
    return root;
}

}  // namespace tavor
