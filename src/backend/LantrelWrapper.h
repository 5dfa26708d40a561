#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "src/backend/Analytics.h"
#include "src/backend/BackendClient.h"
#include "src/backend/BackendSettings.h"
#include "src/backend/EventQueue.h"
#include "src/backend/IAnalyticsManager.h"
#include "src/backend/ICorvash.h"
#include "src/backend/ITermsDialogView.h"
#include "src/backend/ITermsOfService.h"
#include "src/backend/Session.h"
#include "src/backend/SocialSdk.h"
#include "src/backend/TermsStore.h"
#include "src/backend/TosDialog.h"
#include "src/backend/TrackingAuthorization.h"

namespace Rollshot::Backend {

// The game's one door to the backend: opens the session at creation (restoring this device's
// player or registering a new one, tried again with backoff while it fails), runs the start-up
// step, settles the terms of service and carries analytics events. Without a session the game
// goes on: after `offlineTimeout` seconds the terms are settled from what the device remembers,
// and events wait in the on-device queue for a later session.
class LantrelWrapper : public Engine::Component,
                       public IAnalyticsManager,
                       public ITermsOfService,
                       public ICorvash {
public:
    enum class Environment { Production = 0, Stage = 1, Development = 2 };
    // Desktop is this game's own: the desktop build introduces itself as such.
    enum class Platform { Apple = 0, Android = 1, Desktop = 2 };
    enum class LogLevel { None = 0, Minimal = 1, Full = 2 };

    Environment environment = Environment::Production;
    // Settings in the data directory and the environment override it; the secret comes only
    // from there (see BackendSettings).
    std::string clientId;
    bool analyticsEnabled = true;
    LogLevel logLevel = LogLevel::None;
    // Base addresses of the environments, unless the settings name others.
    std::string productionUrl;
    std::string stageUrl;
    std::string developmentUrl;
    // Seconds without a session after which the terms are settled on the device.
    float offlineTimeout = 5;

    static void DeclareFields(Engine::FieldTable<LantrelWrapper>& f);

    LantrelWrapper();
    ~LantrelWrapper() override;

    // IAnalyticsManager
    void SendEvent(const std::string& eventName, const EventParamPairs& eventParams) override;
    void SendEvent(const std::string& eventName, const EventParamMap& eventParams) override;
    // ITermsOfService
    void Show(std::function<void(bool)> onComplete) override;
    // ICorvash
    void Initialize(std::function<void()> onComplete) override;

    void OnCreate() override;
    void Update() override;
    void OnDestroy() override;

    std::string GetServerUrl(Environment env) const;
    static std::string GetDistributionChannel(Platform platform);
    // The platform this build runs on.
    static Platform BuildPlatform();

    // For tests and the debug view.
    Session* GetSession() const { return _session.get(); }
    Analytics* GetAnalytics() const { return _analytics.get(); }
    EventQueue* Queue() const { return _queue.get(); }
    TermsStore* Terms() const { return _terms.get(); }
    SocialSdk& Social() { return _social; }
    bool TrackingEnabled() const { return _trackingEnabled; }
    // False when the settings name no usable backend: the game plays offline.
    bool BackendConfigured() const { return _client != nullptr; }

private:
    using Clock = std::chrono::steady_clock;

    bool Info() const { return logLevel > LogLevel::None; }
    void StartSession();
    void OnSessionReady();
    void OnSessionFailed(SessionError error, bool restoring);
    void LogSending(const std::string& eventName, const std::string& parameters) const;
    void Enqueue(const std::string& eventName, nlohmann::json params);
    Engine::Routine ShowTerms(std::function<void(bool)> onComplete);
    void OpenTermsDialog(const std::function<void(bool)>& onComplete);
    void CheckTerms(const std::shared_ptr<TosDialog>& dialog, TosState state,
                    const std::function<void(bool)>& onComplete);
    void TrackingStep(std::function<void()> next);
    void SocialStep(std::function<void()> next);
    ITermsDialogView& View();

    std::function<bool()> _waitForSessions;
    std::string _clientSecret;
    BackendSettings _settings;
    // Declared before the client, so that the client (and with it every pending answer) goes
    // first.
    std::unique_ptr<EventQueue> _queue;
    std::unique_ptr<TermsStore> _terms;
    std::unique_ptr<Session> _session;
    std::unique_ptr<Analytics> _analytics;
    std::unique_ptr<TrackingAuthorization> _trackingAuthorization;
    bool _trackingEnabled = false;
    SocialSdk _social;
    std::unique_ptr<ITermsDialogView> _defaultView;
    int _sessionFailures = 0;
    Engine::Subscription _onPause;
    std::shared_ptr<LantrelWrapper*> _alive;
    std::unique_ptr<BackendClient> _client;
};

}  // namespace Rollshot::Backend

template <>
struct Engine::EnumNames<Rollshot::Backend::LantrelWrapper::Environment> {
    using E = Rollshot::Backend::LantrelWrapper::Environment;
    static constexpr std::array<std::pair<std::string_view, E>, 3> values{
        {{"Production", E::Production}, {"Stage", E::Stage}, {"Development", E::Development}}};
};

template <>
struct Engine::EnumNames<Rollshot::Backend::LantrelWrapper::LogLevel> {
    using E = Rollshot::Backend::LantrelWrapper::LogLevel;
    static constexpr std::array<std::pair<std::string_view, E>, 3> values{
        {{"None", E::None}, {"Minimal", E::Minimal}, {"Full", E::Full}}};
};
