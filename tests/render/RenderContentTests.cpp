/*
 * Writes JSON assets into a temporary folder, loads them through the asset database and checks
 * what arrives in the components. One path goes from text to template to an instantiated copy, so
 * it covers parsing, material references and the remapping of references inside the copy. The
 * other feeds broken fields and expects an error that names the file and the exact path of the
 * field.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Runtime.h"
#include "engine/render/CameraNoise.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "tests/support/TempDir.h"

using namespace Engine;

namespace {

class RenderContentTest : public ::testing::Test {
protected:
    // Runs after the members are built and before any test body, so the component types named in
    // the JSON are registered by the time a template loads. The second test depends on it too,
    // although it uses runtimes of its own.
    RenderContentTest() { Render::RegisterTypes(); }

    // Creates missing folders such as `templates` first, since a file stream does not. The
    // temporary stream closes at the end of its statement, so the text is on disk before anything
    // loads it.
    void Write(const std::string& path, const std::string& text) {
        auto file = dir / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    AssetDatabase& Database() { return AssetDatabase::Install(runtime, dir.Path()); }

    // Declared before the runtime and therefore destroyed after it: the folder is there for as
    // long as the runtime is.
    Testing::TempDir dir;
    Runtime runtime;
};

TEST_F(RenderContentTest, AuthoredFieldsReachTheComponents) {
    Write(
        "materials/slime.json",
        R"({"type": "MaterialAsset", "color": "#33cc33", "colors": {"_RimColor": [1, 1, 1, 0.5]}})");
    Write("templates/slime.json", R"({
        "name": "Slime",
        "components": [
            {"type": "MeshRenderer", "mesh": "Sphere", "sharedMaterial": "@materials/slime"},
            {"type": "TrailRenderer", "time": 0.25, "startWidth": 0.5, "endColor": "#ff000000"}
        ],
        "children": [
            {"name": "Death", "components": [{"type": "ParticleSystem", "looping": false,
                "duration": 0.5, "startLifetime": [0.5, 1.5], "startSize": 2,
                "bursts": [{"time": 0, "count": 30}], "shape": "Sphere",
                "simulationSpace": "World", "endColor": [1, 1, 1, 0], "playOnAwake": false}]},
            {"name": "Camera", "components": [
                {"type": "VirtualCamera", "priority": 20, "follow": "#", "followOffset": [0, 12, -6]},
                {"type": "CameraNoise", "amplitudeGain": 0, "frequency": 4}]}
        ]})");
    SceneObject& tmpl = Database().LoadTemplate("templates/slime");
    // The checks below look at the copy, so a field that is parsed but lost in copying fails as
    // well.
    SceneObject& slime = runtime.Instantiate(tmpl);

    auto* renderer = slime.GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->mesh, PrimitiveType::Sphere);
    // #33cc33 is 51, 204, 51 out of 255, that is 0.2, 0.8, 0.2; without alpha digits the colour is
    // opaque.
    EXPECT_EQ(renderer->GetMaterial().color, Color(0.2f, 0.8f, 0.2f, 1));
    EXPECT_EQ(renderer->GetMaterial().GetColor("_RimColor"), Color(1, 1, 1, 0.5f));

    auto* trail = slime.GetComponent<TrailRenderer>();
    ASSERT_NE(trail, nullptr);
    EXPECT_FLOAT_EQ(trail->time, 0.25f);
    // The last two of the eight digits are alpha: red, fully transparent.
    EXPECT_EQ(trail->endColor, Color(1, 0, 0, 0));

    auto* fx = slime.Find("Death")->GetComponent<ParticleSystem>();
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->startLifetime, FloatRange(0.5f, 1.5f));
    // A single number in the JSON becomes a range with just that value, while a pair gives its
    // minimum and maximum.
    EXPECT_EQ(fx->startSize, FloatRange(2.0f));
    ASSERT_EQ(fx->bursts.size(), 1u);
    EXPECT_EQ(fx->bursts[0].count, 30);
    EXPECT_EQ(fx->shape, ParticleShape::Sphere);
    EXPECT_EQ(fx->simulationSpace, ParticleSimulationSpace::World);
    EXPECT_EQ(fx->endColor, Color(1, 1, 1, 0));
    // `playOnAwake` has to be set before the object wakes, or the system would already be emitting
    // here.
    EXPECT_FALSE(fx->IsEmitting());

    auto* camera = slime.Find("Camera")->GetComponent<VirtualCamera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->priority, 20);
    // `#` stands for the root of the template. A plain copy of the pointer would still lead to the
    // template's transform.
    EXPECT_EQ(camera->follow, &slime.GetTransform()) << "the reference points into the copy";
    EXPECT_FLOAT_EQ(slime.Find("Camera")->GetComponent<CameraNoise>()->frequency, 4.0f);
}

TEST_F(RenderContentTest, BrokenFieldsNameTheFileAndThePath) {
    struct Case {
        const char* component;
        const char* message;
    };
    for (Case c : {
             Case{R"({"type": "ParticleSystem", "startLifetime": "long"})",
                  "components[0].startLifetime: expected a number or a pair [min, max]"},
             Case{R"({"type": "ParticleSystem", "startSpeed": [1, 2, 3]})",
                  "components[0].startSpeed: expected a number or a pair [min, max]"},
             Case{R"({"type": "MeshRenderer", "mesh": "Teapot"})",
                  "components[0].mesh: unknown value \"Teapot\""},
         }) {
        SCOPED_TRACE(c.component);
        // Each case gets its own runtime, folder and database, so nothing loaded for one can
        // affect the next.
        Runtime local;
        Testing::TempDir localDir;
        std::ofstream(localDir / "broken.json")
            << R"({"name": "Broken", "components": [)" << c.component << "]}";
        auto& db = AssetDatabase::Install(local, localDir.Path());
        try {
            db.LoadTemplate("broken");
            // Reached when loading did not throw. Without it such a case would pass, as the checks
            // are in the handler.
            ADD_FAILURE() << "loaded";
        } catch (const AssetError& e) {
            // Searches for a part of the text, because the file name has to be in the same
            // message.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("broken.json"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
