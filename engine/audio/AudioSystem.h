#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioDriver.h"
#include "engine/core/Event.h"

namespace Engine {

class AudioSource;
class Runtime;

// The engine's sound: the driver and the sources that use it. An engine service; it starts
// with the null driver, the desktop platform installs its own. Once per frame, right after the
// time update, it lets the driver advance by the real time that passed (sounds follow real
// time, not the game's time scale) and passes changed mixer volumes on to the voices. While
// the application is in the background every voice is held.
class AudioSystem {
public:
    static constexpr const char* FrameStepName = "Audio";

    // Joins the running engine's frame loop.
    AudioSystem();
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static AudioSystem& Instance();

    AudioDriver& Driver() { return *_driver; }
    // Null means the null driver. What was playing stops.
    void SetDriver(std::unique_ptr<AudioDriver> driver);

    bool Paused() const { return _paused; }
    void SetPaused(bool paused);

    // The frame step.
    void Update();

    // Sources holding a voice.
    int ActiveSourceCount() const { return static_cast<int>(_sources.size()); }

private:
    friend class AudioSource;
    void Attach(AudioSource& source);
    void Detach(AudioSource& source);

    Runtime* _runtime;
    std::unique_ptr<AudioDriver> _driver;
    std::vector<AudioSource*> _sources;
    double _lastRealTime = 0;
    bool _paused = false;
    Subscription _pauseSubscription;
};

}  // namespace Engine
