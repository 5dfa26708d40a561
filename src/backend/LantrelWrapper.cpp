/*
 * Ties the backend to the game's lifecycle: the player session, analytics, the start-up steps and
 * the terms of service. OnCreate lays the settings over the content fields, opens the local stores
 * and, if the configuration is usable, builds the client and session; otherwise the game plays
 * offline. Session retries run on the client's timers, which advance only while Update is called.
 * Events go to the device queue until OnSessionReady creates the analytics object over that same
 * queue. The shared _alive pointer lets late callbacks find out that the wrapper is gone.
 */
#include "src/backend/LantrelWrapper.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "src/backend/MinimalTermsDialog.h"

namespace Rollshot::Backend {
namespace {

// The names have to equal the keys of BackendSettings::urls, because GetServerUrl looks addresses
// up by them. The throw catches a value outside the enum, such as a cast number.
const char* EnvironmentName(LantrelWrapper::Environment env) {
    switch (env) {
        case LantrelWrapper::Environment::Production:
            return "Production";
        case LantrelWrapper::Environment::Stage:
            return "Stage";
        case LantrelWrapper::Environment::Development:
            return "Development";
    }
    throw std::out_of_range("environment");
}

template <typename Params>
std::string FormatParameters(const Params& params) {
    std::string text;
    for (const auto& [name, value] : params) {
        if (!text.empty()) {
            text += ',';
        }
        text += fmt::format("{0}={1}", name, EventValueText(value));
    }
    return text;
}

// A name that occurs twice in a pair list keeps its last value here, while FormatParameters prints
// both.
template <typename Params>
nlohmann::json ParamsJson(const Params& params) {
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [name, value] : params) {
        json[name] = EventValueJson(value);
    }
    return json;
}

void InfoLine(std::string line) {
    Engine::Log::Write(Engine::LogLevel::Info, std::move(line));
}

}  // namespace

// These values are starting points: OnCreate can replace environment and clientId from the
// settings. The client secret is not a field and comes from the settings alone.
void LantrelWrapper::DeclareFields(Engine::FieldTable<LantrelWrapper>& f) {
    f.Field("environment", &LantrelWrapper::environment);
    f.Field("clientId", &LantrelWrapper::clientId);
    f.Field("analyticsEnabled", &LantrelWrapper::analyticsEnabled);
    f.Field("logLevel", &LantrelWrapper::logLevel);
    f.Field("productionUrl", &LantrelWrapper::productionUrl);
    f.Field("stageUrl", &LantrelWrapper::stageUrl);
    f.Field("developmentUrl", &LantrelWrapper::developmentUrl);
    f.Field("offlineTimeout", &LantrelWrapper::offlineTimeout);
}

// Callbacks keep a weak pointer to this cell. The destructor also sets it to null, so a callback
// that has already locked the cell still sees that the wrapper is gone.
LantrelWrapper::LantrelWrapper() : _alive(std::make_shared<LantrelWrapper*>(this)) {}

LantrelWrapper::~LantrelWrapper() {
    *_alive = nullptr;
}

// Fixed at compile time. __APPLE__ is defined on macOS as well as iOS, so a Mac build counts as
// Apple, not Desktop.
LantrelWrapper::Platform LantrelWrapper::BuildPlatform() {
#if defined(__ANDROID__)
    return Platform::Android;
#elif defined(__APPLE__)
    return Platform::Apple;
#else
    return Platform::Desktop;
#endif
}

std::string LantrelWrapper::GetDistributionChannel(Platform platform) {
    switch (platform) {
        case Platform::Android:
            return "GooglePlay";
        case Platform::Apple:
            return "Apple";
        case Platform::Desktop:
            return "Desktop";
    }
    throw std::out_of_range("platform");
}

std::string LantrelWrapper::GetServerUrl(Environment env) const {
    std::string name = EnvironmentName(env);
    // The "*" entry comes from ROLLSHOT_BACKEND_URL given without an environment name, so it
    // applies to whichever environment content chose and beats the named entries. Without a
    // matching entry the content field is used; it may be empty, which OnCreate turns into offline
    // play.
    if (auto it = _settings.urls.find("*"); it != _settings.urls.end()) {
        return it->second;
    }
    if (auto it = _settings.urls.find(name); it != _settings.urls.end()) {
        return it->second;
    }
    switch (env) {
        case Environment::Production:
            return productionUrl;
        case Environment::Stage:
            return stageUrl;
        case Environment::Development:
            return developmentUrl;
    }
    throw std::out_of_range("environment");
}

void LantrelWrapper::OnCreate() {
    // Can be asked offline too, where _session stays null and the answer is false.
    _waitForSessions = [this] { return _session && _session->GetCurrentPlayer(); };
    Engine::Runtime& runtime = Engine::Runtime::Instance();
    const std::filesystem::path& dataDir = runtime.PersistentDataPath();
    std::filesystem::path folder = dataDir / "Backend";

    _settings = BackendSettings::Load(dataDir);
    for (const std::string& problem : _settings.problems) {
        Engine::Log::Warning("Backend settings: {}", problem);
    }
    if (_settings.environment) {
        for (const auto& [name, value] : Engine::EnumNames<Environment>::values) {
            if (name == *_settings.environment) {
                environment = value;
            }
        }
    }
    if (_settings.clientId) {
        clientId = *_settings.clientId;
    }
    _clientSecret = _settings.clientSecret.value_or("");

    // Both stores are opened before the configuration is judged, because the terms and the event
    // queue are used offline too.
    _terms = std::make_unique<TermsStore>(folder / TermsStore::FileName);
    if (analyticsEnabled) {
        _queue = std::make_unique<EventQueue>(folder / EventQueue::FileName);
    }
    _social = SocialSdk([this] {
        // No social SDK on this platform: the activation is the game's own event.
        Enqueue("AppActivation", {{"Channel", GetDistributionChannel(BuildPlatform())}});
    });

    std::string channel = GetDistributionChannel(BuildPlatform());
    SessionParameters parameters;
    parameters.ServerUrl = GetServerUrl(environment);
    parameters.ClientId = clientId;
    parameters.ClientSecret = _clientSecret;
    parameters.ClientVersion = runtime.Version();
    parameters.DistributionChannel = channel;

    std::string why;
    if (parameters.ServerUrl.empty()) {
        why =
            std::string("no base address for the ") + EnvironmentName(environment) + " environment";
    } else if (std::string bad = CheckBaseAddress(parameters.ServerUrl); !bad.empty()) {
        why = "base address " + parameters.ServerUrl + ": " + bad;
    } else if (parameters.ClientId.empty() || parameters.ClientSecret.empty()) {
        why = "no client id or client secret in the settings";
    }
    if (!why.empty()) {
        Engine::Log::Warning("Backend not configured ({}); playing offline", why);
        // _client and _session stay null from here on. Update and the terms wait test for that,
        // and events remain in the queue.
        return;
    }
    _client = std::make_unique<BackendClient>(std::move(parameters), dataDir);
    if (runtime.IsDevelopmentBuild() && logLevel > LogLevel::Minimal) {
        _client->EnableInternalLogger(false);
    }
    _session = std::make_unique<Session>(*_client);
    _onPause = runtime.ApplicationPause.Subscribe([this](bool paused) {
        if (!_client) {
            return;
        }
        if (paused) {
            _client->Suspend();
        } else {
            _client->Activate();
        }
    });
    // Comes last, because OnSessionReady uses _terms and _queue, and a failure schedules its retry
    // on _client.
    StartSession();
}

void LantrelWrapper::StartSession() {
    if (!_session || _session->GetCurrentPlayer()) {
        return;
    }
    // The flag handed to OnSessionFailed, true for a restore and false for a registration, decides
    // whether a lost player leads to registration without delay.
    if (_session->HasRestorableSession()) {
        _session->Restore(
            [this] {
                if (Info()) {
                    InfoLine("Lantrel.Session successfully initialized. Player " +
                             _session->GetCurrentPlayer()->CustomerId + " restored");
                }
                OnSessionReady();
            },
            [this](SessionError error) {
                if (Info()) {
                    InfoLine(std::string("Failed to initialize Session, restore failed: ") +
                             ToString(error));
                }
                OnSessionFailed(error, true);
            });
    } else {
        _session->RegisterPlayer(
            [this] {
                if (Info()) {
                    InfoLine("Lantrel.Session successfully initialized. Player " +
                             _session->GetCurrentPlayer()->CustomerId + "  registered.");
                }
                OnSessionReady();
            },
            [this](SessionError error) {
                if (Info()) {
                    InfoLine(std::string("Failed to init Session, unable to register player: ") +
                             ToString(error));
                }
                OnSessionFailed(error, false);
            });
    }
}

void LantrelWrapper::OnSessionReady() {
    // A success starts the backoff over. The analytics object is created once, even if this runs
    // again.
    _sessionFailures = 0;
    if (analyticsEnabled && _queue && !_analytics) {
        _analytics = std::make_unique<Analytics>(*_session, *_queue);
    }
    TosDialog::SyncStoredAcceptance(*_session, *_terms);
}

void LantrelWrapper::OnSessionFailed(SessionError error, bool restoring) {
    if (error == SessionError::ErrorSessionAlreadyInitialized) {
        return;
    }
    // A token the backend no longer knows is gone from the device: register at once.
    bool registerNow = restoring && (error == SessionError::ErrorPlayerNotFound ||
                                     error == SessionError::ErrorPlayerDeleted);
    // The counter grows only when BackoffSeconds is called: failures in a row wait 0.5, 1, 2 s and
    // so on up to 30 s, with no limit on the retries. A delay of 0 still goes through a timer, so
    // StartSession runs from Update and not inside the failing callback.
    double delay = registerNow ? 0 : BackoffSeconds(_sessionFailures++);
    _client->After(delay, [this] { StartSession(); });
}

void LantrelWrapper::Update() {
    if (_client) {
        _client->Update();
    }
}

void LantrelWrapper::OnDestroy() {
    _onPause = {};
    // Analytics is disposed before the session it was built on.
    if (_analytics) {
        _analytics->Dispose();
    }
    if (_session) {
        _session->Dispose();
    }
}

// ---- analytics

void LantrelWrapper::LogSending(const std::string& eventName, const std::string& parameters) const {
    if (!Info()) {
        return;
    }
    if (parameters.empty()) {
        InfoLine("Sending event " + eventName);
    } else {
        InfoLine("Sending event " + eventName + " with parameters " + parameters);
    }
}

// Until the analytics object exists, the event is queued directly; afterwards Analytics gets the
// original values. Converting first means that an unsupported type throws before anything is
// logged or stored, on both routes.
void LantrelWrapper::SendEvent(const std::string& eventName, const EventParamPairs& eventParams) {
    if (!analyticsEnabled) {
        return;
    }
    nlohmann::json params = ParamsJson(eventParams);  // a wrong value type throws here
    LogSending(eventName, FormatParameters(eventParams));
    if (_analytics) {
        _analytics->Log(eventName, eventParams);
    } else {
        Enqueue(eventName, std::move(params));
    }
}

void LantrelWrapper::SendEvent(const std::string& eventName, const EventParamMap& eventParams) {
    if (!analyticsEnabled) {
        return;
    }
    nlohmann::json params = ParamsJson(eventParams);
    LogSending(eventName, FormatParameters(eventParams));
    if (_analytics) {
        _analytics->Log(eventName, eventParams);
    } else {
        Enqueue(eventName, std::move(params));
    }
}

void LantrelWrapper::Enqueue(const std::string& eventName, nlohmann::json params) {
    if (!analyticsEnabled || !_queue) {
        return;
    }
    // Kept on the device until a session delivers it.
    _queue->Push(eventName, std::move(params));
    // The event entered the queue without Analytics::Log, so an existing Analytics is asked to
    // flush.
    if (_analytics) {
        _analytics->Flush();
    }
}

// ---- start-up step

void LantrelWrapper::Initialize(std::function<void()> onComplete) {
    // The steps are chained by callbacks, tracking before social. onComplete is moved out of the
    // mutable lambda, so TrackingStep may call it only once. When neither step has to wait,
    // onComplete runs before Initialize returns.
    TrackingStep([this, onComplete = std::move(onComplete)]() mutable {
        SocialStep(std::move(onComplete));
    });
}

void LantrelWrapper::TrackingStep(std::function<void()> next) {
    if (!TrackingAuthorization::IsAvailable()) {
        next();
        return;
    }
    // Only an undetermined status leads to a request; an earlier answer is taken over and the
    // chain goes on at once. Until the player answers, _trackingEnabled is false.
    TrackingAuthorization::Status status = TrackingAuthorization::GetStatus();
    _trackingEnabled = status == TrackingAuthorization::Status::Authorized;
    if (status != TrackingAuthorization::Status::NotDetermined) {
        next();
        return;
    }
    _trackingAuthorization = std::make_unique<TrackingAuthorization>();
    std::weak_ptr<LantrelWrapper*> alive = _alive;
    _trackingAuthorization->RequestAuthorization(
        [this, alive, next = std::move(next)](TrackingAuthorization::Status answer) {
            auto guard = alive.lock();
            if (!guard || !*guard) {
                return;
            }
            _trackingEnabled = answer == TrackingAuthorization::Status::Authorized;
            next();
        });
}

void LantrelWrapper::SocialStep(std::function<void()> next) {
    if (_social.IsInitialized()) {
        next();
        return;
    }
    _social.Init([this, next = std::move(next)] {
        if (_social.IsInitialized()) {
            _social.SetAdvertiserIdCollectionEnabled(true);
            _social.ActivateApp();
        } else {
            Engine::Log::Error("Failed to Initialize Facebook SDK");
        }
        // Runs on both outcomes, so a failed social SDK is logged but does not hold up start-up.
        next();
    });
}

// ---- terms of service

ITermsDialogView& LantrelWrapper::View() {
    // Looked up on each call, so a view registered later takes over. The fallback is created once
    // and kept, because the dialog receives a reference to it.
    if (auto* view = Engine::Runtime::Instance().FindService<ITermsDialogView>()) {
        return *view;
    }
    if (!_defaultView) {
        _defaultView = std::make_unique<MinimalTermsDialog>();
    }
    return *_defaultView;
}

void LantrelWrapper::Show(std::function<void(bool)> onComplete) {
    StartRoutine(ShowTerms(std::move(onComplete)));
}

// onComplete is taken by value so that the coroutine frame owns it across the wait; a reference
// could dangle once Show returns. offlineTimeout counts in seconds.
Engine::Routine LantrelWrapper::ShowTerms(std::function<void(bool)> onComplete) {
    Clock::time_point giveUp = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                  std::chrono::duration<double>(offlineTimeout));
    // Ends when a player is known, when there is no client to wait for, or at the deadline,
    // whichever comes first.
    co_await Engine::WaitUntil{
        [this, giveUp] { return _waitForSessions() || !_client || Clock::now() >= giveUp; }};
    OpenTermsDialog(onComplete);
}

void LantrelWrapper::OpenTermsDialog(const std::function<void(bool)>& onComplete) {
    std::weak_ptr<LantrelWrapper*> alive = _alive;
    // Asked again because the wait may have ended without a player; with a null session the dialog
    // relies on what the device remembers.
    Session* online = _waitForSessions() ? _session.get() : nullptr;
    auto dialog = std::make_shared<TosDialog>(online, "", View(), *_terms);
    dialog->Initialize(
        [this, alive, dialog, onComplete](TosState state) {
            auto guard = alive.lock();
            if (guard && *guard) {
                CheckTerms(dialog, state, onComplete);
            }
        },
        [this, alive, onComplete](int, const std::string&) {
            auto guard = alive.lock();
            if (!guard || !*guard) {
                return;
            }
            // The backend cannot say: the device's memory decides.
            auto offline = std::make_shared<TosDialog>(nullptr, "", View(), *_terms);
            offline->Initialize([this, offline, onComplete](
                                    TosState state) { CheckTerms(offline, state, onComplete); },
                                nullptr);
        });
}

// Repeats until acceptance: any other state shows the dialog again, and its answer comes back
// here. onComplete therefore receives true or is not called at all; a player who declines sees the
// terms again.
void LantrelWrapper::CheckTerms(const std::shared_ptr<TosDialog>& dialog, TosState state,
                                const std::function<void(bool)>& onComplete) {
    if (state == TosState::TosStateAccepted) {
        onComplete(true);
        return;
    }
    std::weak_ptr<LantrelWrapper*> alive = _alive;
    dialog->Show([this, alive, dialog, onComplete](TosState next) {
        auto guard = alive.lock();
        if (guard && *guard) {
            CheckTerms(dialog, next, onComplete);
        }
    });
}

}  // namespace Rollshot::Backend
