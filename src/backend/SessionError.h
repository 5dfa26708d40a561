#pragma once

namespace Rollshot::Backend {

// Why a session could not restore or register a player.
enum class SessionError {
    ErrorInvalidParameters,
    ErrorPlayerNotFound,
    ErrorPlayerDeleted,
    ErrorNotAvailable,
    ErrorNetworkFailure,
    ErrorSessionAlreadyInitialized,
    ErrorBanned,
    ErrorOtherReason,
};

const char* ToString(SessionError error);

}  // namespace Rollshot::Backend
