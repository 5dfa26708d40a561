#pragma once

#include <string>

namespace Teskor::Save {

// The platform's persistent, per-application data directory, without a trailing separator.
std::string PersistentDataPath();

}  // namespace Teskor::Save
