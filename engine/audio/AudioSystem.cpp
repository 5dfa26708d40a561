/*
 * Keeps the list of sources that hold a voice and drives them once per frame: the frame step hands
 * the driver the real time that passed, then has each listed source push its parameters. Sources
 * enter and leave the list through Attach and Detach. When the system empties the list itself, it
 * also clears each source's back pointer and voice, so that a listed source keeps no handle into a
 * driver that is gone.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDriver.h"
#include "engine/core/Runtime.h"

namespace Engine {

AudioSystem::AudioSystem()
    : _runtime(&Runtime::Instance()),
      _driver(std::make_unique<NullAudioDriver>()),
      _lastRealTime(_runtime->TimeData().realTime) {
    _runtime->Loop().InsertAfter(FrameLoop::TimeUpdate,
                                 FrameStep{FrameStepName, [this] { Update(); }, {}});
    _pauseSubscription =
        _runtime->ApplicationPause.Subscribe([this](bool paused) { SetPaused(paused); });
}

AudioSystem::~AudioSystem() {
    // Sources outliving the service (a template's, say) must not reach back.
    for (AudioSource* source : _sources) {
        source->_system = nullptr;
        source->_voice = 0;
    }
    _sources.clear();
    _runtime->Loop().Remove(FrameStepName);
}

AudioSystem& AudioSystem::Instance() {
    return Runtime::Instance().Service<AudioSystem>();
}

// A voice is a handle of the driver that made it, so voices are destroyed and zeroed before that
// driver is replaced. The new driver is told the pause state because the swap may happen while
// paused.
void AudioSystem::SetDriver(std::unique_ptr<AudioDriver> driver) {
    for (AudioSource* source : _sources) {
        _driver->DestroyVoice(source->_voice);
        source->_system = nullptr;
        source->_voice = 0;
    }
    _sources.clear();
    _driver = driver ? std::move(driver) : std::make_unique<NullAudioDriver>();
    _driver->SetPaused(_paused);
}

void AudioSystem::SetPaused(bool paused) {
    _paused = paused;
    _driver->SetPaused(paused);
}

void AudioSystem::Update() {
    // Real time, unclamped: a long frame is as long for the sound card.
    double now = _runtime->TimeData().realTime;
    double elapsed = now - _lastRealTime;
    _lastRealTime = now;
    _driver->Update(elapsed);
    for (AudioSource* source : _sources) {
        source->PushParams();
    }
}

void AudioSystem::Attach(AudioSource& source) {
    _sources.push_back(&source);
}

void AudioSystem::Detach(AudioSource& source) {
    std::erase(_sources, &source);
}

}  // namespace Engine
