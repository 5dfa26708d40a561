/*
 * Keeps the process's container in a function-local shared pointer and creates it on first
 * request. Replacing it leaves the old container alive for as long as somebody still holds it.
 */
#include "src/composition/InjectionContainer.h"

namespace Rollshot::Composition {
namespace {
std::shared_ptr<InjectionContainer>& Slot() {
    static std::shared_ptr<InjectionContainer> instance;
    return instance;
}
}  // namespace

std::shared_ptr<InjectionContainer> InjectionContainer::SharedInstance() {
    if (!Slot()) {
        ReloadInstance();
    }
    return Slot();
}

InjectionContainer& InjectionContainer::Instance() {
    if (!Slot()) {
        ReloadInstance();
    }
    return *Slot();
}

void InjectionContainer::ReloadInstance() {
    // The constructor is private, so make_shared could not call it.
    Slot() = std::shared_ptr<InjectionContainer>(new InjectionContainer());
}

}  // namespace Rollshot::Composition
