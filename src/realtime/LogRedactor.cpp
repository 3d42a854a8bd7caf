/*
 * Turns messages and packets into log text by masking a scratch copy and printing that copy. A
 * packet is first resolved to a generated type through the registry, decompressed if flagged, and
 * parsed; from there it takes the same path as a plain message. Each step that can fail returns
 * early with a byte count in place of the content.
 */
#include "realtime/LogRedactor.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <string_view>

#include "base.pb.h"
#include "realtime/wire/Lz4Block.h"
#include "realtime/wire/Packet.h"
#include "realtime/wire/PacketHelper.h"
#include "realtime/wire/RealtimeProtocols.h"

namespace Skarn {

namespace {

namespace pb = google::protobuf;
namespace proto = com::velgrin::skarn::common::protocol;

std::string SizeText(std::size_t n) { return "<" + std::to_string(n) + " bytes>"; }

// Masks in place, so callers pass a copy. `ListFields` yields only populated fields; unset ones
// are neither visited nor filled with a mask.
void Redact(pb::Message& message) {
    const pb::Reflection* r = message.GetReflection();
    std::vector<const pb::FieldDescriptor*> fields;
    r->ListFields(message, &fields);
    for (const auto* f : fields) {
        if (f->cpp_type() == pb::FieldDescriptor::CPPTYPE_MESSAGE) {
            if (f->is_repeated()) {
                // Nested messages are entered whatever their field name; masking is decided on the
                // string and bytes fields inside.
                for (int i = 0; i < r->FieldSize(message, f); ++i) Redact(*r->MutableRepeatedMessage(&message, f, i));
            } else {
                Redact(*r->MutableMessage(&message, f));
            }
            continue;
        }
        if (f->cpp_type() != pb::FieldDescriptor::CPPTYPE_STRING) continue;
        const bool isBytes = f->type() == pb::FieldDescriptor::TYPE_BYTES;
        const bool sensitive = LogRedactor::IsSensitiveFieldName(f->name());
        if (!isBytes && !sensitive) continue;
        // The name test wins over the type: a bytes field named `token` becomes the redaction mark
        // and hides even its length, while 12 bytes in a field named `data` become "<12 bytes>".
        auto mask = [&](const std::string& value) { return sensitive ? std::string(LogRedactor::kRedacted) : SizeText(value.size()); };
        if (f->is_repeated()) {
            for (int i = 0; i < r->FieldSize(message, f); ++i) {
                r->SetRepeatedString(&message, f, i, mask(r->GetRepeatedString(message, f, i)));
            }
        } else {
            r->SetString(&message, f, mask(r->GetString(message, f)));
        }
    }
}

}  // namespace

bool LogRedactor::IsCredentialMessage(const pb::Descriptor* descriptor) {
    // Compares descriptor identity, not names: a same-named type built in another descriptor pool
    // does not match.
    return descriptor == proto::AuthenticationReq::descriptor() || descriptor == proto::ReconnectReq::descriptor();
}

// Matches substrings after lowering the case, so `accessToken` becomes "accesstoken" and is masked
// because it contains "token".
bool LogRedactor::IsSensitiveFieldName(const std::string& fieldName) {
    std::string lower(fieldName);
    // The `unsigned char` parameter matters: `std::tolower` is undefined for negative values other
    // than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    static constexpr std::array<std::string_view, 4> kWords{"password", "passwd", "token", "secret"};
    return std::any_of(kWords.begin(), kWords.end(),
                       [&](std::string_view w) { return lower.find(w) != std::string::npos; });
}

std::string LogRedactor::ToLogText(const pb::Message& message) {
    std::unique_ptr<pb::Message> copy(message.New());
    copy->CopyFrom(message);
    Redact(*copy);
    std::string text = copy->ShortDebugString();
    return message.GetDescriptor()->name() + (text.empty() ? std::string(" {}") : " { " + text + " }");
}

std::string LogRedactor::ToLogText(const Packet& packet) {
    const std::string ids = "(" + std::to_string(packet.GetDescId()) + ", " + std::to_string(packet.GetMsgIndex()) + ")";
    const pb::Descriptor* descriptor = RealtimeProtocols::MessageDescriptor(packet.GetDescId(), packet.GetMsgIndex());
    const pb::Message* prototype =
        descriptor ? pb::MessageFactory::generated_factory()->GetPrototype(descriptor) : nullptr;
    if (prototype == nullptr) return ids + " " + SizeText(packet.GetBytes().size());

    std::string plain;
    // Points at the packet's own bytes or at `plain`, which avoids copying an uncompressed body;
    // `plain` must stay in scope as long as `body` is used.
    const std::string* body = &packet.GetBytes();
    if (packet.isCompress()) {
        auto decoded = Lz4Block::Decompress(packet.GetBytes(), packet.getUnCompressSize());
        // The size here is the compressed one, as `body` has not moved yet; the parse failure
        // below reports the decompressed size.
        if (!decoded) return descriptor->name() + " " + SizeText(body->size()) + " undecodable";
        plain = std::move(*decoded);
        body = &plain;
    }
    std::unique_ptr<pb::Message> message(prototype->New());
    if (!PacketHelper::Parse(*body, *message)) {
        return descriptor->name() + " " + SizeText(body->size()) + " undecodable";
    }
    return ToLogText(*message);
}

}  // namespace Skarn
