#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Layout.h"

namespace Engine::UI {

// Fits its rectangle to the screen's safe area (Screen::SafeArea()) at every layout pass, so
// that what it holds stays clear of a phone's notch and rounded corners. Put it on a full-screen
// child of a root canvas; backgrounds go outside it, controls inside.
class SafeArea : public Component, public ILayoutSelfController {
public:
    static void DeclareFields(FieldTable<SafeArea>& /*f*/) {}

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

}  // namespace Engine::UI
