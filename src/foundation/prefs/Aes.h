#pragma once
// AES-128 in CBC mode with PKCS #7 padding, keyed by a text: the first 16 bytes
// of its UTF-8 form (zero-padded when shorter) are both the key and the
// initialisation vector.
//
// Failures (a cipher text whose length is not a positive multiple of 16, padding
// that does not check out, as with a wrong key) come back as an error value.
// Stateless; safe to call from any thread.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace tavor::Security {

enum class AesError {
    None,
    InvalidLength,  // cipher text empty or not a multiple of the 16-byte block
    BadPadding,     // wrong key or damaged data
    TooLarge,       // more data than one call handles
    CipherFailure,  // the cipher library failed
};

const char* ToString(AesError error);

struct AesResult {
    std::vector<std::uint8_t> bytes;  // empty on failure
    AesError error = AesError::None;
    bool ok() const { return error == AesError::None; }
};

class Aes {
public:
    static AesResult Decrypt(std::span<const std::uint8_t> encryptedData, std::string_view key);
    static AesResult Encrypt(std::span<const std::uint8_t> plainText, std::string_view key);

    // The 16 bytes used as key and initialisation vector for a key text.
    static std::array<std::uint8_t, 16> DeriveKey(std::string_view key);
};

}  // namespace tavor::Security
