#pragma once
// The way into the shop from another screen: as a tap on the navigation
// bar's shop button (the bar's click, its popup action, the shop on that
// page, the badges after a close with a result), or the shop popup itself
// on a page (any open shop closed first) with its close result.
//
// `NoShopDoor()` opens nothing: no bar, and a close callback gets NONE at
// once. `RecordingShopDoor` keeps each opening and lets a test answer it.
//
// Main thread only. A close callback runs when its shop closes, at most
// once; only `NoShopDoor()` calls back inside the call.
#include <functional>
#include <string>
#include <vector>

#include "ui/navigation/PropertyInfoBar.h"
#include "ui/popup/PopupTypes.h"

namespace tavor {

class ShopDoor {
public:
    using Closed = std::function<void(POPUP_RESULT_ID result)>;

    virtual ~ShopDoor() = default;

    // False, and nothing opens, while there is no navigation bar.
    virtual bool OpenFromBar(ShopType page) = 0;
    virtual void Open(ShopType page, Closed onClosed) = 0;
};

// No shop to open.
ShopDoor& NoShopDoor();

class RecordingShopDoor final : public ShopDoor {
public:
    struct Opening {
        ShopType page = ShopType::None;
        bool fromBar = false;
        Closed onClosed;
    };

    bool OpenFromBar(ShopType page) override {
        if (!barShown) return false;
        opened.push_back(Opening{page, true, {}});
        return true;
    }
    void Open(ShopType page, Closed onClosed) override { opened.push_back(Opening{page, false, std::move(onClosed)}); }

    // The pages opened, in order ("bar 1", "popup 2").
    std::vector<std::string> Pages() const {
        std::vector<std::string> pages;
        for (const Opening& o : opened) {
            pages.push_back((o.fromBar ? "bar " : "popup ") + std::to_string(static_cast<int>(o.page)));
        }
        return pages;
    }

    // Whether the navigation bar is there.
    bool barShown = true;
    std::vector<Opening> opened;
};

}  // namespace tavor
