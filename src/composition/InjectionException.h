#pragma once

#include <stdexcept>

namespace Rollshot::Composition {

// A programming or authoring error found by the injector; what() is the fixed message.
class InjectionException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

}  // namespace Rollshot::Composition
