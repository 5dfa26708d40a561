// rollshot-server: the backend the game talks to. See --help.
#include <csignal>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "server/Api.h"
#include "server/HttpServer.h"
#include "server/OpenStore.h"
#include "server/ServerLog.h"
#include "server/Settings.h"

namespace {

bool IsLoopback(const std::string& address) {
    return address == "localhost" || address == "::1" || address.rfind("127.", 0) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace Rollshot::Server;
    Logger logger = StandardErrorLogger();
    ServerSettings settings;
    try {
        settings =
            LoadSettings(std::vector<std::string>(argv + 1, argv + argc), ProcessEnvironment());
    } catch (const SettingsError& error) {
        std::fprintf(stderr, "rollshot-server: %s\n", error.what());
        return 2;
    }
    if (settings.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }

    // Block the stop signals before any thread starts, so only sigwait below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    try {
        std::unique_ptr<Store> store = OpenStore(settings);
        logger("store: " + store->Describe());
        Api api(*store,
                ApiSettings{settings.clientId, settings.clientSecret, settings.operatorToken,
                            settings.termsVersion},
                logger);
        HttpServerOptions options;
        options.bind = settings.bind;
        options.port = settings.port;
        options.threads = settings.threads;
        options.tlsCertificate = settings.tlsCertificate;
        options.tlsKey = settings.tlsKey;
        HttpServer server(api, options, logger);
        int port = server.Start();
        if (!server.Tls() && !IsLoopback(settings.bind)) {
            logger("warning: serving plain HTTP on " + settings.bind +
                   ": the client secret and tokens cross the network unencrypted; use --tls-cert");
        }
        if (settings.operatorToken.empty()) {
            logger("no operator token set: the event read-out is switched off");
        }
        // The one line on standard output, for scripts that asked for a free port.
        std::string address = settings.bind.find(':') != std::string::npos
                                  ? "[" + settings.bind + "]"
                                  : settings.bind;
        std::printf("rollshot-server listening on %s://%s:%d\n", server.Tls() ? "https" : "http",
                    address.c_str(), port);
        std::fflush(stdout);

        int received = 0;
        sigwait(&stopSignals, &received);
        logger(std::string("stopping on ") + (received == SIGINT ? "SIGINT" : "SIGTERM"));
        server.Stop();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "rollshot-server: %s\n", error.what());
        return 1;
    }
    return 0;
}
