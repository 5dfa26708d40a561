#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "src/composition/ObjectRef.h"

namespace Rollshot::Composition {

// Binds the listed components (each under its run-time class, with its id) when its object is
// created, and unbinds them when it is destroyed. Authored:
//   {"type": "AutoBinder", "infos": [{"Behaviour": "#Managers"}, {"Behaviour": "#Cam", "Id":
//   "MainCamera"}]}
class AutoBinder : public Engine::Component {
public:
    struct BindInfo {
        BindInfo() = default;
        explicit BindInfo(Engine::Component* behaviour, std::string id = {})
            : _behaviour(behaviour), _id(std::move(id)) {}

        Engine::Component* Behaviour() const { return _behaviour; }
        const std::string& Id() const { return _id; }

        static void DeclareFields(Engine::FieldTable<BindInfo>& f) {
            f.Field("Behaviour", &BindInfo::_behaviour);
            f.Field("Id", &BindInfo::_id);
        }

    private:
        Engine::Component* _behaviour = nullptr;
        std::string _id;
    };

    std::vector<BindInfo> infos;

    static void DeclareFields(Engine::FieldTable<AutoBinder>& f) {
        f.Field("infos", &AutoBinder::infos);
    }

    void OnCreate() override;
    void OnDestroy() override;

private:
    // What was bound, so that unbinding never has to look at a component destroyed meanwhile.
    std::vector<ObjectRef> _bound;
};

}  // namespace Rollshot::Composition
