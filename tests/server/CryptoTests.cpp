/*
 * Checks the server's token, id, hash and secret comparison helpers through their results alone.
 * Random output is tested for shape and for repeats, hashing against known digests, and the
 * comparison and id check with near misses that differ in one detail.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "server/Crypto.h"

namespace {

using namespace Rollshot::Server;

TEST(ServerCrypto, TokensAndIdsAreRandomAndWellFormed) {
    std::set<std::string> tokens, ids;
    for (int i = 0; i < 200; ++i) {
        std::string token = NewToken();
        EXPECT_TRUE(std::regex_match(token, std::regex("[0-9a-f]{64}"))) << token;
        tokens.insert(token);
        std::string id = NewUuid();
        EXPECT_TRUE(IsUuid(id)) << id;
        // Index 14 follows eight digits, a dash, four digits and a dash, so it is the version
        // digit of the UUID.
        EXPECT_EQ(id[14], '4') << id;
        ids.insert(id);
    }
    EXPECT_EQ(tokens.size(), 200u);
    EXPECT_EQ(ids.size(), 200u);
}

TEST(ServerCrypto, Sha256MatchesTheStandardVectors) {
    EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(ServerCrypto, SecretsCompareByContentOnly) {
    EXPECT_TRUE(SecretsEqual("s3cret", "s3cret"));
    EXPECT_TRUE(SecretsEqual("", ""));
    EXPECT_FALSE(SecretsEqual("s3cret", "s3creT"));
    EXPECT_FALSE(SecretsEqual("s3cret", "s3cret "));
    EXPECT_FALSE(SecretsEqual("s3cret", ""));
    // The explicit length keeps the zero byte; a comparison stopping there would see "a" on both
    // sides.
    EXPECT_FALSE(SecretsEqual(std::string("a\0b", 3), "a"));
}

TEST(ServerCrypto, UuidShapeIsChecked) {
    EXPECT_TRUE(IsUuid("7d0f7c4e-3b9a-4c1e-9f55-2d4b8a6e1c00"));
    EXPECT_TRUE(IsUuid("7D0F7C4E-3B9A-4C1E-9F55-2D4B8A6E1C00"));
    // In order: empty, no dashes, one digit short, one digit long, a wrong separator, a non-hex
    // letter.
    for (const char* bad :
         {"", "7d0f7c4e3b9a4c1e9f552d4b8a6e1c00", "7d0f7c4e-3b9a-4c1e-9f55-2d4b8a6e1c0",
          "7d0f7c4e-3b9a-4c1e-9f55-2d4b8a6e1c00a", "7d0f7c4e-3b9a-4c1e-9f55_2d4b8a6e1c00",
          "7d0f7c4g-3b9a-4c1e-9f55-2d4b8a6e1c00"}) {
        EXPECT_FALSE(IsUuid(bad)) << bad;
    }
}

}  // namespace
