#pragma once

#include "engine/ui/Layout.h"

namespace Rollshot::UI {

// A content-size fitter that, after fitting itself, re-fits the chain of parents above it that
// carry content-size fitters (up to the first parent without one), so that nested content-fitted
// panels grow or shrink in the same layout pass when the innermost content changes. Fitters
// reached on the way only fit themselves: a process-wide flag keeps them from starting walks of
// their own.
class ReverseContentSizeFitter : public Engine::UI::ContentSizeFitter {
public:
    static void DeclareFields(Engine::FieldTable<ReverseContentSizeFitter>& f) {
        f.Base<Engine::UI::ContentSizeFitter>();
    }

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

private:
    void FitParents(Engine::UI::LayoutAxis axis);
    static bool _applyingLayout;
};

}  // namespace Rollshot::UI
