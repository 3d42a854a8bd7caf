/*
 * Walks a flowchart by node indexes when the component starts: the entry node gives the branch,
 * the branch gives its cases, and the chosen case gives a text index. Only then is the message
 * file loaded and the text drawn into the component cached by Awake. Each step needs the one
 * before it, so the first that fails logs a warning and ends the walk.
 */
#include "assets/text/display/QirFlowText.h"

#include <cstdint>
#include <string>

#include "assets/text/MsgInfo.h"
#include "assets/text/qir/BinLibqirFile.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace tavor {

namespace {

void WarnFlowText(const std::string& text) { engine::Debug::LogWarning("QirFlowText: " + text); }

// The result is a position in the branch's case list, not a node index, so the order of the cases
// in the flowchart has to match these numbers.
std::size_t CaseForPlatform(engine::RuntimePlatform platform) {
    switch (platform) {
        case engine::RuntimePlatform::MacOS: return 2;
        case engine::RuntimePlatform::Windows: return 1;
        case engine::RuntimePlatform::IOS: return 3;
        case engine::RuntimePlatform::Android: return 4;
        default: return 0;
    }
}

}  // namespace

void QirFlowText::Awake() { _text = GetComponent<engine::Text>(); }

void QirFlowText::OnCopied(const engine::CopyMap& map) { _text = Remap(map, _text); }

void QirFlowText::Start() {
    qir::BinFlwFile flow;
    if (const auto loaded = flow.Load("", kFlowName); !loaded) {
        WarnFlowText(std::string("cannot load ") + kFlowName + ": " + loaded.Error().Describe());
        return;
    }
    engine::Debug::Log("Node Num : " + std::to_string(flow.GetNodeNum()));
    const auto entry = flow.GetNodeData(flow.GetEntryNodeIndex(kEntryLabel));
    // The entry index is not checked on its own; a lookup that yields no node ends the walk here.
    if (!entry) return WarnFlowText(std::string("no entry ") + kEntryLabel);
    const std::int32_t branchIndex = entry->Rawdata0;
    const auto branch = flow.GetNodeData(branchIndex);
    if (!branch) return WarnFlowText("the entry leads to no node");
    const char* type = qir::FlowNodeTypeName(branch->NodeType);
    engine::Debug::Log(std::string("Node Type : ") + (type ? type : "Unknown"));
    engine::Debug::Log("QuetyID : " + std::to_string(branch->Rawdata1));
    if (branch->ParamType == qir::LQIRFlowParamType::Text) {
        engine::Debug::Log("Param : " + flow.GetFlowParamText(branch->ParamValue).value_or(std::string()));
    }
    const auto cases = flow.GetCaseIndexesFromBranchNode(branchIndex);
    const std::size_t pick = CaseForPlatform(engine::Engine::Instance().application().platform());
    // On iOS the pick is 3, so the branch needs at least four cases; with three, the warning is
    // logged.
    if (pick >= cases.size()) return WarnFlowText("the branch has no case " + std::to_string(pick));
    const auto caseNode = flow.GetNodeData(cases[pick]);
    if (!caseNode) return WarnFlowText("case " + std::to_string(pick) + " names no node");

    // Both files are locals of Start and are released when it returns.
    qir::BinMsgFile texts;
    if (const auto loaded = texts.Load("", kTextName); !loaded) {
        WarnFlowText(std::string("cannot load ") + kTextName + ": " + loaded.Error().Describe());
        return;
    }
    const std::int32_t index = caseNode->Rawdata2;
    if (index >= texts.GetTextNum()) {
        return WarnFlowText(std::string(kTextName) + " has no text " + std::to_string(index));
    }
    if (_text) _text->text = MsgInfo(texts, index).GetRichText(_text->fontSize);
}

}  // namespace tavor
