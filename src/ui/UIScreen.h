#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"

namespace Rollshot::UI {

class UIFrame;

template <typename T = void>
class UIScreen;

// The base of every screen: a component on the root object of a screen template. A UIFrame
// creates one instance per screen class below its canvas and opens and closes it; at most one
// instance of a class exists per frame. Derive from UIScreen<> (or from UIScreen<T> for a screen
// opened with parameters of type T) and override the hooks:
//   OnCreated()  once per instance, right after creation, before its first open (wire buttons)
//   OnOpened()   every open, after the open events
//   OnClosed()   every close, after the close events (the object still exists)
// A created screen starts closed: its object is inactive until it opens.
template <>
class UIScreen<void> : public Engine::Component {
public:
    // Raised with the screen when it opens / closes; the frame is always the first listener.
    Engine::Event<UIScreen<>&> OnOpenEvent;
    Engine::Event<UIScreen<>&> OnCloseEvent;

    static void DeclareFields(Engine::FieldTable<UIScreen<>>& /*f*/) {}

    bool IsOpened() const { return _isOpened; }

    // Deactivates the screen and raises OnCloseEvent, then runs OnClosed(). Closing a closed
    // screen logs "UIScreen {class} already closed" and does nothing else.
    void Close();
    // Plays the close animation of the screen's UIScreenAnimation, when it has one, then
    // closes; without one, the same as Close().
    void CloseAnimated();

    // The namespace-qualified class name, as messages show it.
    std::string ClassName() const;

protected:
    virtual void OnCreated() {}
    virtual void OnOpened() {}
    virtual void OnClosed() {}

private:
    friend class UIFrame;
    template <typename T>
    friend class UIScreen;

    void Create() { OnCreated(); }
    void Open();

    bool _isOpened = false;
};

// A screen opened with parameters: UIFrame::Open<Screen, T>(parameters) stores them in
// Parameters() before opening. They stay after the screen closes; opening an open screen with
// new parameters replaces them without opening it again.
template <typename T>
class UIScreen : public UIScreen<void> {
protected:
    const T& Parameters() const { return _parameters; }

private:
    friend class UIFrame;
    void Open(T parameters) {
        _parameters = std::move(parameters);
        UIScreen<void>::Open();
    }

    T _parameters{};
};

}  // namespace Rollshot::UI
