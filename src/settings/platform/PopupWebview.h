#pragma once
// The in-app web view: a full-screen overlay with margins that keeps the
// game running underneath. The system manager owns the one instance: `Init`
// once (margins from the 720 x 1280 reference layout to device pixels, 30
// more on top for a display cut-out), `Load` shows a fresh platform web view
// (a child object) with an address, `OnClose` hides it and destroys that
// view; the back key goes back in its history and closes at its start.
// Page errors are ignored.
//
// `Load` escapes only the characters outside the URI character set ("%"
// stays), so query values that are already percent-encoded are not escaped
// twice.
//
// Threading: main thread only.
#include <memory>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "platform/device/WebView.h"

namespace tavor {

// The child object's component that holds the platform web view.
class WebViewObject final : public engine::Component {
public:
    std::shared_ptr<platform::IWebView> view;
};

class PopupWebview final : public engine::Component {
public:
    static constexpr float ReferenceWidth = 720.0f;
    static constexpr float ReferenceHeight = 1280.0f;
    static constexpr int CutoutTopMargin = 30;

    int marginLeft = 0, marginRight = 0, marginTop = 0, marginBottom = 0;
    int _marginLeft = 0, _marginRight = 0, _marginTop = 0, _marginBottom = 0;
    engine::Ref<engine::GameObject> webViewObject;

    void Init();
    void Load(const std::string& url);
    void OnClose();
    bool CanGoBack() const;
    void OnGoBack();
    void OnGoForward();
    static void OnError(const std::string&) {}
    static void OnHttpError(const std::string&) {}

    // The platform web view now shown, or null.
    platform::IWebView* View() const;
    static std::string EscapeUriString(std::string_view url);
};

}  // namespace tavor
