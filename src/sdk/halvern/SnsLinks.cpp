/*
 * Keeps the installed link implementation in one function-local static that the getter and the
 * setter share.
 */
#include "sdk/halvern/SnsLinks.h"

namespace tavor {
namespace {

std::shared_ptr<ISnsLinks>& Current() {
    static std::shared_ptr<ISnsLinks> links;
    return links;
}

}  // namespace

std::shared_ptr<ISnsLinks> SnsLinks() { return Current(); }
void SetSnsLinks(std::shared_ptr<ISnsLinks> links) { Current() = std::move(links); }

}  // namespace tavor
