#pragma once

// A headless engine with a temporary assets folder for behaviour-tree tests, and a probe task
// that records what the tree asks of it.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/behaviour/BehaviourGraph.h"
#include "engine/behaviour/BehaviourSystem.h"
#include "engine/behaviour/BehaviourTree.h"
#include "engine/behaviour/TaskRegistry.h"
#include "engine/core/Platform.h"
#include "engine/core/Runtime.h"
#include "tests/support/TempDir.h"

namespace BehaviourTest {

using namespace Engine;
using namespace Engine::Behaviour;

// The agent of probe tasks: a log of what they were told, and a level for property bindings.
class ProbeAgent : public Component {
public:
    std::string log;
    float seen = 0;
    int level = 0;
    std::string* mirror = nullptr;  // outlives the agent, for what happens as it goes
    void Note(const std::string& entry) {
        if (!log.empty()) {
            log += ' ';
        }
        log += entry;
        if (mirror) {
            *mirror = log;
        }
    }
};

// Runs for `ticks` updates after its execute (forever when negative), then ends with success
// or failure as `succeed` says. Logs "e<id>", "u<id>", "s<id>".
class Probe : public TaskOf<ProbeAgent> {
public:
    Param<int> id = 0;
    Param<int> ticks = 0;
    Param<bool> succeed = true;
    Param<float> value = 0.0f;

    static void DeclareParameters(TaskParameters<Probe>& p) {
        p.Add("id", &Probe::id).Add("ticks", &Probe::ticks).Add("succeed", &Probe::succeed);
        p.Add("value", &Probe::value);
    }

    Status OnExecute() override {
        _left = ticks.Get();
        Agent().seen = value.Get();
        Agent().Note("e" + std::to_string(id.Get()));
        return Finish();
    }
    Status OnUpdate() override {
        Agent().Note("u" + std::to_string(id.Get()));
        return Finish();
    }
    void OnStop() override { Agent().Note("s" + std::to_string(id.Get())); }

private:
    Status Finish() {
        if (_left < 0) {
            return Status::Running;
        }
        if (_left == 0) {
            return succeed.Get() ? Status::Success : Status::Failure;
        }
        --_left;
        return Status::Running;
    }
    int _left = 0;
};

inline void RegisterProbe() {
    RegisterBehaviourTypes();
    TaskRegistry::Register<Probe, ProbeAgent>("Probe", "Records what it is told", "Test");
    TaskRegistry::RegisterProperty<ProbeAgent>("Level",
                                               [](const ProbeAgent& a) { return a.level; });
}

class TreeWorld {
public:
    explicit TreeWorld(double frameDelta = 0.125)
        : runtime(std::make_unique<FixedStepPlatform>(frameDelta)) {
        RegisterProbe();
        assets = &AssetDatabase::Install(runtime, dir.Path() / "assets");
    }

    void Write(const std::string& path, const std::string& json) {
        std::filesystem::path file = dir.Path() / "assets" / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << json;
    }

    // A graph written as behaviours/<name>.json and loaded.
    const BehaviourGraph& Graph(const std::string& name, const std::string& root,
                                const std::string& blackboard = "{}") {
        Write("behaviours/" + name, R"({"type": "BehaviourGraph", "blackboard": )" + blackboard +
                                        R"(, "root": )" + root + "}");
        return assets->Load<BehaviourGraph>("behaviours/" + name);
    }

    ProbeAgent& NewAgent(const std::string& name = "Agent") {
        return runtime.CreateObject(name).AddComponent<ProbeAgent>();
    }

    Testing::TempDir dir;
    Runtime runtime;
    AssetDatabase* assets = nullptr;
};

}  // namespace BehaviourTest
