/*
 * Encrypts and decrypts byte buffers through OpenSSL's EVP interface. Both public operations end
 * in Transform, which checks the length, derives the key bytes, and then runs the init, update and
 * final steps in the order EVP requires. Every call has its own context and buffers, so calls
 * share no state. A failure at any step returns an empty buffer with an error value.
 */
#include "foundation/prefs/Aes.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <climits>
#include <memory>

namespace tavor::Security {

namespace {

constexpr std::size_t kBlock = 16;

// Lets unique_ptr free the context on every return path of Transform, including the early error
// returns.
struct CtxDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

// Wipes the derived key when it goes out of scope.
struct KeyBuffer {
    std::array<std::uint8_t, kBlock> bytes;
    ~KeyBuffer() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
};

AesResult Transform(std::span<const std::uint8_t> input, std::string_view key, bool encrypt) {
    // Only decryption restricts the length: 16 or 32 bytes pass, 0 or 20 do not. Encryption takes
    // any length, zero included, because padding fills the last block.
    if (!encrypt && (input.empty() || input.size() % kBlock != 0)) return {{}, AesError::InvalidLength};
    // EVP takes int lengths; leave room for the padding block.
    if (input.size() > static_cast<std::size_t>(INT_MAX) - 2 * kBlock) return {{}, AesError::TooLarge};

    std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter> ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return {{}, AesError::CipherFailure};
    KeyBuffer k{Aes::DeriveKey(key)};
    // The same 16 bytes serve as key and IV; PKCS #7 padding is EVP's default.
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, k.bytes.data(), k.bytes.data(), encrypt ? 1 : 0) !=
        1) {
        return {{}, AesError::CipherFailure};
    }

    // Padding adds at most one block: 20 bytes encrypt to 32 and 16 bytes also to 32, both within
    // input size plus 16. Decryption yields less than its input, and the resize at the end cuts
    // off the surplus.
    std::vector<std::uint8_t> out(input.size() + kBlock);
    int written = 0;
    // Input can be empty only when encrypting. The update is then skipped, as the span's pointer
    // may be null, and the final step alone writes one full block of padding.
    if (!input.empty() &&
        EVP_CipherUpdate(ctx.get(), out.data(), &written, input.data(), static_cast<int>(input.size())) != 1) {
        return {{}, AesError::CipherFailure};
    }
    int last = 0;
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) != 1) {
        // When decryption fails here, the update step may already have written plain text to the
        // buffer, so it is wiped before the memory is released.
        OPENSSL_cleanse(out.data(), out.size());
        return {{}, encrypt ? AesError::CipherFailure : AesError::BadPadding};
    }
    out.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(last));
    return {std::move(out), AesError::None};
}

}  // namespace

const char* ToString(AesError error) {
    switch (error) {
        case AesError::None: return "none";
        case AesError::InvalidLength: return "cipher text length is not a positive multiple of 16 bytes";
        case AesError::BadPadding: return "padding does not check out (wrong key or damaged data)";
        case AesError::TooLarge: return "data too large";
        case AesError::CipherFailure: return "cipher failure";
    }
    // Reached only by a value outside the enumeration. Without a default case, compilers can warn
    // when a new error has no text.
    return "unknown";
}

std::array<std::uint8_t, 16> Aes::DeriveKey(std::string_view key) {
    std::array<std::uint8_t, 16> bytes{};
    std::size_t n = std::min(key.size(), bytes.size());
    std::copy_n(reinterpret_cast<const std::uint8_t*>(key.data()), n, bytes.begin());
    return bytes;
}

AesResult Aes::Decrypt(std::span<const std::uint8_t> encryptedData, std::string_view key) {
    return Transform(encryptedData, key, false);
}

AesResult Aes::Encrypt(std::span<const std::uint8_t> plainText, std::string_view key) {
    return Transform(plainText, key, true);
}

}  // namespace tavor::Security
