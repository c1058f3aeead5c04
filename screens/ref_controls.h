// The screens' small steps on their authored references: each does nothing when the reference is
// empty (a layout without that part), so a screen can be built with only the parts it shows.
#pragma once

#include <string>
#include <utility>

#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace Kestrune::ScreenParts {

inline void Show(const Engine::Ref<Engine::GameObject>& object, bool show) {
    if (Engine::GameObject* o = object.Get()) o->SetActive(show);
}

// Shows or hides the object a component (a button, an image ...) sits on.
template <class T>
void Show(const Engine::Ref<T>& component, bool show) {
    if (T* c = component.Get()) c->gameObject().SetActive(show);
}

inline void SetText(const Engine::Ref<Engine::Text>& text, std::string value) {
    if (Engine::Text* t = text.Get()) t->SetText(std::move(value));
}

inline void SetInteractable(const Engine::Ref<Engine::Button>& button, bool on) {
    if (Engine::Button* b = button.Get()) {
        b->interactable = on;
        b->ApplyState();
    }
}

// Runs `owner`'s action on a click, while the owner lives.
template <class T>
void OnClick(const Engine::Ref<Engine::Button>& button, const Engine::Ref<T>& owner, void (T::*action)()) {
    Engine::Button* b = button.Get();
    if (b == nullptr) return;
    b->onClick.AddListener([owner, action] {
        if (T* o = owner.Get()) (o->*action)();
    });
}

template <class T>
void OnClick(const Engine::Ref<Engine::Button>& button, T* owner, void (T::*action)()) {
    OnClick(button, Engine::Ref<T>(owner), action);
}

}  // namespace Kestrune::ScreenParts
