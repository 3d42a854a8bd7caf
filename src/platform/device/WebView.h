#pragma once
// An embeddable web view over part of the screen: started once with its
// options, then margins, visibility, loading an address, history back and
// forward, and the page's error callbacks. `RecordingWebView` keeps what it
// was told and a history of loaded addresses (a machine without a web view,
// and tests); `MakeWebView` makes the process-wide kind.
//
// Threading: main thread only; the error callbacks run on the main thread.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tavor::platform {

struct WebViewOptions {
    std::function<void(const std::string& error)> onError;
    std::function<void(const std::string& error)> onHttpError;
    bool transparent = false;
    std::string userAgent;         // empty: the default
    bool enableWKWebView = false;  // the newer system web engine
};

class IWebView {
public:
    virtual ~IWebView() = default;
    virtual void Init(WebViewOptions options) = 0;
    virtual void SetMargins(int left, int top, int right, int bottom) = 0;
    virtual void SetVisibility(bool visible) = 0;
    virtual void LoadURL(const std::string& url) = 0;
    virtual bool CanGoBack() const = 0;
    virtual void GoBack() = 0;
    virtual void GoForward() = 0;
};

class RecordingWebView final : public IWebView {
public:
    void Init(WebViewOptions given) override {
        options = std::move(given);
        started = true;
    }
    void SetMargins(int l, int t, int r, int b) override { margins = {l, t, r, b}; }
    void SetVisibility(bool v) override { visible = v; }
    void LoadURL(const std::string& url) override {
        history.resize(static_cast<std::size_t>(position + 1));
        history.push_back(url);
        ++position;
        loaded.push_back(url);
    }
    bool CanGoBack() const override { return position > 0; }
    void GoBack() override {
        if (position > 0) --position;
    }
    void GoForward() override {
        if (position + 1 < static_cast<int>(history.size())) ++position;
    }
    std::string Current() const { return position >= 0 ? history[static_cast<std::size_t>(position)] : std::string(); }

    WebViewOptions options;
    bool started = false;
    bool visible = false;
    std::vector<int> margins;
    std::vector<std::string> loaded;
    std::vector<std::string> history;
    int position = -1;
};

// A recording web view unless a host or test installs another maker.
std::shared_ptr<IWebView> MakeWebView();
void SetWebViewMaker(std::function<std::shared_ptr<IWebView>()> maker);

}  // namespace tavor::platform
