#pragma once

namespace Demo {

// Makes the demo's components known to content and to the injector.
void RegisterTypes();

}  // namespace Demo
