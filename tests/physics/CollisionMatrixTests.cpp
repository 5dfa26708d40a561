/*
 * Covers the table that decides which layers collide, and how it is read from JSON. Layer names
 * live in a registry outside the matrix, so tests that look up the game's layers first load the
 * game's matrix, which makes the names known. The rest is about errors: each must name the file,
 * and the field where there is one, so that whoever edits the data can find the mistake.
 */
#include "engine/core/Layers.h"
#include "engine/core/Reflection.h"
#include "engine/physics/CollisionMatrix.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

#include "tests/support/Content.h"
#include "tests/support/TempDir.h"

namespace {

using namespace Engine;

TEST(CollisionMatrixTest, TheGameLayersComeFromContentAndEveryPairCollidesByDefault) {
    // Called for the layers it registers; the result is dropped, and the checks use a fresh matrix
    // that ignores no pair.
    Testing::GameCollisionMatrix();
    CollisionMatrix matrix;
    for (const char* name : {"Default", "HitTarget", "Wall", "Projectile", "PickUp"}) {
        int layer = Layers::NameToLayer(name);
        ASSERT_GE(layer, 0) << name;
        EXPECT_TRUE(matrix.Collides(layer, Layers::NameToLayer("Wall")));
    }
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(matrix.CollisionMask(0), AllLayers);
}

// The data may name layers registered earlier, such as "Projectile", next to the one it adds. A
// pair may join a layer with itself, and it holds in both directions although it is written once.
TEST(CollisionMatrixTest, ReadsLayersAndIgnoredPairsFromData) {
    Testing::GameCollisionMatrix();
    auto data = nlohmann::json::parse(R"({
        "layers": ["EnemyBody"],
        "ignore": [["Projectile", "Projectile"], ["EnemyBody", "PickUp"]]
    })");
    CollisionMatrix matrix = CollisionMatrix::FromJson(data, "assets/physics.json");
    int enemy = Layers::NameToLayer("EnemyBody");
    int shot = Layers::NameToLayer("Projectile");
    int pickUp = Layers::NameToLayer("PickUp");
    ASSERT_GE(enemy, 0);
    EXPECT_FALSE(matrix.Collides(shot, shot));
    EXPECT_FALSE(matrix.Collides(enemy, pickUp));
    EXPECT_FALSE(matrix.Collides(pickUp, enemy));
    EXPECT_TRUE(matrix.Collides(enemy, shot));
    // Collides and CollisionMask have to agree: an ignored pair shows up as a cleared bit in the
    // layer's mask.
    EXPECT_EQ(matrix.CollisionMask(shot) & LayerBit(shot), 0u);
}

// The middle part of a message is the path to the bad value: "ignore[0][1]" is the second name of
// the first pair. An unknown member is refused as well, so a misspelled "ignored" cannot silently
// leave its pairs colliding.
TEST(CollisionMatrixTest, BadDataNamesTheFileAndTheField) {
    struct Case {
        const char* json;
        const char* message;
    } cases[] = {
        {R"([])", "assets/physics.json: (root): expected an object"},
        {R"({"layers": "Wall"})", "assets/physics.json: layers: expected an array of layer names"},
        {R"({"layers": ["Wall", 3]})", "assets/physics.json: layers[1]: expected a layer name"},
        {R"({"ignore": [["Wall"]]})",
         "assets/physics.json: ignore[0]: expected a pair of layer names"},
        {R"({"ignore": [["Wall", "Nowhere"]]})",
         "assets/physics.json: ignore[0][1]: unknown layer \"Nowhere\""},
        {R"({"ignored": []})", "assets/physics.json: ignored: unknown member"},
    };
    for (const Case& c : cases) {
        try {
            CollisionMatrix::FromJson(nlohmann::json::parse(c.json), "assets/physics.json");
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const AssetError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

TEST(CollisionMatrixTest, AFileThatIsMissingOrNotJsonIsNamedInTheError) {
    Testing::TempDir dir;
    try {
        // The first argument is where the file is read from, the second the name used in messages,
        // so the temporary directory does not appear in the error.
        CollisionMatrix::Load(dir / "physics.json", "assets/physics.json");
        ADD_FAILURE() << "no error for a missing file";
    } catch (const AssetError& error) {
        EXPECT_STREQ(error.what(), "assets/physics.json: cannot be read");
    }
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before Load opens the file.
    std::ofstream(dir / "physics.json") << "{\"layers\": [";
    try {
        CollisionMatrix::Load(dir / "physics.json", "assets/physics.json");
        ADD_FAILURE() << "no error for broken JSON";
    } catch (const AssetError& error) {
        // Only the start is compared, since the rest is detail about the parse error.
        EXPECT_EQ(std::string(error.what()).rfind("assets/physics.json: not valid JSON: ", 0), 0u)
            << error.what();
    }
}

TEST(CollisionMatrixTest, MaskOfLayersRejectsUnknownNames) {
    Testing::GameCollisionMatrix();
    std::vector<std::string> names{"Wall", "HitTarget"};
    EXPECT_EQ(MaskOfLayers(names), Layers::Mask({"Wall", "HitTarget"}));
    std::vector<std::string> bad{"Wall", "Walls"};
    // One unknown name among valid ones is enough to throw; no mask of the remaining names is
    // returned.
    EXPECT_THROW(MaskOfLayers(bad), std::invalid_argument);
}

}  // namespace
