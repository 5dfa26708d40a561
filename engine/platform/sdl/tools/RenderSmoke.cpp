// Builds a small scene and a user interface over it in code, draws them for some frames and
// writes the last one as a PNG.
//   render_smoke OUT.png [--frames N] [--size WxH] [--debug] [--desktop-gl] [--no-ui]

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/sdl/GlRenderer.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/CameraNoise.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"

using namespace Engine;

namespace {

// Returns the renderer so the caller can go on to change the material or reach the object's
// transform. Scale is applied about the object's origin, so a position has to allow for it.
MeshRenderer& Shape(Runtime& runtime, const char* name, PrimitiveType type, Vec3 position,
                    Color color, Vec3 scale = Vec3::One()) {
    auto& object = runtime.CreateObject(name);
    object.GetTransform().SetPosition(position);
    object.GetTransform().SetLocalScale(scale);
    auto& r = object.AddComponent<MeshRenderer>();
    r.SetMesh(type);
    r.GetMaterial().color = color;
    return r;
}

// Moves in a circle so that its trail shows.
class Circler : public Component {
public:
    // The centre and radius are read on each Update, so they can be set after the component is
    // added, as BuildScene does.
    Vec3 center;
    float radius = 2.0f;
    float speed = 4.0f;
    void Update() override {
        // The angle comes from total game time rather than from summed steps, so the position
        // depends only on the clock. At speed 4 a full turn takes 2 * pi / 4, about 1.57 seconds.
        float a = static_cast<float>(Time::GameTime()) * speed;
        GetTransform().SetPosition(center + Vec3(std::cos(a), 0, std::sin(a)) * radius);
    }
};

// Everything is placed by fixed numbers, so the positions do not differ between runs. The debug
// shapes in main repeat the places of the hero, Crate B and the ball; moving one of these means
// changing the numbers there too.
void BuildScene(Runtime& runtime) {
    auto& settings = runtime.CreateObject("Lighting").AddComponent<RenderSettings>();
    settings.ambientLight = {0.35f, 0.38f, 0.45f, 1};
    auto& sun = runtime.CreateObject("Sun");
    sun.GetTransform().SetRotation(Quat::Euler(50, -30, 0));
    auto& light = sun.AddComponent<Light>();
    light.color = {1.0f, 0.96f, 0.88f, 1};
    light.intensity = 1.1f;

    Shape(runtime, "Floor", PrimitiveType::Plane, {0, 0, 0}, {0.45f, 0.55f, 0.42f, 1}, {2, 1, 2});
    // Heights are chosen so that things stand on the floor at y = 0: a box of unit side is centred
    // at 0.5, and Crate B, scaled to 1.5, at 0.75.
    Shape(runtime, "Crate A", PrimitiveType::Box, {-3, 0.5f, 2}, {0.75f, 0.45f, 0.2f, 1});
    auto& b = Shape(runtime, "Crate B", PrimitiveType::Box, {3, 0.75f, 3}, {0.3f, 0.45f, 0.8f, 1},
                    {1.5f, 1.5f, 1.5f});
    b.GetTransform().SetRotation(Quat::Euler(0, 30, 0));
    auto& glow =
        Shape(runtime, "Glowing Crate", PrimitiveType::Box, {0, 0.5f, 5}, {0.4f, 0.1f, 0.1f, 1});
    // Emission is set by property name, apart from the base colour, which Shape has already filled
    // in.
    glow.GetMaterial().SetColor("_EmissionColor", {0.9f, 0.2f, 0.1f, 1});
    Shape(runtime, "Pillar", PrimitiveType::Cylinder, {-4, 1, -2}, {0.8f, 0.8f, 0.8f, 1});
    Shape(runtime, "Ball", PrimitiveType::Sphere, {2, 0.5f, -1}, {0.9f, 0.8f, 0.2f, 1});
    auto& glass =
        Shape(runtime, "Glass", PrimitiveType::Box, {1.5f, 0.5f, 1}, {0.5f, 0.9f, 1, 0.4f});
    // Goes with the alpha of 0.4 in the glass colour; the other shapes have alpha 1 and keep the
    // default mode.
    glass.GetMaterial().renderMode = RenderMode::Transparent;
    auto& hero = Shape(runtime, "Hero", PrimitiveType::Capsule, {0, 1, 0}, {0.9f, 0.9f, 0.95f, 1});

    auto& runner = runtime.CreateObject("Runner");
    auto& circler = runner.AddComponent<Circler>();
    // The runner gets no position of its own because Circler overwrites it on each Update. Its
    // height stays at 0.4, as the circle adds nothing to y.
    circler.center = {0, 0.4f, 0};
    circler.radius = 2.5f;
    auto& runnerMesh = runner.AddComponent<MeshRenderer>();
    runnerMesh.SetMesh(PrimitiveType::Sphere);
    runner.GetTransform().SetLocalScale({0.4f, 0.4f, 0.4f});
    runnerMesh.GetMaterial().color = {0.2f, 0.9f, 0.9f, 1};
    auto& trail = runner.AddComponent<TrailRenderer>();
    // With 0.6 seconds of trail at 4 radians a second, the runner turns 2.4 radians, which at
    // radius 2.5 is an arc of 6 units. The default 30 frames make half a second at 60 a second, so
    // the trail then spans about 5.
    trail.time = 0.6f;
    trail.startWidth = 0.35f;
    trail.startColor = {0.3f, 1.0f, 1.0f, 0.9f};
    // Same colour as the start but with alpha 0, so the tail fades out instead of changing hue.
    trail.endColor = {0.3f, 1.0f, 1.0f, 0};

    auto& sparks = runtime.CreateObject("Sparks");
    sparks.GetTransform().SetPosition({-2, 0.2f, -1});
    sparks.GetTransform().SetRotation(Quat::Euler(-90, 0, 0));  // the cone points up
    auto& ps = sparks.AddComponent<ParticleSystem>();
    // The shortest lifetime, 0.6 seconds, is longer than the half second that 30 frames take at 60
    // a second, so at the default length the picture shows particles before the first ones expire.
    ps.startLifetime = FloatRange(0.6f, 1.2f);
    ps.startSpeed = FloatRange(2, 4);
    ps.startSize = FloatRange(0.15f, 0.35f);
    ps.startColor = {1.0f, 0.7f, 0.2f, 1};
    ps.endColor = Color{1.0f, 0.2f, 0.1f, 0};
    ps.gravityModifier = 0.4f;
    ps.rateOverTime = 60;
    ps.bursts = {ParticleBurst{0, 40, 1, 0.01f}};
    ps.shapeRadius = 0.2f;
    ps.simulationSpace = ParticleSimulationSpace::World;

    auto& cameraObject = runtime.CreateObject("Main Camera");
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.backgroundColor = {0.17f, 0.2f, 0.27f, 1};
    cameraObject.AddComponent<CameraBrain>();
    auto& rig = runtime.CreateObject("Main Virtual Camera");
    auto& v = rig.AddComponent<VirtualCamera>();
    // The virtual camera keeps plain pointers to the hero's transform, so the hero must exist
    // before this point and outlive the rig.
    v.follow = &hero.GetTransform();
    v.lookAt = &hero.GetTransform();
    // Nine up and nine back gives a view from 45 degrees above the hero, before any aiming offset.
    v.followOffset = {0, 9, -9};
    // Zero amplitude keeps noise from shifting the view, so the picture does not depend on it.
    rig.AddComponent<CameraNoise>().SetAmplitudeGain(0);
}

// A rectangle under `parent`: anchors, position of the pivot from them, size beyond them.
UI::RectTransform& Box(SceneObject& parent, const char* name, Vec2 anchorMin, Vec2 anchorMax,
                       Vec2 position, Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
    // With equal anchors the size is the rectangle's own; with anchors apart it is added to the
    // span between them, so a negative value insets the rectangle.
    UI::RectTransform& rect = UI::CreateUiObject(name, &parent);
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    rect.pivot = pivot;
    return rect;
}

// Anchored to the parent's corners with nothing added, so it follows the parent's size, including
// a size set later.
UI::RectTransform& Fill(SceneObject& parent, const char* name) {
    return Box(parent, name, {0, 0}, {1, 1}, {0, 0}, {0, 0});
}

// Adds the image to the rectangle's own object, so the rectangle decides its place. The reference
// is returned for settings such as the fill of the bar or the button's target.
UI::Image& Picture(UI::RectTransform& rect, const char* sprite, Color color) {
    auto& image = rect.GetSceneObject().AddComponent<UI::Image>();
    image.sprite = sprite;
    image.color = color;
    return image;
}

// Works like Picture but for text; callers that need measurements or further settings use the
// returned component.
UI::Text& Label(UI::RectTransform& rect, const char* text, float size, UI::TextAnchor alignment,
                Color color = Color::White()) {
    auto& label = rect.GetSceneObject().AddComponent<UI::Text>();
    label.text = text;
    label.fontSize = size;
    label.alignment = alignment;
    label.color = color;
    return label;
}

// Sprites, text in several alignments and sizes, a button and a slider over the scene.
void BuildInterface() {
    using UI::TextAnchor;
    // The canvas object is the root of the interface: the other rectangles are created under it,
    // directly or through a parent.
    UI::RectTransform& root = UI::CreateUiObject("Canvas");
    root.GetSceneObject().AddComponent<UI::Canvas>();
    SceneObject& canvas = root.GetSceneObject();

    // A panel in the upper-left corner with one image of each sprite.
    auto& panel = Box(canvas, "Panel", {0, 1}, {0, 1}, {20, -20}, {520, 330}, {0, 1});
    Picture(panel, "rounded", {0.05f, 0.06f, 0.1f, 0.72f});
    SceneObject& p = panel.GetSceneObject();
    // Stretched across the panel and then narrowed: 520 - 40 = 480 wide, starting 20 from the
    // left, which leaves 20 free on the right.
    Label(Box(p, "Title", {0, 1}, {1, 1}, {20, -14}, {-40, 56}, {0, 1}), "Rollshot interface", 40,
          TextAnchor::UpperLeft);
    // Covers the plain fill, the three shapes the shader draws by name, and "icon", which is not
    // one of those names and so needs a sprite in an atlas to appear as a picture. The colours
    // below are matched by index, and the loop's count of 5 must fit both arrays.
    const char* sprites[] = {"", "circle", "ring", "rounded", "icon"};
    const Color colors[] = {{0.9f, 0.25f, 0.2f, 1},
                            {1.0f, 0.85f, 0.2f, 1},
                            {0.3f, 0.9f, 1.0f, 1},
                            {0.35f, 0.85f, 0.35f, 1},
                            {0.85f, 0.3f, 0.85f, 1}};
    for (int i = 0; i < 5; ++i) {
        float width = i == 3 ? 110.0f : 70.0f;
        // The rounded image is 110 wide instead of 70, so the one after it moves 40 further. The
        // left edges are 20, 110, 200, 290 and 420, which keeps a gap of 20 between neighbours.
        float x = 20.0f + 90.0f * static_cast<float>(i) + (i > 3 ? 40.0f : 0.0f);
        // An empty sprite name would leave the object nameless, so it is called "solid" instead.
        Picture(Box(p, sprites[i][0] ? sprites[i] : "solid", {0, 1}, {0, 1}, {x, -90}, {width, 70},
                    {0, 1}),
                sprites[i], colors[i]);
    }
    // A bar of the rounded sprite filled to 60%: its right end is cut straight, its left end
    // keeps the corners.
    auto& bar = Picture(Box(p, "Bar", {0, 1}, {0, 1}, {20, -180}, {480, 28}, {0, 1}), "rounded",
                        {0.95f, 0.45f, 0.15f, 1});
    bar.type = UI::ImageType::Filled;
    // Of the bar's 480 units of width, 288 are filled.
    bar.fillAmount = 0.6f;
    // The letter pairs AV, To and Wa show kerning, the newline tests line spacing, and the escapes
    // bring in characters beyond ASCII while the source itself stays plain ASCII.
    Label(Box(p, "Lines", {0, 1}, {1, 1}, {20, -224}, {-40, 90}, {0, 1}),
          "Two lines of text: AVA To Wa\nkerned, UTF-8: caf\u00e9 \u00fcber \u00a9 2024", 24,
          TextAnchor::UpperLeft, {0.85f, 0.9f, 1, 1});

    // A label in a box sized by the text metrics: the box should hug the letters.
    UI::RectTransform& hug = Box(canvas, "Measured", {1, 1}, {1, 1}, {-20, -20}, {0, 0}, {1, 1});
    Picture(hug, "", {1, 1, 1, 0.25f});
    UI::Text& measured =
        Label(Fill(hug.GetSceneObject(), "Text"), "Measured: Wg|y", 48, TextAnchor::MiddleCenter);
    // Measured only after text and font size are set, since both decide the result. The box starts
    // with size zero, and the text inside, made by Fill, takes on the new size with it.
    hug.sizeDelta = measured.PreferredSize();

    // Alignment: the nine anchors in one box.
    UI::RectTransform& grid =
        Box(canvas, "Alignment", {1, 1}, {1, 1}, {-20, -110}, {360, 200}, {1, 1});
    Picture(grid, "", {0, 0, 0, 0.45f});
    const char* names[] = {"UL", "UC", "UR", "ML", "MC", "MR", "LL", "LC", "LR"};
    for (int i = 0; i < 9; ++i) {
        // The cast relies on TextAnchor counting from 0, row by row from upper left to lower
        // right, in the order of the names. Red rises from 0.6 to 1.0 over the nine labels to tell
        // them apart.
        Label(Fill(grid.GetSceneObject(), names[i]), names[i], 28, static_cast<TextAnchor>(i),
              {0.6f + 0.05f * static_cast<float>(i), 1, 0.6f, 1});
    }

    // Turned and large text: drawn off the pixel grid and scaled up from the atlas.
    UI::RectTransform& turned = Box(canvas, "Turned", {0, 0}, {0, 0}, {160, 250}, {240, 60});
    // The rotation is set on the parent, so the background and the label inside it turn together,
    // about the centre because the pivot is the default (0.5, 0.5).
    turned.GetTransform().SetLocalRotation(Quat::Euler(0, 0, 15));
    Picture(turned, "rounded", {0.2f, 0.2f, 0.25f, 0.8f});
    Label(Fill(turned.GetSceneObject(), "Text"), "Turned 15\u00b0", 30, TextAnchor::MiddleCenter);
    Label(Box(canvas, "Big", {0, 0}, {0, 0}, {30, 20}, {500, 180}, {0, 0}), "Big", 160,
          TextAnchor::LowerLeft, {1, 1, 1, 0.85f});

    // A button with a label, at the bottom in the middle.
    UI::RectTransform& buttonRect =
        Box(canvas, "Button", {0.5f, 0}, {0.5f, 0}, {0, 140}, {280, 84});
    UI::Image& face = Picture(buttonRect, "rounded", {0.2f, 0.5f, 0.95f, 1});
    auto& button = buttonRect.GetSceneObject().AddComponent<UI::Button>();
    // The button is given the image on its own object, so the image has to be added first; the
    // label is a separate child.
    button.targetGraphic = &face;
    Label(Fill(buttonRect.GetSceneObject(), "Label"), "Play", 40, TextAnchor::MiddleCenter);

    // A slider below it: track, fill and a round handle.
    UI::RectTransform& sliderRect = Box(canvas, "Slider", {0.5f, 0}, {0.5f, 0}, {0, 60}, {440, 22});
    SceneObject& s = sliderRect.GetSceneObject();
    Picture(Fill(s, "Background"), "rounded", {0.35f, 0.35f, 0.4f, 1});
    UI::RectTransform& fillArea = Fill(s, "Fill Area");
    UI::RectTransform& fill = Fill(fillArea.GetSceneObject(), "Fill");
    Picture(fill, "rounded", {1.0f, 0.6f, 0.15f, 1});
    UI::RectTransform& handleArea = Fill(s, "Handle Slide Area");
    // The anchors span the full height, so the handle is 22 + 22 = 44 tall. It is 44 wide only
    // when its left and right anchors coincide, which is left to the slider; then the disc is
    // round.
    UI::RectTransform& handle =
        Box(handleArea.GetSceneObject(), "Handle", {0, 0}, {1, 1}, {0, 0}, {44, 22});
    Picture(handle, "circle", Color::White());
    auto& slider = s.AddComponent<UI::Slider>();
    slider.fillRect = &fill;
    slider.handleRect = &handle;
    // Set last, once both rectangles are assigned, so the value has a fill and a handle to act on.
    slider.SetValue(0.65f);
}

}  // namespace

// Exit codes: 0 for a written picture, 1 for an exception during setup, drawing or saving, and 2
// for bad arguments.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(
            stderr,
            "usage: render_smoke OUT.png [--frames N] [--size WxH] [--debug] [--desktop-gl] "
            "[--no-ui]\n");
        return 2;
    }
    std::string out = argv[1];
    int frames = 30;
    SdlPlatformOptions options;
    options.width = 1280;
    options.height = 720;
    // Without waiting for the display, the run is not tied to a monitor's refresh rate.
    options.vsync = false;
    bool debug = false;
    bool ui = true;
    // Options that take a value advance the index themselves. A missing value, or a size that is
    // not two numbers around an x, fails its condition and ends in the unknown-option branch, with
    // arg still naming the option.
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--frames" && i + 1 < argc) {
            frames = std::atoi(argv[++i]);
        } else if (arg == "--size" && i + 1 < argc &&
                   std::sscanf(argv[++i], "%dx%d", &options.width, &options.height) == 2) {
        } else if (arg == "--debug") {
            debug = true;
        } else if (arg == "--desktop-gl") {
            options.desktopGl = true;
        } else if (arg == "--no-ui") {
            ui = false;
        } else {
            std::fprintf(stderr, "render_smoke: unknown option %s\n", arg.c_str());
            return 2;
        }
    }
    try {
        auto platform = std::make_unique<SdlPlatform>(options);
        // Taken before the pointer is moved into the runtime. The move changes the owner and not
        // the object, so the reference holds while the runtime lives.
        SdlPlatform& sdl = *platform;
        Runtime runtime(std::move(platform));
        sdl.SyncScreen();
        Time::SetTargetFrameRate(60);
        BuildScene(runtime);
        if (ui) {
            BuildInterface();
        }
        if (debug) {
            DebugDraw& draw = DebugDraw::Instance();
            draw.SetEnabled(true);
            auto sub = draw.Collect.Subscribe([](DebugDraw& d) {
                // These follow the hero, Crate B and the ball with slightly larger measures, so
                // the lines lie just outside the surfaces: 0.8 for the crate is a little more than
                // half its side of 1.5.
                d.Capsule({0, 0.5f, 0}, {0, 1.5f, 0}, 0.55f, {0.2f, 1, 0.2f, 1});
                d.Box({3, 0.75f, 3}, {0.8f, 0.8f, 0.8f}, Quat::Euler(0, 30, 0), {0.2f, 1, 0.2f, 1});
                d.Sphere({2, 0.5f, -1}, 0.55f, {1, 1, 0.2f, 1});
            });
            // Run inside this block because the subscription object goes out of scope at its end.
            runtime.RunFrames(frames);
        } else {
            runtime.RunFrames(frames);
        }
        // Has to come after the frames and inside the try block, while the runtime and its
        // platform still exist.
        sdl.SaveScreenshot(out);
        const auto& stats = sdl.Renderer().LastStats();
        std::printf(
            "%s: %dx%d, %s; meshes %d, particles %d, trail points %d, debug lines %d, "
            "ui quads %d, glyphs %d\n",
            out.c_str(), sdl.DrawableWidth(), sdl.DrawableHeight(),
            sdl.GraphicsDescription().c_str(), stats.meshes, stats.particles, stats.trailPoints,
            stats.debugLines, stats.uiQuads, stats.uiGlyphs);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "render_smoke: %s\n", e.what());
        return 1;
    }
    return 0;
}
