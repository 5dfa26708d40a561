#pragma once

#include <functional>

namespace Rollshot::Backend {

// The social network SDK's start-up. On a desktop there is no such SDK: this layer initialises
// at once, and an app activation goes into the game's own analytics through `onActivation`.
class SocialSdk {
public:
    explicit SocialSdk(std::function<void()> onActivation = nullptr)
        : _onActivation(std::move(onActivation)) {}

    bool IsInitialized() const { return _initialized; }
    // `onInitialized` runs when the start-up finished, well or not (see IsInitialized).
    void Init(std::function<void()> onInitialized);
    void SetAdvertiserIdCollectionEnabled(bool enabled) { _advertiserIdCollection = enabled; }
    bool AdvertiserIdCollectionEnabled() const { return _advertiserIdCollection; }
    void ActivateApp();
    int Activations() const { return _activations; }

private:
    std::function<void()> _onActivation;
    bool _initialized = false;
    bool _advertiserIdCollection = false;
    int _activations = 0;
};

}  // namespace Rollshot::Backend
