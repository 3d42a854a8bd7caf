#include "assets/text/TextService.h"

#include <utility>

namespace tavor {

namespace {
std::shared_ptr<ITextService>& Installed() {
    static std::shared_ptr<ITextService> service;
    return service;
}
}  // namespace

std::shared_ptr<ITextService> TextService() { return Installed(); }

void SetTextService(std::shared_ptr<ITextService> service) { Installed() = std::move(service); }

}  // namespace tavor
