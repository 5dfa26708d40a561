#pragma once

namespace Rollshot::App {

// Makes every class of the game known to content (components, data assets): the engine's, the
// composition's and the game's. The app, the tests and the benchmarks all call this one list, so
// that what content may name is the same everywhere. Idempotent.
void RegisterGameTypes();

}  // namespace Rollshot::App
