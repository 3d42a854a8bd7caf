/*
 * Loads a message file when started, shows one of its texts and logs what the file holds about it.
 * The file is a local of Start, so everything is read before Start returns.
 */
#include "assets/text/display/QirTextTag.h"

#include "assets/text/MsgInfo.h"
#include "assets/text/qir/BinLibqirFile.h"
#include "assets/text/qir/QirMessage.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"

namespace tavor {

void QirTextTag::Awake() { _text = GetComponent<engine::Text>(); }

void QirTextTag::OnCopied(const engine::CopyMap& map) { _text = Remap(map, _text); }

void QirTextTag::Start() {
    qir::BinMsgFile file;
    if (const auto loaded = file.Load("", FileName); !loaded) {
        engine::Debug::LogWarning("QirTextTag: cannot load " + FileName + ": " + loaded.Error().Describe());
        return;
    }
    // With five texts, indexes 0 to 4 are drawn. Any other index keeps the old text, and the
    // logging below still runs.
    if (Index >= 0 && Index < file.GetTextNum() && _text) {
        _text->text = MsgInfo(file, Index).GetRichText(_text->fontSize);
    }
    engine::Debug::Log("Label : " + file.GetLabel(Index).value_or(std::string()));
    engine::Debug::Log("TextSize : " + std::to_string(file.GetTextSize(Index)));
    if (const auto block = file.GetBlockInfo(qir::kMessageStyleSection)) {
        engine::Debug::Log("StyleBlock : " + block->BlockName + " (" + std::to_string(block->DataSize) + " bytes)");
        engine::Debug::Log("Style : " + std::to_string(file.GetStyle(Index)));
    }
}

}  // namespace tavor
