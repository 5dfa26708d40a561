#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "src/composition/AutoBinder.h"
#include "src/composition/AutoInjector.h"
#include "src/composition/InjectContext.h"
#include "src/composition/InjectionContainer.h"
#include "src/composition/ProjectInitializer.h"
#include "src/composition/Startup.h"
#include "tests/support/TempDir.h"

using namespace Engine;
using namespace Rollshot::Composition;
using Rollshot::Composition::ProjectInitializer;

namespace {

std::vector<std::string> g_log;

bool Logged(const std::string& line) {
    return std::find(g_log.begin(), g_log.end(), line) != g_log.end();
}
size_t IndexOf(const std::string& line) {
    return static_cast<size_t>(std::find(g_log.begin(), g_log.end(), line) - g_log.begin());
}

// A project-level service.
class ProjectService {};

class TestProjectContext : public InjectContext {
protected:
    void OnInjectStart() override {
        g_log.push_back("project:inject");
        InstantiateAndBind<ProjectService>();
    }
};

// A scene component that logs what happens to it.
class Manager : public Component, public IUnbind {
public:
    void OnCreate() override { g_log.push_back(Name() + ":create"); }
    void OnUnbind() override { g_log.push_back(Name() + ":unbound"); }
};

class Marker : public Component {
public:
    void OnCreate() override { g_log.push_back(Name() + ":create"); }
};

// A plain object of the scene that needs the project's service and a manager.
class SceneWaiter : public IInjectionReady {
public:
    static void DeclareInjections(InjectionTable<SceneWaiter>& t) {
        t.Field(&SceneWaiter::_project);
        t.Field(&SceneWaiter::_manager);
    }
    void OnReady() override { g_log.push_back("waiter:ready"); }
    ProjectService* _project = nullptr;
    Manager* _manager = nullptr;
};

// Made and bound by a context; ready at once, before it is bound.
class ReadyService : public IInjectionReady {
public:
    static void DeclareInjections(InjectionTable<ReadyService>& t) {
        t.Field(&ReadyService::_project);
    }
    void OnReady() override { g_log.push_back("readyService:ready"); }
    ProjectService* _project = nullptr;
};

// A scene component that waits for ReadyService.
class NeedsReadyService : public Component, public IInjectionReady {
public:
    static void DeclareInjections(InjectionTable<NeedsReadyService>& t) {
        t.Field(&NeedsReadyService::_service);
    }
    void OnReady() override { g_log.push_back(Name() + ":ready"); }
    ReadyService* _service = nullptr;
};

// A scene context driven by its authored fields.
class TestSceneContext : public InjectContext {
public:
    std::vector<Component*> inject;
    std::vector<Component*> bind;
    bool makeWaiter = false;
    bool makeReadyService = false;

    static void DeclareFields(FieldTable<TestSceneContext>& f) {
        f.Field("inject", &TestSceneContext::inject);
        f.Field("bind", &TestSceneContext::bind);
        f.Field("makeWaiter", &TestSceneContext::makeWaiter);
        f.Field("makeReadyService", &TestSceneContext::makeReadyService);
    }

    SceneWaiter* waiter = nullptr;

protected:
    void OnInjectStart() override {
        g_log.push_back("scene:inject");
        for (Component* c : inject) {
            Inject(c);
        }
        for (Component* c : bind) {
            Bind(c);
        }
        if (makeWaiter) {
            waiter = &Instantiate<SceneWaiter>();
        }
        if (makeReadyService) {
            InstantiateAndBind<ReadyService>();
            g_log.push_back("readyService:bound");
        }
    }
};

const char* kProjectContext =
    R"({"name": "ProjectContext", "components": [{"type": "TestProjectContext"}]})";

class ContextTest : public ::testing::Test {
protected:
    ContextTest() {
        g_log.clear();
        Rollshot::Composition::Startup::RegisterTypes();
        for (auto reg : {&RegisterInjectable<TestProjectContext>, &RegisterInjectable<Manager>,
                         &RegisterInjectable<Marker>, &RegisterInjectable<TestSceneContext>,
                         &RegisterInjectable<NeedsReadyService>}) {
            reg();
        }
        Rollshot::Composition::Startup::Install(runtime);
        AssetDatabase::Install(runtime, dir.Path());
        std::filesystem::create_directories(dir / "resources");
        std::filesystem::create_directories(dir / "scenes");
    }

    void Write(const std::string& path, const std::string& json) {
        std::ofstream(dir / path) << json;
    }
    void WriteProjectContext() { Write("resources/ProjectContext.json", kProjectContext); }
    void WriteScene(const std::string& name, const std::string& objects) {
        Write("scenes/" + name + ".json", R"({"objects": [)" + objects + "]}");
    }
    Injector& TheInjector() { return InjectionContainer::Instance().Injector(); }

    Testing::TempDir dir;
    Runtime runtime;
};

TEST_F(ContextTest, TheFirstSceneContextCreatesOneProjectContextFirst) {
    WriteProjectContext();
    WriteScene("First", R"({"name": "Context", "components": [{"type": "TestSceneContext"}]})");
    runtime.LoadSceneNow("First");
    EXPECT_EQ(g_log, (std::vector<std::string>{"project:inject", "scene:inject"}));
    ASSERT_EQ(runtime.PersistentScene().Roots().size(), 1u);
    EXPECT_EQ(runtime.PersistentScene().Roots()[0].get(),
              ProjectInitializer::Instance().ProjectContext());
    EXPECT_NE(TheInjector().Get<ProjectService>(), nullptr);
}

TEST_F(ContextTest, LaterScenesFindTheProjectServicesAndMakeNoMore) {
    WriteProjectContext();
    WriteScene("First", R"({"name": "Context", "components": [{"type": "TestSceneContext"}]})");
    WriteScene("Second", R"(
        {"name": "Context", "components": [{"type": "TestSceneContext", "makeWaiter": true,
                                            "bind": ["#Managers"]}]},
        {"name": "Managers", "components": [{"type": "Manager"}]})");
    runtime.LoadSceneNow("First");
    ProjectService* service = TheInjector().Get<ProjectService>();
    runtime.LoadScene("Second");
    runtime.Frame();
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "project:inject"), 1);
    EXPECT_EQ(runtime.PersistentScene().Roots().size(), 1u);
    EXPECT_EQ(TheInjector().Get<ProjectService>(), service);
    EXPECT_TRUE(Logged("waiter:ready"));
}

TEST_F(ContextTest, AnAutoBinderLaterInTheSceneCompletesAWaiterDuringItsCreation) {
    WriteProjectContext();
    WriteScene("Scene", R"(
        {"name": "Context", "components": [{"type": "TestSceneContext", "makeWaiter": true}]},
        {"name": "Marker", "components": [{"type": "Marker"}]},
        {"name": "Binder", "components": [{"type": "AutoBinder", "infos": [{"Behaviour": "#Managers"}]}]},
        {"name": "Managers", "components": [{"type": "Manager"}]})");
    runtime.LoadSceneNow("Scene");
    ASSERT_TRUE(Logged("waiter:ready"));
    EXPECT_LT(IndexOf("Marker:create"), IndexOf("waiter:ready"));
    EXPECT_LT(IndexOf("waiter:ready"), IndexOf("Managers:create"));
}

TEST_F(ContextTest, AnAutoInjectedComponentBeforeTheContextIsReadyOnceItsServiceIsBound) {
    WriteProjectContext();
    WriteScene("Scene", R"(
        {"name": "Injector", "components": [{"type": "AutoInjector", "injectedBehaviors": ["#Hud"]}]},
        {"name": "Hud", "components": [{"type": "NeedsReadyService"}]},
        {"name": "Context", "components": [{"type": "TestSceneContext", "makeReadyService": true}]})");
    runtime.LoadSceneNow("Scene");
    // ReadyService is ready when it is made, before it is bound; binding it completes the Hud.
    EXPECT_EQ(g_log,
              (std::vector<std::string>{"project:inject", "scene:inject", "readyService:ready",
                                        "Hud:ready", "readyService:bound"}));
}

TEST_F(ContextTest, WhatStaysMissingIsReportedBeforeTheFirstFrame) {
    WriteProjectContext();
    WriteScene(
        "Scene",
        R"({"name": "Context", "components": [{"type": "TestSceneContext", "makeWaiter": true}]})");
    LogCapture log;
    runtime.LoadSceneNow("Scene");
    EXPECT_TRUE(log.Messages(LogLevel::Error).empty());
    runtime.Frame();
    // Each context reports what is missing anywhere: the project's and the scene's.
    EXPECT_EQ(
        log.Messages(LogLevel::Error),
        (std::vector<std::string>(2, "Class SceneWaiter is missing injection of type Manager")));
    runtime.RunFrames(3);
    EXPECT_EQ(log.Messages(LogLevel::Error).size(), 2u);
    EXPECT_FALSE(Logged("waiter:ready"));
}

TEST_F(ContextTest, DestroyingAContextUnbindsWhatItBoundInOrder) {
    WriteProjectContext();
    WriteScene("Scene", R"(
        {"name": "Context", "components": [{"type": "TestSceneContext",
            "bind": ["#First", "#Second"], "inject": ["#OnlyInjected"]}]},
        {"name": "First", "components": [{"type": "Manager"}]},
        {"name": "Second", "components": [{"type": "Manager"}]},
        {"name": "OnlyInjected", "components": [{"type": "Manager"}]})");
    WriteScene("Empty", "");
    runtime.LoadSceneNow("Scene");
    auto* context = runtime.ActiveScene().FindRoot("Context")->GetComponent<TestSceneContext>();
    EXPECT_EQ(context->ActiveBinds().size(), 2u);
    g_log.clear();
    runtime.LoadSceneNow("Empty");
    EXPECT_EQ(g_log, (std::vector<std::string>{"First:unbound", "Second:unbound"}));
    EXPECT_EQ(TheInjector().Get<Manager>(), nullptr);
    EXPECT_NE(TheInjector().Get<ProjectService>(), nullptr) << "project services stay";
}

TEST_F(ContextTest, AnAutoBinderUnbindsWhenItGoes) {
    WriteProjectContext();
    WriteScene("Scene", R"(
        {"name": "Binder", "components": [{"type": "AutoBinder",
            "infos": [{"Behaviour": "#Cam", "Id": "MainCamera"}, {"Behaviour": "#Managers"}]}]},
        {"name": "Cam", "components": [{"type": "Manager"}]},
        {"name": "Managers", "components": [{"type": "Manager"}]})");
    WriteScene("Empty", "");
    runtime.LoadSceneNow("Scene");
    Manager* cam = TheInjector().Get<Manager>("MainCamera");
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->Name(), "Cam");
    EXPECT_EQ(TheInjector().Get<Manager>()->Name(), "Managers");
    runtime.LoadSceneNow("Empty");
    EXPECT_TRUE(Logged("Cam:unbound"));
    EXPECT_TRUE(Logged("Managers:unbound"));
    EXPECT_EQ(TheInjector().Get<Manager>("MainCamera"), nullptr);
}

TEST_F(ContextTest, ADuplicateInAnAutoBinderStopsTheEntriesAfterIt) {
    WriteProjectContext();
    WriteScene("Scene", R"(
        {"name": "Binder", "components": [{"type": "AutoBinder",
            "infos": [{"Behaviour": "#Managers"}, {"Behaviour": "#Managers"}, {"Behaviour": "#Cam", "Id": "MainCamera"}]}]},
        {"name": "Managers", "components": [{"type": "Manager"}]},
        {"name": "Cam", "components": [{"type": "Manager"}]})");
    LogCapture log;
    runtime.LoadSceneNow("Scene");
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "Object Manager already registered in injector"));
    EXPECT_NE(TheInjector().Get<Manager>(), nullptr);
    EXPECT_EQ(TheInjector().Get<Manager>("MainCamera"), nullptr);
}

TEST_F(ContextTest, AnAutoBinderEntryWithoutBehaviourIsAClearError) {
    WriteScene(
        "Scene",
        R"({"name": "Binder", "components": [{"type": "AutoBinder", "infos": [{"Id": "x"}]}]})");
    LogCapture log;
    runtime.LoadSceneNow("Scene");
    EXPECT_TRUE(
        log.Contains(LogLevel::Exception, "AutoBinder on Binder: infos[0].Behaviour is not set"));
}

TEST_F(ContextTest, WithoutAProjectTemplateTheContextFailsAndTheNextOneTriesAgain) {
    WriteScene("Scene", R"({"name": "Context", "components": [{"type": "TestSceneContext"}]})");
    LogCapture log;
    runtime.LoadSceneNow("Scene");
    EXPECT_EQ(log.Messages(LogLevel::Exception),
              (std::vector<std::string>{"Cannot find ProjectContext file in Resources"}));
    EXPECT_FALSE(Logged("scene:inject"));
    EXPECT_FALSE(ProjectInitializer::Instance().Initialized());

    WriteProjectContext();
    runtime.LoadSceneNow("Scene");
    EXPECT_EQ(g_log, (std::vector<std::string>{"project:inject", "scene:inject"}));
}

TEST_F(ContextTest, ABrokenProjectTemplateNamesTheFileAndField) {
    Write(
        "resources/ProjectContext.json",
        R"({"name": "ProjectContext", "components": [{"type": "TestProjectContext", "speed": 1}]})");
    WriteScene("Scene", R"({"name": "Context", "components": [{"type": "TestSceneContext"}]})");
    LogCapture log;
    runtime.LoadSceneNow("Scene");
    auto exceptions = log.Messages(LogLevel::Exception);
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_NE(exceptions[0].find("resources/ProjectContext.json: components[0].speed"),
              std::string::npos)
        << exceptions[0];
    EXPECT_FALSE(ProjectInitializer::Instance().Initialized());
}

TEST_F(ContextTest, DestroyingTheProjectContextLetsTheNextContextMakeANewOne) {
    WriteProjectContext();
    WriteScene("Scene", R"({"name": "Context", "components": [{"type": "TestSceneContext"}]})");
    runtime.LoadSceneNow("Scene");
    runtime.Destroy(*ProjectInitializer::Instance().ProjectContext());
    runtime.Frame();
    EXPECT_FALSE(ProjectInitializer::Instance().Initialized());
    EXPECT_EQ(TheInjector().Get<ProjectService>(), nullptr)
        << "the project context unbound its services";
    runtime.LoadSceneNow("Scene");
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "project:inject"), 2);
}

TEST_F(ContextTest, AnotherContextsDestructionLeavesTheProjectContext) {
    WriteProjectContext();
    WriteScene("Scene", R"({"name": "Context", "components": [{"type": "TestSceneContext"}]})");
    runtime.LoadSceneNow("Scene");
    runtime.Destroy(*runtime.ActiveScene().FindRoot("Context"));
    runtime.Frame();
    EXPECT_TRUE(ProjectInitializer::Instance().Initialized());
    EXPECT_NE(ProjectInitializer::Instance().ProjectContext(), nullptr);
}

}  // namespace
