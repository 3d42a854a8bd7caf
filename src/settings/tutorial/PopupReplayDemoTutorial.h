#pragma once
// The replay of a demonstration tutorial: the demo view named after the
// tutorial's event key, loaded from the bundle "tutorial" under the demo
// holder, shows one text per detail (its message key in Tutorial_Explain);
// the view's tap button moves to the next page and, on the last, closes the
// popup with EXIT. Shown again with the same tutorial, the loaded view is
// reused from its first page. Without the view asset the popup stays empty
// and closes through its exit button.
//
// Threading: main thread only.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/master/TutorialTable.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "roles/Sounds.h"
#include "ui/popup/PopupBase.h"

namespace tavor {

// The part of a demo view asset the popup drives.
class DemoTutorialView final : public engine::Component {
public:
    DemoTutorialView() = default;
    DemoTutorialView(const DemoTutorialView& other) : Component(other), text(other.text), tapButton(other.tapButton) {}

    engine::Ref<engine::Text> text;
    engine::Ref<engine::Button> tapButton;

protected:
    void OnCopied(const engine::CopyMap& map) override {
        text = Remap(map, text);
        tapButton = Remap(map, tapButton);
    }
};

class PopupReplayDemoTutorial : public PopupBase {
public:
    struct Args {
        ::tavor::TutorialInfo TutorialInfo;
    };
    struct Services {
        // The page turns' click.
        Sounds& sounds;
    };
    static constexpr const char* DemoBundle = "tutorial";
    void SetServices(Services services) { _services.emplace(std::move(services)); }

    engine::Ref<engine::Transform> demoHolder;

    void OnShow(const PopupParam& param) override;
    void OnClickRight();
    void SetIndex(int index);

    int TotalCount() const { return _totalCount; }
    int ViewIndex() const { return _viewIndex; }
    const std::string& DemoTutorialName() const { return _demoTutorialName; }
    DemoTutorialView* DemoView() const;

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    engine::Task CoLoad(::tavor::TutorialInfo info);

    std::optional<Services> _services;
    std::vector<std::string> _scriptData;
    int _totalCount = 0;
    int _viewIndex = 0;
    std::string _demoTutorialName;
    engine::Ref<engine::GameObject> _demoTutorial;
    engine::Subscription _tapBinding;
    engine::TaskHandle _load;
};

}  // namespace tavor
