#pragma once

namespace Engine {
class Runtime;
}

// What the executable calls for the composition layer.
namespace Rollshot::Composition {

// Makes every component of this layer known to content. Once, before any asset is loaded.
void RegisterTypes();

// The earliest start-up hook: call once on the new engine, before the first scene loads.
void Install(Engine::Runtime& runtime);

}  // namespace Rollshot::Composition
