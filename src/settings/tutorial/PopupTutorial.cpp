/*
 * Counts a tip's pages by probing its texts, then loads one page at a time in a coroutine. OnShow
 * hides the page parts and starts page 1; OnClickLeft and OnClickRight start the neighbouring
 * page. Each hands CoPage a callback that runs last, after picture and text are set, to show the
 * parts and bring the dots up to date. _viewIndex counts from one, while the navi is given indices
 * from zero.
 */
#include "settings/tutorial/PopupTutorial.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <utility>

#include "assets/images/StreamingAssetLoader.h"
#include "assets/resources/AssetSource.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "popups/rewards/RewardPopupLooks.h"

namespace tavor {

namespace {

std::string Lower(std::string text) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative char
    // values other than EOF.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

void ShowTutorialPart(engine::Component* component, bool shown) {
    if (component && component->gameObject().activeSelf() != shown) component->gameObject().SetActive(shown);
}

}  // namespace

void PopupTutorial::OnCopied(const engine::CopyMap& map) {
    PopupBase::OnCopied(map);
    titleText = Remap(map, titleText);
    messageText = Remap(map, messageText);
    picture = Remap(map, picture);
    navi = Remap(map, navi);
    nextButton = Remap(map, nextButton);
}

void PopupTutorial::OnAwake() {
    if (TutorialNavi* n = navi.Get()) n->OnAwake(this);
    if (engine::Button* next = nextButton.Get()) {
        lifetime().Add(next->onClick.Subscribe([this] { OnClickRight(); }));
    }
}

engine::GameObject* PopupTutorial::NextButton() { return nextButton ? &nextButton->gameObject() : nullptr; }

void PopupTutorial::ShowPage(bool shown) {
    ShowTutorialPart(picture.Get(), shown);
    ShowTutorialPart(messageText.Get(), shown);
    ShowTutorialPart(navi.Get(), shown);
}

// A label whose text comes back equal to its key counts as having no text. With labels x_1, x_2
// and x_4, the probe of x_3 ends the loop and the count is 2; an id without a first label gives 0.
int PopupTutorial::CountPages() const {
    const int size = messageText ? messageText->fontSize : 0;
    int count = 0;
    while (count < kMaxPages) {
        const std::string key = PageKey(count + 1);
        if (reward_looks::RichText(TextFile, key, size) == key) break;
        ++count;
    }
    return count;
}

void PopupTutorial::OnShow(const PopupParam& param) {
    // Hidden until page 1 is ready, so an earlier tip's picture and text do not show while the new
    // ones load.
    ShowPage(false);
    if (_pageTask.valid()) StopTask(_pageTask);
    _pageTask = {};
    const Args* args = ParamAs<Args>(param);
    _tutorialId = args != nullptr ? args->TutorialId : std::string();
    _viewIndex = 1;
    _totalCount = CountPages();
    StartPage(1, [this] {
        ShowPage(true);
        if (TutorialNavi* n = navi.Get()) n->Init(_totalCount, 0);
    });
    if (engine::Text* title = titleText.Get()) {
        const std::optional<std::string> bonus =
            _services && _services->bonusStageTipKey ? _services->bonusStageTipKey() : std::nullopt;
        title->text = bonus && *bonus == _tutorialId
                          ? reward_looks::RichText("Popup_BonusStage", "BonusStage_Tutorial_Title", title->fontSize)
                          : reward_looks::RichText(TextFile, "Hint_Title", title->fontSize);
    }
}

void PopupTutorial::OnClose() {
    if (_pageTask.valid()) StopTask(_pageTask);
    _pageTask = {};
}

void PopupTutorial::StartPage(int page, std::function<void()> onDone) {
    // Stopping the task also drops its callback, so _viewIndex has not moved: two quick right
    // clicks on page 2 both ask for page 3, not 4.
    if (_pageTask.valid()) StopTask(_pageTask);
    _pageTask = StartTask(CoPage(page, std::move(onDone)));
}

engine::Task PopupTutorial::CoPage(int page, std::function<void()> onDone) {
    const std::string name = PageKey(page);
    engine::Texture texture;
    const std::string world = _services && _services->worldId ? _services->worldId() : std::string();
    if (!world.empty()) {
        // The world id is lowercased for the bundle name: "Ab" gives "ab.tutorial".
        std::unique_ptr<AssetRequest> request = Assets().LoadAssetAsync(AssetKind::Texture, name, Lower(world) + ".tutorial");
        co_await WaitForAsset(*request);
        texture = request->AssetAs<engine::Texture>();
    }
    if (!texture) {
        // Shared with the loader's callback, which may still run after this coroutine was stopped;
        // a reference to a local would then dangle.
        auto arrived = std::make_shared<std::optional<engine::Texture>>();
        if (StreamingAssetLoader* loader = StreamingAssetLoader::GetInstance()) {
            loader->LoadRawTexture(std::string(TipsFolder) + "/" + name + ".png",
                                   [arrived](engine::Texture t) { *arrived = std::move(t); });
        }
        // A picture found nowhere keeps the page waiting until it is turned
        // or the popup closes.
        while (!arrived->has_value() || !**arrived) co_await engine::NextFrame();
        texture = std::move(**arrived);
    }
    if (engine::RawImage* image = picture.Get()) {
        // Size, position and scale are set again with each picture, so the frame does not depend
        // on the texture's own dimensions.
        image->texture = std::move(texture);
        if (auto* rect = image->gameObject().GetComponent<engine::RectTransform>()) {
            rect->sizeDelta = {kPictureWidth, kPictureHeight};
            rect->anchoredPosition = {0, kPictureY};
        }
        image->gameObject().transform().localScale = {1, 1, 1};
    }
    if (engine::Text* text = messageText.Get()) text->text = reward_looks::RichText(TextFile, name, text->fontSize);
    if (onDone) onDone();
}

void PopupTutorial::OnClickLeft() {
    if (_viewIndex <= 1) return;
    StartPage(_viewIndex - 1, [this] {
        ShowPage(true);
        _viewIndex = std::max(1, _viewIndex - 1);
        if (TutorialNavi* n = navi.Get()) n->ActiveIndex(_viewIndex - 1);
    });
    if (_services) _services->sounds.Effect(SOUND_COMMON::Click_1);
}

void PopupTutorial::OnClickRight() {
    // This also covers a tip without pages, where _viewIndex is 1 and _totalCount 0. On the last
    // page no load starts and no click sounds.
    if (_viewIndex >= _totalCount) return;
    StartPage(_viewIndex + 1, [this] {
        ShowPage(true);
        _viewIndex = std::min(_totalCount, _viewIndex + 1);
        if (TutorialNavi* n = navi.Get()) n->ActiveIndex(_viewIndex - 1);
    });
    if (_services) _services->sounds.Effect(SOUND_COMMON::Click_1);
}

}  // namespace tavor
