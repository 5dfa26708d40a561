/*
 * Plays complete starts of the game against a fake backend and checks what reaches the server, the
 * log, the terms dialog and the data directory. A test usually boots a GameWorld, runs frames
 * until a condition holds, then compares the backend's records with what was sent. Worlds opened
 * one after another on the same directory stand for restarts of one device, so each earlier world
 * has to leave its scope before the next begins. Stopping the backend, or making it fail, between
 * or during those starts produces the offline and retry cases.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

#include "engine/core/Log.h"
#include "src/backend/LantrelWrapper.h"
#include "src/data/PlayerModel.h"
#include "tests/backend/FakeBackend.h"
#include "tests/backend/GameWorld.h"
#include "tests/support/TempDir.h"

using Engine::LogCapture;
using Engine::LogLevel;
using Rollshot::Backend::EventParamMap;
using Rollshot::Backend::EventParamPairs;
using Rollshot::Backend::LantrelWrapper;
using Testing::FakeBackend;
using Testing::GameWorld;

namespace {

// Matches only at the start of a line: rfind with position 0 cannot find the prefix further in. It
// serves lines whose ending varies, such as those that go on with a player id.
bool HasLine(const LogCapture& log, const std::string& prefix) {
    for (const std::string& line : log.Messages(LogLevel::Info)) {
        if (line.rfind(prefix, 0) == 0) {
            return true;
        }
    }
    return false;
}

class WrapperTest : public ::testing::Test {
protected:
    // The members declared below are constructed before this body runs, so the directory and the
    // server's address already exist when the settings are written.
    WrapperTest() { Testing::WriteBackendSettings(data.Path(), backend.Url()); }

    // Call it only after Boot, since it uses Wrapper() without a null check. The session and its
    // player may each still be missing while the start-up request is under way.
    bool HasSession(GameWorld& world) {
        return world.Wrapper()->GetSession() && world.Wrapper()->GetSession()->GetCurrentPlayer();
    }

    std::vector<std::string> EventNames() {
        std::vector<std::string> names;
        for (const auto& e : backend.Events()) {
            names.push_back(e.name);
        }
        return names;
    }

    Testing::TempDir data;
    FakeBackend backend;
};

TEST_F(WrapperTest, AFirstStartRegistersAndALaterOneRestoresThenSettlesTheTerms) {
    std::string player;
    {
        // Declared before the world, so it captures the start-up lines and outlives the world that
        // writes them.
        LogCapture log;
        GameWorld world(data.Path());
        world.Boot();
        // A new player goes home at once, without waiting for the backend.
        world.RunFrames(2);
        EXPECT_TRUE(world.AtHome());
        ASSERT_TRUE(world.RunUntil([&] { return HasSession(world); }));
        player = world.Wrapper()->GetSession()->GetCurrentPlayer()->CustomerId;
        EXPECT_TRUE(log.Contains(
            LogLevel::Info,
            "Lantrel.Session successfully initialized. Player " + player + "  registered."));
        EXPECT_EQ(world.Terms().presented, 0);
        EXPECT_NE(world.Wrapper()->GetAnalytics(), nullptr);
        // The optional keeps "no answer yet" apart from "answered false": the wait ends on either
        // answer, and the check after it tells them apart.
        std::optional<bool> fetched;
        world.Wrapper()->GetSession()->FetchCurrentPlayer([&](bool ok) { fetched = ok; });
        ASSERT_TRUE(world.RunUntil([&] { return fetched.has_value(); }));
        EXPECT_TRUE(*fetched);
        EXPECT_EQ(world.Wrapper()->GetSession()->GetCurrentPlayer()->CreatedAt, 1767225600);
    }
    // The first world is gone by here, so what the second start knows of the player comes from the
    // data directory and the backend.
    EXPECT_EQ(backend.Registrations(), 1);
    // The mask drops the file type bits and leaves the permissions: the session token may be read
    // and written by its owner and by nobody else.
    struct stat info {};
    ASSERT_EQ(::stat((data / "Backend" / "session.token").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    LogCapture log;
    GameWorld world(data.Path());
    world.Terms().answers = {false, false};  // dismissed twice, then left open
    world.Boot();
    ASSERT_TRUE(world.RunUntil([&] { return world.Terms().Waiting(); }));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Lantrel.Session successfully initialized. Player " +
                                                 player + " restored"));
    // Two scripted refusals each bring the dialog back, and the third showing finds the script
    // empty and waits: 2 + 1 = 3. Meanwhile the game stays in the boot scene and the backend has
    // no acceptance on record.
    EXPECT_EQ(world.Terms().presented, 3);
    EXPECT_EQ(world.SceneName(), "Boot");
    EXPECT_FALSE(backend.TermsAccepted(player));

    EXPECT_NE(world.Wrapper()->GetAnalytics(), nullptr);
    world.Terms().Answer(true);
    ASSERT_TRUE(world.RunUntil([&] { return world.AtHome(); }));
    EXPECT_TRUE(backend.TermsAccepted(player));
    // Still one registration over both starts, plus one restore: the second start used the saved
    // token instead of creating another player.
    EXPECT_EQ(backend.Registrations(), 1);
    EXPECT_EQ(backend.Restores(), 1);
}

TEST_F(WrapperTest, EventsSentBeforeTheSessionArriveOnceInOrder) {
    LogCapture log;
    GameWorld world(data.Path());
    world.Boot();
    LantrelWrapper& wrapper = *world.Wrapper();
    // Guards the premise: the three events below have to be sent while there is no session yet.
    ASSERT_FALSE(HasSession(world));
    wrapper.SendEvent("StageStarted", EventParamPairs{{"StageNumber", 1}});
    wrapper.SendEvent("StageComplete", EventParamMap{{"StageNumber", 1}, {"Coins", 12.5f}});
    wrapper.SendEvent("Opened", EventParamPairs{});
    EXPECT_TRUE(backend.Events().empty());
    // Until the last answer is in: the queue lets go of an event only then.
    ASSERT_TRUE(world.RunUntil([&] { return wrapper.Queue()->Size() == 0; }));

    // The social start-up's activation is the game's own event.
    std::vector<std::string> expected{"AppActivation", "StageStarted", "StageComplete", "Opened"};
    EXPECT_EQ(EventNames(), expected);
    EXPECT_EQ(backend.Duplicates(), 0);
    auto events = backend.Events();
    EXPECT_EQ(events[1].params["StageNumber"], 1);
    EXPECT_EQ(events[2].params["Coins"], 12.5);
    EXPECT_EQ(wrapper.Queue()->Size(), 0u);
    // Coins is logged before StageNumber although the map above was written the other way round,
    // so a map's parameters are expected in key order.
    for (const char* line : {"Sending event StageStarted with parameters StageNumber=1",
                             "Sending event StageComplete with parameters Coins=12.5,StageNumber=1",
                             "Sending event Opened"}) {
        EXPECT_TRUE(log.Contains(LogLevel::Info, line)) << line;
    }

    // After the session, an event goes straight out.
    wrapper.SendEvent("StageComplete", EventParamPairs{{"StageNumber", 3}});
    // Four events arrived earlier, so the fifth, at index 4, is this one.
    ASSERT_TRUE(world.RunUntil([&] { return backend.Events().size() == 5; }));
    EXPECT_EQ(backend.Events()[4].params["StageNumber"], 3);
    // A value of a type events cannot carry is a programming error.
    EXPECT_THROW(wrapper.SendEvent("Bad", EventParamPairs{{"What", std::vector<int>{}}}),
                 std::bad_any_cast);
}

TEST_F(WrapperTest, WithTheServerDownTheGameGoesHomeAndDeliversOnceItIsBack) {
    // A returning player who accepted the terms on an earlier start.
    {
        GameWorld world(data.Path());
        world.Boot();
        ASSERT_TRUE(world.RunUntil([&] { return HasSession(world); }));
        // Scripted only once the session exists, for the Show call below. `done` takes the
        // callback's own value, so the wait ends only on an acceptance, and leaving the scope
        // closes this start before the server stops.
        world.Terms().answers = {true};
        bool done = false;
        world.Wrapper()->Show([&](bool ok) { done = ok; });
        ASSERT_TRUE(world.RunUntil([&] { return done; }));
    }
    backend.Stop();

    LogCapture log;
    GameWorld world(data.Path());
    world.Boot();
    world.Wrapper()->SendEvent("StageStarted", EventParamPairs{{"StageNumber", 2}});
    auto start = std::chrono::steady_clock::now();
    // The limit of 20 seconds leaves ample room above the offline time-out, which is checked below
    // to have taken at least 4.5 seconds.
    ASSERT_TRUE(world.RunUntil([&] { return world.AtHome(); }, 20));
    double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(waited, 4.5);  // the offline time-out, not an answer, let it through
    EXPECT_FALSE(HasSession(world));
    EXPECT_EQ(world.Terms().presented, 0);  // accepted before: not asked again
    EXPECT_TRUE(HasLine(log, "Failed to initialize Session, restore failed: ErrorNetworkFailure"));
    // The backend still holds the events of the earlier start, so the new ones are found relative
    // to this count.
    size_t before = backend.Events().size();

    backend.Start();
    // Nothing here tells the game that the server is back. It has to find out through its own
    // retries, hence the longer limit.
    ASSERT_TRUE(world.RunUntil([&] { return HasSession(world); }, 40));
    ASSERT_TRUE(world.RunUntil([&] { return world.Wrapper()->Queue()->Size() == 0; }));
    auto events = backend.Events();
    // Exactly two are new: this start's activation and the StageStarted sent while the server was
    // down, in the order in which they were queued.
    ASSERT_EQ(events.size(), before + 2);
    EXPECT_EQ(events[before].name, "AppActivation");
    EXPECT_EQ(events[before + 1].name, "StageStarted");
    EXPECT_EQ(backend.Duplicates(), 0);
}

TEST_F(WrapperTest, AFirstStartOfflineShowsTheGamesOwnTermsUntilAccepted) {
    backend.Stop();
    {
        GameWorld world(data.Path());
        world.Boot();
        world.RunFrames(2);
        EXPECT_TRUE(world.AtHome());  // a new player never waits
    }
    GameWorld world(data.Path());
    world.Terms().answers = {false};
    world.Boot();
    ASSERT_TRUE(world.RunUntil([&] { return world.Terms().Waiting(); }, 20));
    // The scripted refusal uses up the first showing and the second waits for an answer: 1 + 1 =
    // 2.
    EXPECT_EQ(world.Terms().presented, 2);
    EXPECT_EQ(world.SceneName(), "Boot");
    world.Terms().Answer(true);
    // Two frames are enough because an acceptance made offline needs no reply from the server
    // before the game moves on.
    world.RunFrames(2);
    EXPECT_TRUE(world.AtHome());
    EXPECT_TRUE(world.Wrapper()->Terms()->Get().accepted);
    // The device keeps two separate facts, accepted and synced. The second stays false until the
    // backend has been told.
    EXPECT_FALSE(world.Wrapper()->Terms()->Get().synced);

    // Once a session exists, the backend hears of the acceptance made offline.
    backend.Start();
    ASSERT_TRUE(world.RunUntil([&] { return world.Wrapper()->Terms()->Get().synced; }, 40));
    // Read only after the sync, which needs a session. Earlier, GetSession() could still be null
    // here.
    std::string player = world.Wrapper()->GetSession()->GetCurrentPlayer()->CustomerId;
    EXPECT_TRUE(backend.TermsAccepted(player));
}

TEST_F(WrapperTest, WhenTheBackendCannotSayTheDeviceRemembersTheAcceptance) {
    {
        GameWorld world(data.Path());
        world.Terms().answers = {true};
        world.Boot();
        ASSERT_TRUE(world.RunUntil([&] { return HasSession(world); }));
        bool done = false;
        world.Wrapper()->Show([&](bool ok) { done = ok; });
        ASSERT_TRUE(world.RunUntil([&] { return done; }));
    }
    // Only the terms path fails. Sessions still work, so the second start has a player but no word
    // from the backend on whether the terms were accepted.
    backend.FailPath("/v1/terms");
    {
        GameWorld world(data.Path());
        world.Boot();
        ASSERT_TRUE(world.RunUntil([&] { return world.AtHome(); }));
        EXPECT_TRUE(HasSession(world));
        // With the backend's answer missing, the acceptance saved by the first start decides, and
        // the dialog stays away.
        EXPECT_EQ(world.Terms().presented, 0);
    }
    // A device that never accepted asks, with the backend's answer missing.
    Testing::TempDir fresh;
    Testing::WriteBackendSettings(fresh.Path(), backend.Url());
    {
        GameWorld world(fresh.Path());
        world.Boot();
        ASSERT_TRUE(world.RunUntil([&] { return HasSession(world); }));
    }
    GameWorld world(fresh.Path());
    world.Boot();
    ASSERT_TRUE(world.RunUntil([&] { return world.Terms().Waiting(); }));
    world.Terms().Answer(true);
    ASSERT_TRUE(world.RunUntil([&] { return world.AtHome(); }));
}

TEST_F(WrapperTest, TheStartUpStepRunsTheSocialStartOnlyOnce) {
    GameWorld world(data.Path());
    world.Boot();  // the boot manager ran the step once
    LantrelWrapper& wrapper = *world.Wrapper();
    int completed = 0;
    // The second call still reports completion, and does so before returning, as the count is
    // checked with no frame in between. The activation count below stays at 1, so the social start
    // was not repeated.
    wrapper.Initialize([&] { ++completed; });
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(wrapper.TrackingEnabled());  // no tracking permission on a desktop
    EXPECT_TRUE(wrapper.Social().IsInitialized());
    EXPECT_TRUE(wrapper.Social().AdvertiserIdCollectionEnabled());
    EXPECT_EQ(wrapper.Social().Activations(), 1);
    ASSERT_TRUE(world.RunUntil([&] { return backend.Events().size() == 1; }));
    EXPECT_EQ(backend.Events()[0].params["Channel"], "Desktop");
}

TEST_F(WrapperTest, NothingIsSentInTheBackgroundAndTheQueueGoesOutOnReturn) {
    GameWorld world(data.Path());
    world.Boot();
    // Waits for the activation first, so that the counts below concern only the event sent while
    // paused.
    ASSERT_TRUE(world.RunUntil([&] { return backend.Events().size() == 1; }));
    world.Runtime().NotifyPause(true);
    world.Wrapper()->SendEvent("StageStarted", EventParamPairs{{"StageNumber", 4}});
    // The condition cannot hold, so this is a plain delay of 0.3 seconds with frames running, time
    // enough for a wrongly sent event to arrive. The false result is expected and ignored.
    world.RunUntil([] { return false; }, 0.3);
    EXPECT_EQ(backend.Events().size(), 1u);
    // Held back but not dropped: the event stays in the queue until the pause ends.
    EXPECT_EQ(world.Wrapper()->Queue()->Size(), 1u);
    world.Runtime().NotifyPause(false);
    ASSERT_TRUE(world.RunUntil([&] { return backend.Events().size() == 2; }));
    EXPECT_EQ(backend.Events()[1].params["StageNumber"], 4);
}

TEST_F(WrapperTest, ATokenTheBackendForgotRegistersAgainAtOnce) {
    {
        GameWorld world(data.Path());
        world.Boot();
        ASSERT_TRUE(world.RunUntil([&] { return HasSession(world); }));
    }
    // The token file from the first start stays on the device, but the backend no longer knows the
    // token in it.
    backend.ForgetTokens();
    LogCapture log;
    GameWorld world(data.Path());
    world.Boot();
    ASSERT_TRUE(world.RunUntil([&] { return HasSession(world); }));
    EXPECT_TRUE(log.Contains(LogLevel::Info,
                             "Failed to initialize Session, restore failed: ErrorPlayerNotFound"));
    EXPECT_TRUE(HasLine(log, "Lantrel.Session successfully initialized. Player "));
    // One registration from each start. The failed restore leads to a new player within the same
    // start, without a restart in between.
    EXPECT_EQ(backend.Registrations(), 2);
}

TEST_F(WrapperTest, FailedDeliveriesAreRetriedAndNothingIsSentTwice) {
    GameWorld world(data.Path());
    world.Boot();
    ASSERT_TRUE(world.RunUntil([&] { return HasSession(world); }));
    // The activation has to be delivered before failures are switched on, otherwise it could use
    // up one of the two meant for the ticks.
    ASSERT_TRUE(world.RunUntil([&] { return backend.Events().size() == 1; }));
    backend.FailNext(2);
    for (int i = 0; i < 20; ++i) {
        world.Wrapper()->SendEvent("Tick", EventParamPairs{{"N", i}});
    }
    // One activation plus 20 ticks makes 21. The activation holds index 0, so tick i is expected
    // at i + 1, which also proves that the retries kept the order.
    ASSERT_TRUE(world.RunUntil([&] { return backend.Events().size() == 21; }, 20));
    auto events = backend.Events();
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(events[i + 1].params["N"], i);
    }
    EXPECT_EQ(backend.Duplicates(), 0);
}

TEST_F(WrapperTest, EventsQueuedByAKilledProcessArriveOnceAfterTheRestart) {
    // Stopped before the fork, so the child finds no server and its events stay queued. Only the
    // calling thread is carried over into a forked child.
    backend.Stop();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Keeps the child's log lines out of the parent's test output.
        Engine::Log::SetConsoleEnabled(false);
        GameWorld world(data.Path());
        world.Boot();
        for (int i = 0; i < 10; ++i) {
            world.Wrapper()->SendEvent("Tick", EventParamPairs{{"N", i}});
            world.RunFrames(1);
        }
        ::kill(::getpid(), SIGKILL);
        // Reached only if the signal did not end the process. _exit skips destructors and exit
        // handlers, so the child cannot go on as a second copy of the test run.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Confirms that the child died by a signal. A normal exit would mean that the queue had not
    // been tested against a sudden end.
    ASSERT_TRUE(WIFSIGNALED(status));

    backend.Start();
    std::vector<FakeBackend::Event> events;
    {
        GameWorld world(data.Path());
        world.Boot();
        // The count is 1 + 10 + 1 = 12. The wait accepts more and some further frames run, so that
        // a surplus delivery would show in the exact check that follows.
        ASSERT_TRUE(world.RunUntil([&] { return backend.Events().size() >= 12; }));
        world.RunFrames(20);
        // The killed start's activation and ticks, then this start's activation.
        events = backend.Events();
        ASSERT_EQ(events.size(), 12u);
        EXPECT_EQ(events[0].name, "AppActivation");
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(events[i + 1].params["N"], i);
        }
        EXPECT_EQ(events[11].name, "AppActivation");
    }

    // A crash after the backend took a batch but before the queue forgot it sends the batch
    // again: the backend drops what it has seen, so each event still counts once.
    std::filesystem::path queue = data / "Backend" / "events.queue";
    {
        // Rebuilds the queue file by hand with the original ids of events 1 to 3, which are ticks
        // 0 to 2. The ids have to be the old ones, as new ids would make these count as new
        // events.
        nlohmann::json again = {{"events", nlohmann::json::array()}};
        for (int i = 1; i <= 3; ++i) {
            again["events"].push_back({{"id", events[i].id},
                                       {"name", events[i].name},
                                       {"params", events[i].params},
                                       {"time", events[i].time}});
        }
        // Written after the previous world has closed and before the next one boots, so the next
        // start loads exactly these three events.
        std::ofstream(queue) << again.dump();
    }
    GameWorld restarted(data.Path());
    restarted.Boot();
    ASSERT_TRUE(restarted.RunUntil([&] { return backend.Duplicates() == 3; }));
    EXPECT_EQ(backend.Events().size(), 13u);  // only the new activation is new
}

TEST_F(WrapperTest, LogLevelNoneIsSilentAndDisabledAnalyticsDropEverything) {
    // The shipped template logs at Minimal; this one is quieter and keeps no analytics.
    LogCapture log;
    GameWorld world(data.Path());
    world.Boot();
    LantrelWrapper& wrapper = *world.Wrapper();
    // The activation has to be delivered before analytics are switched off and the log is cleared.
    // After that, any Info line can only come from the event below or the frames that follow it.
    ASSERT_TRUE(world.RunUntil([&] { return HasSession(world) && wrapper.Queue()->Size() == 0; }));
    wrapper.logLevel = LantrelWrapper::LogLevel::None;
    wrapper.analyticsEnabled = false;
    log.Clear();
    wrapper.SendEvent("StageStarted", EventParamPairs{{"StageNumber", 1}});
    world.RunFrames(10);
    EXPECT_EQ(wrapper.Queue()->Size(), 0u);
    EXPECT_EQ(backend.Events().size(), 1u);  // the activation only
    EXPECT_TRUE(log.Messages(LogLevel::Info).empty());
}

TEST_F(WrapperTest, TheSecretTravelsOnlyInItsHeaderAndIsNeverLogged) {
    LogCapture log;
    {
        GameWorld world(data.Path());
        world.Boot();
        world.Wrapper()->logLevel = LantrelWrapper::LogLevel::Full;
        ASSERT_TRUE(world.RunUntil([&] { return HasSession(world); }));
        world.Wrapper()->SendEvent("StageStarted", EventParamPairs{{"StageNumber", 1}});
        ASSERT_TRUE(world.RunUntil([&] { return backend.Events().size() == 2; }));
    }
    // Goes through the entries of every level, as a secret in a warning or an error would matter
    // just as much.
    for (const auto& entry : log.Entries()) {
        EXPECT_EQ(entry.message.find(FakeBackend::ClientSecret), std::string::npos)
            << entry.message;
    }
    // Each authorization seen has to begin with a player's token, which rules out the client
    // secret in that place.
    for (const auto& auth : backend.SeenAuthorizations()) {
        EXPECT_EQ(auth.rfind("Bearer token-player-", 0), 0u) << auth;
    }
    // Nothing in the data directory but the settings file holds it.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data.Path())) {
        // The settings file is skipped because the fixture wrote the secret there itself. The
        // rest, such as the saved token and the event queue, is read whole.
        if (!entry.is_regular_file() || entry.path().filename() == "backend.json") {
            continue;
        }
        std::ifstream in(entry.path());
        std::string text((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(text.find(FakeBackend::ClientSecret), std::string::npos) << entry.path();
    }
}

TEST(WrapperSettingsTest, AnUnsafeOrMissingBackendMeansOfflinePlay) {
    struct Case {
        std::string url;
        std::string secret;
        std::string why;
    };
    // Each case pairs settings that the game refuses with a piece of the warning that has to
    // explain the refusal.
    const Case cases[] = {
        {"http://backend.example.com", "x", "plain http is allowed only to this machine"},
        {"https://backend.example.com", "", "no client id or client secret"},
    };
    for (const Case& c : cases) {
        Testing::TempDir data;
        Testing::WriteBackendSettings(data.Path(), c.url, c.secret);
        LogCapture log;
        GameWorld world(data.Path());
        world.Boot();
        EXPECT_FALSE(world.Wrapper()->BackendConfigured()) << c.url;
        bool warned = false;
        for (const auto& line : log.Messages(LogLevel::Warning)) {
            // Searches inside the line, since the warning may hold more than the reason, and keeps
            // a match found in an earlier line.
            warned = warned || line.find(c.why) != std::string::npos;
        }
        EXPECT_TRUE(warned) << c.why;
        // With no backend configured there is no answer to wait for, so two frames bring the game
        // home.
        world.RunFrames(2);
        EXPECT_TRUE(world.AtHome());
    }
}

TEST(WrapperChannelTest, ChannelsAndEnvironmentsOutsideTheirRangesAreErrors) {
    EXPECT_EQ(LantrelWrapper::GetDistributionChannel(LantrelWrapper::Platform::Android),
              "GooglePlay");
    EXPECT_EQ(LantrelWrapper::GetDistributionChannel(LantrelWrapper::Platform::Apple), "Apple");
    EXPECT_EQ(LantrelWrapper::GetDistributionChannel(LantrelWrapper::Platform::Desktop), "Desktop");
    // A value that matches no enumerator has to throw instead of falling back to some channel.
    EXPECT_THROW(LantrelWrapper::GetDistributionChannel(static_cast<LantrelWrapper::Platform>(7)),
                 std::out_of_range);
    // Built without a runtime, since looking up an address needs only the wrapper's own fields.
    LantrelWrapper wrapper;
    wrapper.stageUrl = "https://stage.example.com";
    EXPECT_EQ(wrapper.GetServerUrl(LantrelWrapper::Environment::Stage),
              "https://stage.example.com");
    EXPECT_THROW(wrapper.GetServerUrl(static_cast<LantrelWrapper::Environment>(9)),
                 std::out_of_range);
}

}  // namespace
