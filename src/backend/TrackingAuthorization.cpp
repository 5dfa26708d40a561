#include "src/backend/TrackingAuthorization.h"

namespace Rollshot::Backend {

bool TrackingAuthorization::IsAvailable() {
    return false;
}

TrackingAuthorization::Status TrackingAuthorization::GetStatus() {
    return Status::Restricted;
}

void TrackingAuthorization::RequestAuthorization(std::function<void(Status)> callback) {
    callback(GetStatus());
}

}  // namespace Rollshot::Backend
