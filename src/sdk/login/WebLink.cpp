#include "sdk/login/WebLink.h"

#include "app/player/GlobalMyInfo.h"
#include "app/root/Global.h"
#include "engine/Debug.h"
#include "foundation/prefs/AdvancedPlayerPrefs.h"

namespace tavor {

EulaRegionType WebLink::EulaRegion = EulaRegionType::General;
std::string WebLink::EulaType;

void WebLink::SetSupportUrls(const SupportUrls& urls) {
    _urls = urls;
    AdvancedPlayerPrefs::SetString(SavedCustomerSupportUrlKey, urls.customerSupportUrl);
}

std::string WebLink::GetTermsOfServicePage() { return _urls.halvernSupportUrl + "/" + EulaType + "/terms_of_service"; }

std::string WebLink::GetPrivatePolicyPage() { return _urls.halvernSupportUrl + "/" + EulaType + "/privacy_policy"; }

void WebLink::OpenCustomerSupportPage(std::int64_t userNo, const std::string& nickname) {
    const std::string url = !_urls.customerSupportUrl.empty()
                                ? _urls.customerSupportUrl
                                : AdvancedPlayerPrefs::GetString(SavedCustomerSupportUrlKey, "");
    if (_opener) {
        _opener(url, userNo, nickname);
    } else {
        engine::Debug::Log("web: customer support " + (url.empty() ? std::string("(no address)") : url));
    }
}

void WebLink::OpenPage(const std::string& url) {
    if (_opener) {
        _opener(url, 0, "");
    } else {
        engine::Debug::Log("web: page " + (url.empty() ? std::string("(no address)") : url));
    }
}

bool WebLink::IsVisibleSpecifiedCommercialTransactionsLaw(const std::string& currencyCode, bool android) {
    if (currencyCode == "JPY" || currencyCode == "TWD" || currencyCode == "KRW") return true;
    return android && currencyCode == "HKD";
}

void WebLink::OpenCustomerSupportPageForPlayer() {
    std::int64_t userNo = 0;
    std::string nickname;
    if (Global* root = Global::GetInstance()) {
        if (auto* me = dynamic_cast<GlobalMyInfo*>(root->MyInfo())) {
            userNo = me->UserNo();
            nickname = me->nickname.Value();
        }
    }
    OpenCustomerSupportPage(userNo, nickname);
}

void WebLink::ResetForTests() {
    EulaRegion = EulaRegionType::General;
    EulaType.clear();
    _urls = {};
    _opener = nullptr;
}

}  // namespace tavor
