/*
 * Checks that sounds authored as JSON and sound files load into clips, sources and mixer groups,
 * and that bad content is refused with an error naming the file and the field. The fixture
 * registers the audio types and installs an asset database over a temporary folder. The tests
 * write their files there first and then load through the database, while clips built in code go
 * straight into the clip library. Error texts are compared too, so rewording one in the engine
 * means changing it here.
 */
#include <gtest/gtest.h>

#include <sndfile.h>

#include <cmath>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RegisterAudioTypes.h"
#include "engine/core/Runtime.h"
#include "tests/audio/SoundFiles.h"
#include "tests/support/TempDir.h"

using namespace Engine;

namespace {

// Real sound files in a temporary asset folder, read through authored content.
class AudioClipTest : public ::testing::Test {
protected:
    AudioClipTest() {
        RegisterAudioTypes();
        db = &AssetDatabase::Install(runtime, dir / "assets");
    }
    std::filesystem::path Assets() const { return dir / "assets"; }

    // Members are destroyed in reverse order, so the runtime goes before the folder its asset
    // database reads from.
    Testing::TempDir dir;
    Runtime runtime;
    AssetDatabase* db = nullptr;
};

// Writes a sine wave as Ogg Vorbis. The folder must exist already. The ASSERT inside leaves only
// this helper, so the calling test runs on after a failed open.
void WriteOgg(const std::filesystem::path& file, int channels, int rate, float seconds) {
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = rate;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* f = sf_open(file.c_str(), SFM_WRITE, &info);
    // With no file handle, sf_strerror reports why the last open failed.
    ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
    auto frames = static_cast<sf_count_t>(seconds * rate);
    // Samples are interleaved: 1 s of stereo at 44100 is 44100 frames but 88200 floats.
    std::vector<float> samples(static_cast<size_t>(frames * channels));
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = 0.3f * std::sin(static_cast<float>(i) * 0.05f);
    }
    // This call counts frames, not floats; passing samples.size() for stereo would read past the
    // end of the buffer. The close then finishes the file, so it has to come before anything loads
    // it.
    sf_writef_float(f, samples.data(), frames);
    sf_close(f);
}

TEST_F(AudioClipTest, AuthoredSourcesFindTheirWavAndOggFiles) {
    Testing::WriteWav(Assets() / "audio/shot.wav", 0.5f, 22050);
    std::filesystem::create_directories(Assets() / "audio");
    WriteOgg(Assets() / "audio/theme.ogg", 2, 44100, 1.0f);
    Testing::WriteText(Assets() / "audio/mixer/master.json",
                       R"({"type": "AudioMixerGroup", "volume": 0.5})");
    Testing::WriteText(Assets() / "templates/speaker.json", R"({
        "name": "Speaker",
        "components": [
            {"type": "AudioSource", "clip": "@audio/shot", "volume": 0.8, "pitch": 1.2,
             "loop": true, "mixerGroup": "@audio/mixer/master"}
        ],
        "children": [{"name": "Music", "components": [{"type": "AudioSource", "clip": "@audio/theme"}]}]
    })");
    // The template's own components are examined; nothing is instantiated or played.
    SceneObject& tmpl = db->LoadTemplate("templates/speaker");
    const AudioSource& shot = *tmpl.GetComponent<AudioSource>();
    ASSERT_NE(shot.Clip(), nullptr);
    EXPECT_EQ(shot.Clip()->Name(), "shot");
    EXPECT_EQ(shot.Clip()->Channels(), 1);
    EXPECT_EQ(shot.Clip()->Frequency(), 22050);
    EXPECT_NEAR(shot.Clip()->Length(), 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(shot.Volume(), 0.8f);
    EXPECT_FLOAT_EQ(shot.Pitch(), 1.2f);
    EXPECT_TRUE(shot.Loop());
    ASSERT_NE(shot.MixerGroup(), nullptr);
    EXPECT_EQ(shot.MixerGroup()->Name(), "master");
    // 0.8 from the source times 0.5 from its group.
    EXPECT_FLOAT_EQ(shot.EffectiveVolume(), 0.4f);

    const AudioSource& music = *tmpl.Find("Music")->GetComponent<AudioSource>();
    ASSERT_NE(music.Clip(), nullptr);
    EXPECT_EQ(music.Clip()->Channels(), 2);
    EXPECT_EQ(music.Clip()->Frequency(), 44100);
    EXPECT_NEAR(music.Clip()->Length(), 1.0f, 1e-3f);

    // Loaded once, shared by everything that names it.
    EXPECT_EQ(&AudioClipLibrary::Instance().Load("audio/shot"), shot.Clip());
}

TEST_F(AudioClipTest, BadSoundReferencesNameTheFileAndTheField) {
    // The file exists but cannot be decoded, which must be reported differently from a missing
    // one.
    Testing::WriteText(Assets() / "audio/broken.wav", "RIFF, but not really");
    struct Case {
        const char* clip;
        const char* message;
    };
    // The order matters: each case is written as t0, t1 or t2 and its message holds that name. The
    // last case lacks the @ that marks a reference.
    const Case cases[] = {
        {R"("@audio/missing")",
         "assets/templates/t0.json: components[0].clip: no sound \"audio/missing\" "
         "(assets/audio/missing.wav or .ogg)"},
        {R"("@audio/broken")",
         "assets/templates/t1.json: components[0].clip: assets/audio/broken.wav: cannot read "
         "the sound: "},
        {R"("audio/shot")", "assets/templates/t2.json: components[0].clip: expected a reference"},
    };
    int i = 0;
    for (const Case& c : cases) {
        std::string name = "templates/t" + std::to_string(i++);
        Testing::WriteText(
            Assets() / (name + ".json"),
            std::string(R"({"components": [{"type": "AudioSource", "clip": )") + c.clip + "}]}");
        try {
            db->LoadTemplate(name);
            ADD_FAILURE() << "loaded " << c.clip;
        } catch (const AssetError& e) {
            // Only the start is compared, because the broken file's message goes on with a reason
            // after the colon.
            EXPECT_TRUE(std::string(e.what()).starts_with(c.message)) << e.what();
        }
    }
}

TEST_F(AudioClipTest, ClipsMadeInCodeAreFoundByPath) {
    // 2205 mono samples at 22050 Hz last 0.1 s.
    std::vector<float> samples(2205, 0.25f);
    AudioClipLibrary& library = AudioClipLibrary::Instance();
    const AudioClip& clip =
        library.Add("audio/beep", AudioClip::FromSamples("beep", 1, 22050, samples));
    EXPECT_NEAR(clip.Length(), 0.1f, 1e-5f);
    // Floats are stored as 16-bit values: 0.25 * 32767 = 8191.75, rounded to 8192.
    EXPECT_EQ(clip.Data()[0], static_cast<int16_t>(std::lround(0.25f * 32767)));
    EXPECT_EQ(&library.Load("audio/beep"), &clip);
    // A path can be added once; a second clip is refused instead of replacing the first.
    EXPECT_THROW(library.Add("audio/beep", AudioClip::Silence("again", 1)), std::logic_error);
    // 2205 divides evenly into three channels, so it is the channel count that is refused, not a
    // partial last frame.
    EXPECT_THROW(AudioClip::FromSamples("bad", 3, 22050, samples), std::invalid_argument);
}

TEST_F(AudioClipTest, MixerGroupsInACircleOrOutOfRangeAreAuthoringErrors) {
    Testing::WriteText(
        Assets() / "audio/mixer/a.json",
        R"({"type": "AudioMixerGroup", "name": "A", "volume": 0.5, "parent": "@audio/mixer/b"})");
    Testing::WriteText(Assets() / "audio/mixer/b.json",
                       R"({"type": "AudioMixerGroup", "volume": 0.5, "parent": "@audio/mixer/a"})");
    try {
        db->Load<AudioMixerGroup>("audio/mixer/a");
        FAIL() << "a circle of parents was accepted";
    } catch (const AssetError& e) {
        // The circle is listed from the group asked for back to itself. A has an authored name,
        // while b takes its name from its file.
        EXPECT_STREQ(e.what(),
                     "assets/audio/mixer/a.json: parent: the groups form a circle: "
                     "A > b > A");
    }
    // The group loaded on the way (it points at the one refused) went with it.
    Testing::WriteText(Assets() / "audio/mixer/a.json",
                       R"({"type": "AudioMixerGroup", "name": "A", "volume": 0.5})");
    // With a.json rewritten without a parent, b loads afresh and gets 0.5 * 0.5.
    auto& b = db->Load<AudioMixerGroup>("audio/mixer/b");
    EXPECT_FLOAT_EQ(b.EffectiveVolume(), 0.25f);

    Testing::WriteText(Assets() / "audio/mixer/loud.json",
                       R"({"type": "AudioMixerGroup", "volume": 1.5})");
    try {
        db->Load<AudioMixerGroup>("audio/mixer/loud");
        FAIL() << "a volume above 1 was accepted";
    } catch (const AssetError& e) {
        EXPECT_STREQ(e.what(), "assets/audio/mixer/loud.json: volume: must be at most 1, not 1.5");
    }
}

}  // namespace
