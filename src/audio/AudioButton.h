#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "src/audio/AudioData.h"

namespace Rollshot::Audio {

// The click sound of a button: plays "clickAudioData" whenever the clickable component on the
// same scene object (an IClickable) is clicked.
class AudioButton : public Engine::Component {
public:
    static void DeclareFields(Engine::FieldTable<AudioButton>& f);

    const AudioData* ClickAudioData() const { return clickAudioData; }

    void OnCreate() override;

private:
    void OnClick() const;

    const AudioData* clickAudioData = nullptr;
    Engine::Subscription _clickSubscription;
};

}  // namespace Rollshot::Audio
