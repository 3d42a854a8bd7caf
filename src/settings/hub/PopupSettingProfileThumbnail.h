#pragma once
// The profile-icon page: every icon the player may choose in rows of three
// (180 high), the platform account's avatar first (empty when there is
// none), then the owned doctors in code order and, once tutorial 10071 is
// cleared, the owned assistants. A tap sends `ChangeThumbnailReq` unless it
// is the current icon, out of range or while one is pending; the player's
// icon changes only on the server's success. `PopupSettingChangeAvvo` shows
// the avatar and opens the platform's editor.
//
// Threading: main thread only; answers from the request API's pump are
// dropped once the page is gone.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Error.h"
#include "assets/images/RemoteRawImage.h"
#include "engine/Object.h"
#include "engine/tasks/Lifetime.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/MonoBehaviourUI.h"
#include "foundation/RequiredHooks.h"
#include "sdk/halvern/HalvernButton.h"
#include "settings/hub/HubClicks.h"
#include "ui/popup/PopupBase.h"
#include "ui/widgets/RecyclingList.h"
#include "ui/widgets/icons/ProfileIcon.h"

namespace tavor {

class SettingProfileIcon : public MonoBehaviourUI {
public:
    static constexpr int AVVO_INDEX = 0;

    engine::Ref<ProfileIcon> profileIcon;
    engine::Ref<engine::GameObject> objEmptyAvvo;
    engine::Ref<engine::Image> imgSelectedOutline;

    void SetData(int index, bool selected, const std::string& thumbnail, std::function<void(int index)> handler);
    void SetSelect(bool selected);
    void OnClickIcon();
    int CachedIndex() const { return cachedIndex; }

protected:
    void OnCopied(const engine::CopyMap& map) override;

private:
    std::function<void(int)> onSelectedProfileIcon;
    int cachedIndex = -1;
    HubClicks _clicks;
};

class SettingProfileIconSlotViewRow : public MonoBehaviourUI {
public:
    std::vector<engine::Ref<SettingProfileIcon>> profileIcons;  // exactly 3

    void SetData(int startIndex, int selectedIndex, const std::vector<std::string>& thumbnails,
                 std::function<void(int index)> handler);

protected:
    void OnCopied(const engine::CopyMap& map) override;
};

class PopupSettingProfileThumbnail : public PopupBase, public IRecyclingListSource, public HookOwner {
public:
    static constexpr int Column = 3;
    static constexpr float kRowHeight = 180.0f;
    static constexpr std::int32_t kAssistantTutorial = 10071;  // AutoCharacterList2
    static constexpr double kToastSeconds = 2.0;

    engine::Ref<engine::GameObject> rowTemplate;  // holds a SettingProfileIconSlotViewRow
    engine::Ref<RecyclingList> scroller;
    engine::Ref<HalvernButton> btnHalvern;
    engine::Ref<engine::Button> btnTip;
    engine::Ref<engine::GameObject> objPopupToast;
    engine::Ref<engine::Text> txtToastMessage;
    engine::Ref<engine::Button> btnInfo;

    std::string HookOwnerName() const override { return "PopupSettingProfileThumbnail"; }
    void DeclareRequired(RequiredHooks& hooks) const override;

    void OnShow(const PopupParam& param) override;
    void ResetUI();
    void LoadThumbnailList();
    void FindSelectedIndex();
    void OnClickInfo();
    void OnClickChangeAvvo();
    void ShowPopupChangeAvvo();
    void OnSelectedProfileIcon(int index);
    void RequestChangeThumbnail();
    void RequstUpdateThumbnailAvvo();
    void ShowPopupToast(const std::string& message);
    void HidePopupToast();

    int LastSelectedIndex() const { return lastSelectedIndex; }
    const std::vector<std::string>& ThumbnailList() const { return thumbnailList; }
    bool IsPendingChange() const { return bPendingChangeThumbnail; }

    int GetNumberOfCells(RecyclingList& list) override;
    float GetCellViewSize(RecyclingList& list, int dataIndex) override;
    engine::GameObject* GetCellView(RecyclingList& list, int dataIndex, int cellIndex) override;

protected:
    void OnAwake() override;
    void OnCopied(const engine::CopyMap& map) override;
    void OnDestroy() override;

private:
    void Reload(bool keepPosition);
    void Changed(const std::string& thumbnail);
    engine::Task CoHideToast();

    int lastSelectedIndex = -1;
    std::vector<std::string> thumbnailList;
    bool bPendingChangeThumbnail = false;
    HubClicks _clicks;
    engine::TaskHandle _toast;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// The avatar page: the linked account's avatar picture (100 x 100, the
// placeholder while none shows) and the way to the platform's avatar
// editor. Each return of the app from the background while the page is
// shown (the player back from the editor) signs the platform back end in
// again under the indicator and the blocker, then shows the picture anew.
// A refused sign-in (9000) asks the player to authorize the platform
// account; any other failure, or a failed authorization, offers a retry
// box that tries the whole reload again on OK.
class PopupSettingChangeAvvo : public PopupBase, public HookOwner {
public:
    struct Args {};

    engine::Ref<RemoteRawImage> remoteAvvo;
    engine::Ref<engine::Image> imgAvvo;
    engine::Ref<engine::Button> btnChange;
    engine::Ref<engine::Button> btnAvvo;

    std::string HookOwnerName() const override { return "PopupSettingChangeAvvo"; }
    void DeclareRequired(RequiredHooks& hooks) const override;

    void OnShow(const PopupParam& param) override;
    void SetData();
    void RequestChangeThumbnail();
    void ReloadAVVOThumbnail();
    void RetryAuthenticateBaaS(std::function<void(ErrorCode code)> callback);
    void RetryAuthorizeByHalvernAccount(std::function<void(ErrorCode code)> callback);
    void PopupAuthorizeByHalvernAccount(std::function<void()> callback);
    void PopupRetryAuthenticate(ErrorCode code, std::function<void()> callback);
    void ShowErrorMessagePopup(ErrorCode code, std::function<void()> callback);

protected:
    void OnAwake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    // A guard for answers that may come after the page is gone.
    std::function<void()> Guarded(void (PopupSettingChangeAvvo::*step)());
    void OnReauthenticated(ErrorCode code);

    // The watch of the app's return from the background; a copy has none.
    struct ResumeWatch {
        ResumeWatch() = default;
        ResumeWatch(const ResumeWatch&) {}
        ResumeWatch& operator=(const ResumeWatch&) {
            subscription = {};
            return *this;
        }
        engine::Subscription subscription;
    };

    HubClicks _clicks;
    ResumeWatch _resume;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

class PopupSettingChangeAvvoDetailInfo : public PopupBase {};

}  // namespace tavor
