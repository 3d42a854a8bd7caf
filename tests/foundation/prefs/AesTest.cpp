#include "foundation/prefs/Aes.h"

#include <gtest/gtest.h>

#include <string>

namespace tavor::Security {

namespace {

std::vector<std::uint8_t> Hex(std::string_view hex) {
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return out;
}

std::vector<std::uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

const std::string kPlain = "Tavor master data test!";

}  // namespace

// Cipher texts made with the OpenSSL command-line tool, the key and IV being the
// key text's first 16 bytes zero-padded (K below):
//   printf 'Tavor master data test!' | openssl enc -aes-128-cbc -K $K -iv $K -nosalt | xxd -p
TEST(AesTest, DecryptsVectorsMadeByTheOpensslTool) {
    struct Case {
        const char* key;
        const char* cipherHex;
    };
    const Case cases[] = {
        // "abc": K=61626300000000000000000000000000 (shorter: zero-padded)
        {"abc", "25a8f04db56dadab0919fc4e4b948a4c3aefc055fd8d7a19673ad32ad878a4c1"},
        // "0123456789abcdef": K=30313233343536373839616263646566 (exactly 16)
        {"0123456789abcdef", "7737d56fdb314d36e533c5e8246362ad358d2dfc0221e017fdb32a09d736b5bc"},
        // 20 characters: cut to the same 16 bytes, so the same cipher text
        {"0123456789abcdefXYZW", "7737d56fdb314d36e533c5e8246362ad358d2dfc0221e017fdb32a09d736b5bc"},
        // "日本語のかぎです": K=e697a5e69cace8aa9ee381aee3818be3 (cut inside a character)
        {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE3\x81\x8B\xE3\x81\x8E\xE3\x81\xA7\xE3\x81\x99",
         "3989ad3723e13a086a83f955cdf9533d15121a2bee5d8e2f5bf4e42a692ae740"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        AesResult d = Aes::Decrypt(Hex(c.cipherHex), c.key);
        ASSERT_TRUE(d.ok()) << ToString(d.error);
        EXPECT_EQ(d.bytes, Bytes(kPlain));
        AesResult e = Aes::Encrypt(Bytes(kPlain), c.key);
        ASSERT_TRUE(e.ok());
        EXPECT_EQ(e.bytes, Hex(c.cipherHex));
    }
}

TEST(AesTest, EmptyAndFullBlockPlainTextsGetAWholePaddingBlock) {
    // printf '' | openssl enc -aes-128-cbc -K 61626300000000000000000000000000 -iv (same) -nosalt | xxd -p
    const auto emptyCipher = Hex("8c1e4febe901abaf21c02734a06efa5c");
    // printf '0123456789abcdef' | openssl enc ... (same key and IV)
    const auto blockCipher = Hex("cbd0544bc1b97acedf6ff7fd495aba9db231062f5b2df0b6ae8ec55900afee28");
    EXPECT_EQ(Aes::Encrypt({}, "abc").bytes, emptyCipher);
    AesResult d = Aes::Decrypt(emptyCipher, "abc");
    ASSERT_TRUE(d.ok());
    EXPECT_TRUE(d.bytes.empty());
    EXPECT_EQ(Aes::Encrypt(Bytes("0123456789abcdef"), "abc").bytes, blockCipher);
    EXPECT_EQ(Aes::Decrypt(blockCipher, "abc").bytes, Bytes("0123456789abcdef"));
}

TEST(AesTest, KeyDerivationPadsAndCuts) {
    std::array<std::uint8_t, 16> abc{'a', 'b', 'c'};
    EXPECT_EQ(Aes::DeriveKey("abc"), abc);
    EXPECT_EQ(Aes::DeriveKey(""), (std::array<std::uint8_t, 16>{}));
    EXPECT_EQ(Aes::DeriveKey("0123456789abcdefXYZW"), Aes::DeriveKey("0123456789abcdef"));
}

TEST(AesTest, BadInputGivesAnErrorValue) {
    const auto good = Hex("25a8f04db56dadab0919fc4e4b948a4c3aefc055fd8d7a19673ad32ad878a4c1");
    EXPECT_EQ(Aes::Decrypt({}, "abc").error, AesError::InvalidLength);
    EXPECT_EQ(Aes::Decrypt(std::span(good).first(31), "abc").error, AesError::InvalidLength);
    EXPECT_EQ(Aes::Decrypt(std::span(good).first(1), "abc").error, AesError::InvalidLength);

    // Wrong key: the last block's padding does not check out. (Keys picked so
    // that the random-looking final byte is not a valid padding value.)
    AesResult wrong = Aes::Decrypt(good, "abd");
    EXPECT_EQ(wrong.error, AesError::BadPadding);
    EXPECT_TRUE(wrong.bytes.empty());

    // Damaged padding: the last byte of the plain text forced to 0x11 (> 16).
    auto damaged = good;
    damaged[15] ^= static_cast<std::uint8_t>(0x09 ^ 0x11);  // plain pad 0x09 becomes 0x11
    EXPECT_EQ(Aes::Decrypt(damaged, "abc").error, AesError::BadPadding);
}

}  // namespace tavor::Security
