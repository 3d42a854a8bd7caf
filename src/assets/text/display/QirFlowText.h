#pragma once
// Sample: follows the flowchart "SampleFlow" from its entry "Entry" to the
// branch after it, picks the branch's case for the running platform (macOS
// 2, Windows 1, iOS 3, Android 4, any other 0) and shows the text of the
// message file "SampleText" that the case node names (its third raw word),
// tags processed, as rich text at the text's font size. Both files are
// built-in resources read through the message files' resource loader with
// no folder. Logs the node count, the branch's type and query and its Text
// parameter. Runs once, when started.
//
// Threading: main thread only. A file that does not load, or a flow that
// does not lead to a text, is logged and leaves the text as it was.
#include "engine/Component.h"
#include "engine/ui/Text.h"

namespace tavor {

class QirFlowText : public engine::Component {
public:
    static constexpr const char* kFlowName = "SampleFlow";
    static constexpr const char* kTextName = "SampleText";
    static constexpr const char* kEntryLabel = "Entry";

protected:
    void Awake() override;
    void Start() override;
    void OnCopied(const engine::CopyMap& map) override;

private:
    engine::Ref<engine::Text> _text;
};

}  // namespace tavor
