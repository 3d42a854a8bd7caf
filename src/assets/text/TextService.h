#pragma once
// What the text pack, the fonts and the text components need of the text
// service (the process-wide lookup of texts by message file and label): the
// language in use and its changes, rich texts, the revision of the text set
// in use, and reloading after a new set was installed.
//
// One service is installed process-wide (SetTextService); until then
// `TextService()` is empty and its users behave as with no language chosen
// (fonts and components leave their texts alone, no text pack is offered).
//
// Threading: main thread only. Language-change listeners run inside the
// service's language change, in registration order; a listener may add or
// remove listeners. The handle from AddLanguageChangeListener unregisters
// when disposed or destroyed, and outliving the service is harmless.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "assets/text/LanguageType.h"
#include "engine/tasks/Lifetime.h"

namespace tavor {

class ITextService {
public:
    virtual ~ITextService() = default;

    // The language in use; `Max` while none is chosen.
    virtual MS_LANG_TYPE language() = 0;
    // The message `label` of message file `fileName` in the language in use,
    // as rich text with sizes absolute for `fontSize`. A missing message
    // gives what the service shows for it (the label), never an error.
    virtual std::string GetRichText(std::string_view fileName, std::string_view label, int fontSize) = 0;
    virtual engine::Subscription AddLanguageChangeListener(std::function<void()> listener) = 0;

    // The revision of the text set in use.
    virtual std::int32_t RevisionNumber() = 0;
    // Forgets every loaded message file and chooses again between the
    // built-in and the downloaded text set.
    virtual void Initialize() = 0;
};

std::shared_ptr<ITextService> TextService();
// nullptr removes the service.
void SetTextService(std::shared_ptr<ITextService> service);

}  // namespace tavor
