#pragma once

#include "core/Scene.h"

#include <cstddef>
#include <vector>

namespace lj {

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
    // The list it is in, so that leaving needs no scene (a component leaves in its destructor).
    void* m_renderList = nullptr;
};

// The components of one kind shown in one scene right now, so a renderer finds them without
// walking the object tree. Kept as the scene's own state: two scenes share nothing. A component
// joins in OnShow and leaves in OnHide or when it is freed; the list holds no ownership. Main
// thread only.
template <class T>
class RenderList {
public:
    // The scene's list, made with its first member.
    static RenderList& Of(Scene& ioScene) { return ioScene.State<RenderList<T>>(); }
    // What inScene shows of the kind: empty before anything joined. Valid until one joins or leaves.
    static const std::vector<T*>& ItemsIn(const Scene& inScene) {
        static const std::vector<T*> kNone;
        const RenderList* list = inScene.FindState<RenderList<T>>();
        return list != nullptr ? list->m_items : kNone;
    }

    // Constant time both ways and no allocation once the list has grown: a level build shows and
    // hides hundreds of renderers. The last item takes the place of a removed one, so the order
    // is not the order of joining.
    void Add(T* inItem) {
        RenderListed& entry = *inItem;
        if (entry.m_renderListSlot != RenderListed::kNotListed) return;
        entry.m_renderListSlot = m_items.size();
        entry.m_renderList = this;
        m_items.push_back(inItem);
    }
    // Takes inItem out of the list it is in, if any.
    static void Remove(T* inItem) {
        RenderListed& entry = *inItem;
        if (entry.m_renderListSlot == RenderListed::kNotListed) return;
        static_cast<RenderList*>(entry.m_renderList)->RemoveListed(inItem);
    }

private:
    void RemoveListed(T* inItem) {
        RenderListed& entry = *inItem;
        const size_t slot = entry.m_renderListSlot;
        entry.m_renderListSlot = RenderListed::kNotListed;
        entry.m_renderList = nullptr;
        T* last = m_items.back();
        m_items.pop_back();
        if (last != inItem) {
            m_items[slot] = last;
            static_cast<RenderListed&>(*last).m_renderListSlot = slot;
        }
    }

    std::vector<T*> m_items;
};

} // namespace lj
