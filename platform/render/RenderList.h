#pragma once

#include <algorithm>
#include <vector>

namespace lj {

class Scene;

// The components of one kind that are shown in some scene right now, so a renderer finds them
// without walking the object tree. A component joins in OnShow and leaves in OnHide or when it is
// freed; the list holds no ownership. Main thread only.
//
// NOTE: the list spans every scene of the process; readers filter by scene.
template <class T>
class RenderList {
public:
    static const std::vector<T*>& Items() { return s_items; }

    static void Add(T* inItem) {
        if (std::find(s_items.begin(), s_items.end(), inItem) == s_items.end()) s_items.push_back(inItem);
    }
    // Keeps the order of the others: the renderer draws equal keys in the order they were shown.
    static void Remove(T* inItem) {
        auto it = std::find(s_items.begin(), s_items.end(), inItem);
        if (it != s_items.end()) s_items.erase(it);
    }

private:
    static inline std::vector<T*> s_items;
};

} // namespace lj
