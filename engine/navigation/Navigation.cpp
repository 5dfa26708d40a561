/*
 * Fetches the shared navigation service from the runtime and enters the surface, agent and
 * character components in the class registry, so that content can name them.
 */
#include "engine/navigation/Navigation.h"

#include "engine/core/Runtime.h"
#include "engine/navigation/AgentCharacter.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"

namespace Engine {

Navigation& Navigation::Instance() {
    return Runtime::Instance().Service<Navigation>();
}

void RegisterNavigationComponents() {
    ClassRegistry::Register<NavMeshSurface>();
    ClassRegistry::Register<NavMeshAgent>();
    ClassRegistry::Register<AgentCharacter>();
}

}  // namespace Engine
