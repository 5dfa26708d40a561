#include "src/composition/BootContext.h"

#include "src/composition/BootManager.h"

namespace Rollshot::Composition {

void BootContext::OnInjectStart() {
    Instantiate<BootManager>();
}

}  // namespace Rollshot::Composition
