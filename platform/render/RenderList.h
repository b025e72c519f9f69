#pragma once

#include <cstddef>
#include <vector>

namespace lj {

class Scene;

template <class T>
class RenderList;

// Where an item stands in its RenderList; a base of every listed component class. A copy is not
// listed, whatever the original was.
class RenderListed {
public:
    RenderListed() = default;
    RenderListed(const RenderListed&) {}
    RenderListed& operator=(const RenderListed&) { return *this; }

private:
    template <class T>
    friend class RenderList;
    static constexpr size_t kNotListed = static_cast<size_t>(-1);
    size_t m_renderListSlot = kNotListed;
};

// The components of one kind that are shown in some scene right now, so a renderer finds them
// without walking the object tree. A component joins in OnShow and leaves in OnHide or when it is
// freed; the list holds no ownership. Main thread only.
//
// NOTE: the list spans every scene of the process; readers filter by scene.
template <class T>
class RenderList {
public:
    static const std::vector<T*>& Items() { return s_items; }

    // Constant time both ways and no allocation once the list has grown: a level build shows and
    // hides hundreds of renderers. The last item takes the place of a removed one, so the order
    // is not the order of joining.
    static void Add(T* inItem) {
        RenderListed& entry = *inItem;
        if (entry.m_renderListSlot != RenderListed::kNotListed) return;
        entry.m_renderListSlot = s_items.size();
        s_items.push_back(inItem);
    }
    static void Remove(T* inItem) {
        RenderListed& entry = *inItem;
        const size_t slot = entry.m_renderListSlot;
        if (slot == RenderListed::kNotListed) return;
        entry.m_renderListSlot = RenderListed::kNotListed;
        T* last = s_items.back();
        s_items.pop_back();
        if (last != inItem) {
            s_items[slot] = last;
            static_cast<RenderListed&>(*last).m_renderListSlot = slot;
        }
    }

private:
    static inline std::vector<T*> s_items;
};

} // namespace lj
