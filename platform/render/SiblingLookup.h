#pragma once

#include "core/Component.h"
#include "core/Log.h"
#include "core/SceneObject.h"

namespace lj {

// How a renderer finds the component it draws on its own object (a particle renderer its effect,
// a trail renderer its trail): on first use, so the other may be added after it, with one log line
// when there is none. A copy made from a template must find its own: Forget when shown.
template <class T>
class SiblingLookup {
public:
    // inHolder: the renderer asking; inKind: its class name, for the log line.
    const T* Find(const Component& inHolder, const char* inKind, const char* inSiblingKind) const {
        if (m_found == nullptr) m_found = inHolder.GetComponent<T>();
        if (m_found == nullptr && !m_warned) {
            m_warned = true;
            Log::Warning("{} on '{}' has no {} beside it; it draws nothing", inKind, inHolder.Owner().Name(),
                         inSiblingKind);
        }
        return m_found;
    }
    void Forget() { m_found = nullptr; }

private:
    mutable const T* m_found = nullptr;
    mutable bool m_warned = false;
};

} // namespace lj
