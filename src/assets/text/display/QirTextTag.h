#pragma once
// Sample: shows text `Index` of the message file `FileName` (a built-in
// resource, through the message files' resource loader with no folder) in
// its object's text, tags processed, as rich text at the text's font size,
// and logs the text's label, size and, when the file has a style block, the
// block and the text's style. Runs once, when started; the file is released
// at once.
//
// Threading: main thread only. A file that does not load is logged and
// leaves the text as it was.
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/ui/Text.h"

namespace tavor {

class QirTextTag : public engine::Component {
public:
    std::string FileName;
    std::int32_t Index = 0;

protected:
    void Awake() override;
    void Start() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    engine::Ref<engine::Text> _text;
};

}  // namespace tavor
