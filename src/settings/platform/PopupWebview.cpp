/*
 * Runs a web page in a child object that each `Load` makes anew and `OnClose` throws away. `Init`
 * works out the pixel margins that every later `Load` hands to its view, so it has to run first.
 * The other methods reach the view through `View`, where null means that no page is open.
 */
#include "settings/platform/PopupWebview.h"

#include <cctype>

#include "assets/sound/SoundManager.h"
#include "engine/Engine.h"
#include "settings/platform/NativeFunctionManager.h"

namespace tavor {

// Width and height scale separately and the casts drop the fraction: on a 1080 x 2400 screen with
// a cut-out, a `marginTop` of 100 becomes 130 * 1.875 = 243.75, so 243.
void PopupWebview::Init() {
    if (NativeFunctionManager::HasCutout()) marginTop += CutoutTopMargin;
    const auto& screen = engine::Engine::Instance().screen();
    const double w = screen.width() / static_cast<double>(ReferenceWidth);
    const double h = screen.height() / static_cast<double>(ReferenceHeight);
    _marginLeft = static_cast<int>(w * marginLeft);
    _marginRight = static_cast<int>(w * marginRight);
    _marginTop = static_cast<int>(h * marginTop);
    _marginBottom = static_cast<int>(h * marginBottom);
}

std::string PopupWebview::EscapeUriString(std::string_view url) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    static constexpr std::string_view kKept = "-._~:/?#[]@!$&'()*+,;=%";
    std::string out;
    for (const char ch : url) {
        // Each byte of a multi-byte UTF-8 character gets its own escape; a space (0x20) gives
        // "%20". The unsigned cast is needed because `std::isalnum` is undefined for negative
        // values and the table index must stay within 0 to 15.
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || kKept.find(ch) != std::string_view::npos) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    return out;
}

void PopupWebview::Load(const std::string& url) {
    // The earlier page's child goes first, since `webViewObject` is overwritten below and would no
    // longer lead to it.
    if (webViewObject) engine::Destroy(webViewObject.Get());
    engine::GameObject* child = engine::GameObject::Create("WebViewObject", &transform());
    auto* holder = child->AddComponent<WebViewObject>();
    holder->view = platform::MakeWebView();
    webViewObject = child;
    platform::WebViewOptions options;
    options.onError = &PopupWebview::OnError;
    options.onHttpError = &PopupWebview::OnHttpError;
    options.transparent = false;
    options.enableWKWebView = true;
    holder->view->Init(std::move(options));
    holder->view->SetMargins(_marginLeft, _marginTop, _marginRight, _marginBottom);
    holder->view->SetVisibility(true);
    holder->view->LoadURL(EscapeUriString(url));
    gameObject().SetActive(true);
}

void PopupWebview::OnClose() {
    if (SoundManager* sound = SoundManager::Inst()) {
        sound->PlaySound(SOUND_COMMON::Click_1, SOUND_DATA_TYPE::Effect, SOUND_PLAY_TYPE::Once);
    }
    gameObject().SetActive(false);
    if (webViewObject) {
        // Hidden while `View` can still find it. Clearing the reference afterwards makes `View`
        // return null, so the history methods then do nothing.
        if (platform::IWebView* view = View()) view->SetVisibility(false);
        engine::Destroy(webViewObject.Get());
        webViewObject = {};
    }
}

platform::IWebView* PopupWebview::View() const {
    if (!webViewObject) return nullptr;
    auto* holder = webViewObject->GetComponent<WebViewObject>();
    return holder != nullptr ? holder->view.get() : nullptr;
}

bool PopupWebview::CanGoBack() const {
    const platform::IWebView* view = View();
    return view != nullptr && view->CanGoBack();
}

void PopupWebview::OnGoBack() {
    platform::IWebView* view = View();
    if (view == nullptr) return;
    if (view->CanGoBack()) {
        view->GoBack();
    } else {
        OnClose();
    }
}

void PopupWebview::OnGoForward() {
    if (platform::IWebView* view = View()) view->GoForward();
}

}  // namespace tavor
