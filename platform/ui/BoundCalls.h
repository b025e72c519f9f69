#pragma once

#include "core/CloneMap.h"
#include "core/Component.h"

#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace lj {

// Calls of a widget's event bound to methods of components, authored with the scene:
//   button.BindClick(handler, &MainMenuHandler::OnPlayButton);
//   button.BindClick(customization, &CharacterCustomizationHandler::OnInventoryButtonClick, 2);
// Unlike a listener lambda, a bound call follows its target into copies: when a template is
// copied, a target inside the template becomes the copy's own component. A target outside the
// template stays as it is and must outlive the widget.
template <class... Args>
class BoundCalls {
public:
    // The method receives the event's arguments.
    template <class T>
    void Add(T& inTarget, void (T::*inMethod)(Args...)) {
        static_assert(std::is_base_of_v<Component, T>, "bind to a component");
        m_calls.push_back({&inTarget, [inMethod](Component& c, Args... a) { (static_cast<T&>(c).*inMethod)(a...); }});
    }
    // The method takes nothing: the event's arguments are dropped.
    template <class T>
    requires(sizeof...(Args) > 0) void Add(T& inTarget, void (T::*inMethod)()) {
        static_assert(std::is_base_of_v<Component, T>, "bind to a component");
        m_calls.push_back({&inTarget, [inMethod](Component& c, Args...) { (static_cast<T&>(c).*inMethod)(); }});
    }
    // The method receives a value fixed when binding (a tab number, a price, a name).
    template <class T, class P, class V>
    void Add(T& inTarget, void (T::*inMethod)(P), V inArgument) {
        static_assert(std::is_base_of_v<Component, T>, "bind to a component");
        m_calls.push_back({&inTarget, [inMethod, value = std::decay_t<P>(std::move(inArgument))](
                                          Component& c, Args...) { (static_cast<T&>(c).*inMethod)(value); }});
    }

    // Runs every call in the order bound. A call bound while this runs waits for the next Invoke.
    void Invoke(Args... inArgs) const {
        const size_t count = m_calls.size();
        for (size_t i = 0; i < count; ++i) m_calls[i].call(*m_calls[i].target, inArgs...);
    }

    void RemapReferences(const CloneMap& inMap) {
        for (Call& call : m_calls) inMap.Remap(call.target);
    }

    size_t Count() const { return m_calls.size(); }

private:
    struct Call {
        Component* target;
        std::function<void(Component&, Args...)> call;
    };
    std::vector<Call> m_calls;
};

} // namespace lj
