#include "assets/text/TextService.h"

#include <utility>

namespace tavor {

namespace {
std::shared_ptr<ITextService>& InstalledTextService() {
    static std::shared_ptr<ITextService> service;
    return service;
}
}  // namespace

std::shared_ptr<ITextService> TextService() { return InstalledTextService(); }

void SetTextService(std::shared_ptr<ITextService> service) { InstalledTextService() = std::move(service); }

}  // namespace tavor
