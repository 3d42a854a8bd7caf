/*
 * Checks CRC-32 and SHA-1 against well-known values, and the file form of CRC-32 against the
 * in-memory one.
 */
#include "platform/codec/Checksums.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/files/DataRoot.h"
#include "platform/files/FileIo.h"

namespace tavor::platform {
namespace {

TEST(Crc32Test, KnownVectorsAndPieceByPiece) {
    EXPECT_EQ(Crc32(std::string_view("123456789")), 0xCBF43926u);
    EXPECT_EQ(Crc32(std::string_view("")), 0u);
    EXPECT_EQ(Crc32(std::string_view("The quick brown fox jumps over the lazy dog")), 0x414FA339u);
    const std::uint32_t head = Crc32(std::string_view("1234"));
    // The CRC of the first piece is the start value for the next, so "1234" followed by "56789"
    // gives the CRC of the whole text.
    EXPECT_EQ(Crc32(std::string_view("56789"), head), 0xCBF43926u);
}

TEST(Crc32Test, FileCrcMatchesTheBytesAcrossReadPieces) {
    TemporaryDataRoot root("tavor-crc");
    std::string bytes;
    // The product alone would repeat every 256 bytes once cut to a char; the shifted term
    // stretches that to 32,768, so fewer misplaced reads could go unnoticed.
    for (int i = 0; i < 200'000; ++i) bytes.push_back(static_cast<char>((i * 131) ^ (i >> 7)));
    const auto path = root.PersistentDataPath() / "bundle";
    ASSERT_TRUE(ReplaceFileAtomically(path, bytes));
    auto crc = Crc32OfFile(path);
    ASSERT_TRUE(crc) << crc.Error().Describe();
    EXPECT_EQ(*crc, Crc32(std::string_view(bytes)));

    auto missing = Crc32OfFile(root.PersistentDataPath() / "none");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.Error().code, ResultCode::NotFound);
    auto folder = Crc32OfFile(root.PersistentDataPath());
    ASSERT_FALSE(folder);
    // A folder exists but cannot be read as a file, so it is told apart from a missing path.
    EXPECT_EQ(folder.Error().code, ResultCode::WrongType);
}

TEST(Sha1Test, KnownVectorsInLowerCaseHex) {
    EXPECT_EQ(ToHex(Sha1(std::string_view("abc"))), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(ToHex(Sha1(std::string_view(""))), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(ToHex(Sha1(std::string_view("0"))), "b6589fc6ab0dc82cf12099d1c2d40ab994e8410c");
    // These 56 bytes plus SHA-1's padding and length field exceed one 64-byte block, so a second
    // block is hashed.
    EXPECT_EQ(ToHex(Sha1(std::string_view("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"))),
              "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
}

}  // namespace
}  // namespace tavor::platform
