#pragma once

#include <unordered_map>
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

    // Constant time both ways: a level build shows and hides hundreds of renderers. The last item
    // takes the place of a removed one, so the order is not the order of joining.
    static void Add(T* inItem) {
        if (s_index.contains(inItem)) return;
        s_index.emplace(inItem, s_items.size());
        s_items.push_back(inItem);
    }
    static void Remove(T* inItem) {
        auto it = s_index.find(inItem);
        if (it == s_index.end()) return;
        const size_t slot = it->second;
        s_index.erase(it);
        T* last = s_items.back();
        s_items.pop_back();
        if (last != inItem) {
            s_items[slot] = last;
            s_index[last] = slot;
        }
    }

private:
    static inline std::vector<T*> s_items;
    static inline std::unordered_map<const T*, size_t> s_index;
};

} // namespace lj
