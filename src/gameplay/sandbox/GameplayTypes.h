#pragma once

namespace Rollshot::Sandbox {

// Makes every class of the gameplay code that content can name known to the asset loader and
// the injector: combat, the stage's shared feedback, the stage run and the sandbox. Idempotent.
void RegisterTypes();

// The sandbox's own classes only (RegisterTypes includes them).
void RegisterSandboxTypes();

}  // namespace Rollshot::Sandbox
