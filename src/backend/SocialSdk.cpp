#include "src/backend/SocialSdk.h"

namespace Rollshot::Backend {

void SocialSdk::Init(std::function<void()> onInitialized) {
    _initialized = true;
    if (onInitialized) {
        onInitialized();
    }
}

void SocialSdk::ActivateApp() {
    ++_activations;
    if (_onActivation) {
        _onActivation();
    }
}

}  // namespace Rollshot::Backend
