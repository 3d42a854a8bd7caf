#include "realtime/LogRedactor.h"

#include <gtest/gtest.h>

#include "base.pb.h"
#include "realtime/wire/Lz4Block.h"
#include "realtime/wire/Packet.h"

namespace Skarn {
namespace {

namespace proto = com::velgrin::skarn::common::protocol;

proto::AuthenticationReq Credentials() {
    proto::AuthenticationReq req;
    req.set_account_id("acct-1234");
    req.set_password("hunter2-secret-pw");
    req.set_device_id("device-9");
    auto* p = req.add_payload();
    p->set_desc_id(1);
    p->set_msg_index(4);
    p->set_data("session-token-XYZ");
    return req;
}

TEST(LogRedactorTest, CredentialsAndEmbeddedBodiesNeverAppear) {
    const std::string text = LogRedactor::ToLogText(Credentials());
    EXPECT_EQ(text.find("hunter2"), std::string::npos) << text;
    EXPECT_EQ(text.find("session-token"), std::string::npos) << text;
    EXPECT_NE(text.find("AuthenticationReq"), std::string::npos) << text;
    EXPECT_NE(text.find("acct-1234"), std::string::npos) << text;
    EXPECT_NE(text.find("<17 bytes>"), std::string::npos) << text;

    proto::ReconnectReq reconnect;
    reconnect.set_account_id("acct-1234");
    reconnect.set_password("hunter2-secret-pw");
    EXPECT_EQ(LogRedactor::ToLogText(reconnect).find("hunter2"), std::string::npos);
    EXPECT_TRUE(LogRedactor::IsCredentialMessage(proto::ReconnectReq::descriptor()));
    EXPECT_FALSE(LogRedactor::IsCredentialMessage(proto::LoginReq::descriptor()));
}

TEST(LogRedactorTest, PacketsAreDecodedThroughTheRegistryAndMasked) {
    const std::string plain = Credentials().SerializeAsString();
    Packet packet(-2, 7, plain);
    EXPECT_EQ(LogRedactor::ToLogText(packet).find("hunter2"), std::string::npos);
    EXPECT_NE(LogRedactor::ToLogText(packet).find("AuthenticationReq"), std::string::npos);

    Packet packed(-2, 7, Lz4Block::Compress(plain));
    packed.setUncompressSize(static_cast<std::int32_t>(plain.size()));
    const std::string packedText = LogRedactor::ToLogText(packed);
    EXPECT_NE(packedText.find("acct-1234"), std::string::npos) << packedText;
    EXPECT_EQ(packedText.find("hunter2"), std::string::npos) << packedText;

    // A field the schema does not know is dropped by the decoder, so its
    // bytes (a newer server's token, say) never reach the text.
    Packet unknown(-2, 7, plain + std::string("\xA2\x06\x0Bsecret-blob", 14));
    const std::string unknownText = LogRedactor::ToLogText(unknown);
    EXPECT_NE(unknownText.find("acct-1234"), std::string::npos) << unknownText;
    EXPECT_EQ(unknownText.find("secret-blob"), std::string::npos) << unknownText;

    // Unknown ids or undecodable bodies show only their size, never their bytes.
    EXPECT_EQ(LogRedactor::ToLogText(Packet(99, 0, plain)), "(99, 0) <" + std::to_string(plain.size()) + " bytes>");
    const std::string broken = LogRedactor::ToLogText(Packet(-2, 7, plain.substr(0, plain.size() - 3)));
    EXPECT_EQ(broken.find("hunter2"), std::string::npos) << broken;
    EXPECT_NE(broken.find("undecodable"), std::string::npos) << broken;
}

TEST(LogRedactorTest, SensitiveNamesAnyCase) {
    for (const char* name : {"password", "AccessToken", "session_token", "client_secret", "passwd"}) {
        EXPECT_TRUE(LogRedactor::IsSensitiveFieldName(name)) << name;
    }
    for (const char* name : {"account_id", "device_id", "message", "sub_id"}) {
        EXPECT_FALSE(LogRedactor::IsSensitiveFieldName(name)) << name;
    }
}

}  // namespace
}  // namespace Skarn
