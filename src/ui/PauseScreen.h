#pragma once

#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "src/ui/UIScreen.h"

namespace Engine::UI {
class Button;
}

namespace Rollshot::UI {

// Resume (closes the screen itself) and quit (left to its listener).
class PauseScreen : public UIScreen<> {
public:
    static void DeclareFields(Engine::FieldTable<PauseScreen>& f);

    Engine::Event<> OnQuit;

    Engine::UI::Button* ResumeButton() const { return resumeButton; }
    Engine::UI::Button* QuitButton() const { return quitButton; }

protected:
    void OnCreated() override;

private:
    Engine::UI::Button* resumeButton = nullptr;
    Engine::UI::Button* quitButton = nullptr;
    Engine::Subscription _resume;
    Engine::Subscription _quit;
};

// A continue button between rooms.
class RoomCompleteScreen : public UIScreen<> {
public:
    static void DeclareFields(Engine::FieldTable<RoomCompleteScreen>& f);

    Engine::Event<> OnContinue;

    Engine::UI::Button* ContinueButton() const { return continueButton; }

protected:
    void OnCreated() override;

private:
    Engine::UI::Button* continueButton = nullptr;
    Engine::Subscription _continue;
};

}  // namespace Rollshot::UI
