#pragma once

namespace Teskor::Inputs {

// Makes the stick components known to authored content.
void RegisterTypes();

}  // namespace Teskor::Inputs
