#pragma once

namespace Rollshot::Home {

enum class NodeState { Completed = 0, Current = 1, Locked = 2 };

// One stage on the map: its 0-based index and how far the player is with it.
struct NodeInfo {
    int Index = 0;
    ::Rollshot::Home::NodeState NodeState = ::Rollshot::Home::NodeState::Locked;
};

}  // namespace Rollshot::Home
