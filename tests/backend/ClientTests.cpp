#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <map>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "src/app/Game.h"
#include "src/backend/BackendSettings.h"
#include "src/backend/EventQueue.h"
#include "src/backend/MinimalTermsDialog.h"
#include "src/backend/PrivateFile.h"
#include "tests/support/TempDir.h"

using namespace Rollshot::Backend;

namespace {

TEST(BackendSettingsTest, OnlyHttpsOrLoopbackHttpMayCarryTheSecret) {
    struct Case {
        const char* url;
        bool good;
    };
    const Case cases[] = {
        {"https://backend.example.com", true},
        {"https://backend.example.com:8443/", true},
        {"http://127.0.0.1:8470", true},
        {"http://localhost:1234", true},
        {"http://[::1]:80", true},
        {"http://backend.example.com", false},
        {"http://127.0.0.1.evil.example", false},
        {"http://10.0.0.2:8470", false},
        {"https://backend.example.com/v1", false},
        {"https://user@backend.example.com", false},
        {"ftp://backend.example.com", false},
        {"https://", false},
        {"backend.example.com", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckBaseAddress(c.url).empty(), c.good)
            << c.url << ": " << CheckBaseAddress(c.url);
    }
}

TEST(BackendSettingsTest, TheEnvironmentWinsOverTheFileAndProblemsNeverShowTheSecret) {
    Testing::TempDir dir;
    std::ofstream(dir / BackendSettings::FileName)
        << R"({"environment": "Stage", "stage_url": "https://stage.example.com",
              "client_id": "file-id", "client_secret": "file-secret", "production_url": 7})";
    std::map<std::string, std::string> env;
    auto getEnv = [&env](const char* name) -> const char* {
        auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    };

    BackendSettings fromFile = BackendSettings::Load(dir.Path(), getEnv);
    EXPECT_EQ(fromFile.environment, "Stage");
    EXPECT_EQ(fromFile.urls["Stage"], "https://stage.example.com");
    EXPECT_EQ(fromFile.clientId, "file-id");
    EXPECT_EQ(fromFile.clientSecret, "file-secret");
    ASSERT_EQ(fromFile.problems.size(), 1u);
    EXPECT_NE(fromFile.problems[0].find("production_url: expected a string"), std::string::npos);

    env = {{"ROLLSHOT_BACKEND_ENVIRONMENT", "Development"},
           {"ROLLSHOT_BACKEND_URL", "http://127.0.0.1:9"},
           {"ROLLSHOT_CLIENT_ID", "env-id"},
           {"ROLLSHOT_CLIENT_SECRET", "env-secret"}};
    BackendSettings fromEnv = BackendSettings::Load(dir.Path(), getEnv);
    EXPECT_EQ(fromEnv.environment, "Development");
    EXPECT_EQ(fromEnv.urls["Development"], "http://127.0.0.1:9");
    EXPECT_EQ(fromEnv.clientId, "env-id");
    EXPECT_EQ(fromEnv.clientSecret, "env-secret");

    std::ofstream(dir / BackendSettings::FileName) << R"({"client_secret": "file-secret",)";
    env = {{"ROLLSHOT_BACKEND_ENVIRONMENT", "Nowhere"}};
    BackendSettings broken = BackendSettings::Load(dir.Path(), getEnv);
    EXPECT_FALSE(broken.environment);
    EXPECT_FALSE(broken.clientSecret);
    ASSERT_EQ(broken.problems.size(), 2u);
    for (const std::string& p : broken.problems) {
        EXPECT_EQ(p.find("file-secret"), std::string::npos) << p;
    }
}

TEST(PrivateFileTest, OnlyItsOwnerMayReadIt) {
    Testing::TempDir dir;
    PrivateFile file(dir / "Backend" / "session.token");
    EXPECT_FALSE(file.Read());
    file.Write("abc");
    file.Write("def");
    EXPECT_EQ(file.Read(), "def");
    struct stat info {};
    ASSERT_EQ(::stat(file.Path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat((dir / "Backend").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_FALSE(std::filesystem::exists(dir / "Backend" / "session.token.tmp"));
    EXPECT_TRUE(file.Remove());
    EXPECT_FALSE(file.Remove());
}

TEST(EventQueueTest, EventsStayOnTheDeviceInOrderUntilTheyLeave) {
    Testing::TempDir dir;
    std::filesystem::path path = dir / "Backend" / EventQueue::FileName;
    std::vector<std::string> ids;
    {
        EventQueue queue(path);
        for (int i = 0; i < 5; ++i) {
            ASSERT_TRUE(queue.Push("StageStarted", {{"StageNumber", i + 1}}));
            ids.push_back(queue.Events().back().id);
        }
        queue.PopFront(2);
    }
    EventQueue again(path);
    ASSERT_EQ(again.Size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(again.Events()[i].id, ids[i + 2]);
        EXPECT_EQ(again.Events()[i].params["StageNumber"], static_cast<int>(i) + 3);
    }
    // Batches respect both limits and always carry at least one event.
    EXPECT_EQ(again.Front(2, 1 << 20).size(), 2u);
    EXPECT_EQ(again.Front(500, 1).size(), 1u);
    // Ids are distinct UUIDs.
    std::set<std::string> unique(ids.begin(), ids.end());
    EXPECT_EQ(unique.size(), ids.size());
    EXPECT_EQ(ids[0].size(), 36u);
    EXPECT_EQ(ids[0][14], '4');
}

TEST(EventQueueTest, ADamagedQueueIsSetAsideAndThePreviousCopyIsUsed) {
    Testing::TempDir dir;
    std::filesystem::path path = dir / EventQueue::FileName;
    {
        EventQueue queue(path);
        queue.Push("A", nlohmann::json::object());
        queue.Push("B", nlohmann::json::object());  // the backup now holds [A]
    }
    std::ofstream(path) << R"({"events": [{"id": 3}]})";
    Engine::LogCapture log;
    EventQueue queue(path);
    ASSERT_EQ(queue.Size(), 1u);
    EXPECT_EQ(queue.Events()[0].name, "A");
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
    bool setAside = false;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        setAside =
            setAside || entry.path().filename().string().find(".damaged-") != std::string::npos;
    }
    EXPECT_TRUE(setAside);
}

TEST(EventQueueTest, AProcessKilledRightAfterQueueingLosesNothing) {
    Testing::TempDir dir;
    std::filesystem::path path = dir / EventQueue::FileName;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        EventQueue queue(path);
        for (int i = 0; i < 40; ++i) {
            queue.Push("Tick", {{"N", i}});
        }
        ::kill(::getpid(), SIGKILL);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EventQueue queue(path);
    ASSERT_EQ(queue.Size(), 40u);
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(queue.Events()[i].params["N"], i);
    }
}

}  // namespace

namespace {

TEST(MinimalTermsDialogTest, ItsAcceptButtonClosesItAndAccepts) {
    Rollshot::App::RegisterGameTypes();
    Engine::Runtime runtime;
    Engine::AssetDatabase::Install(runtime, std::getenv("ROLLSHOT_ASSETS"));
    Rollshot::App::InstallStartupHooks(runtime);
    runtime.CreateObject("Scene");
    Rollshot::Backend::MinimalTermsDialog dialog;
    std::vector<bool> answers;
    dialog.Present(1, [&](bool accepted) { answers.push_back(accepted); });
    Engine::SceneObject* shown = runtime.PersistentScene().FindRoot("TermsDialog");
    ASSERT_NE(shown, nullptr);
    runtime.LoadScene("HomeScene");
    runtime.Frame();
    ASSERT_EQ(runtime.PersistentScene().FindRoot("TermsDialog"), shown);  // kept across loads
    auto* button = shown->Find("Panel/Accept")->GetComponent<Engine::UI::Button>();
    ASSERT_NE(button, nullptr);
    button->onClick.Raise();
    button->onClick.Raise();  // a second click of a closing dialog answers nothing more
    runtime.Frame();
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(runtime.PersistentScene().FindRoot("TermsDialog"), nullptr);
}

}  // namespace
