#pragma once

#include <array>
#include <cstddef>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace lj {

class SceneObject;
class Transform;
class Component;

// Built while a template is copied: every object and component of the original tree mapped to its
// copy. A component's RemapReferences passes each reference it holds through here, so references
// into the template point into the copy; references to anything outside the tree stay as they are.
class CloneMap {
public:
    void Add(const void* inOriginal, void* inCopy) { m_map[inOriginal] = inCopy; }

    template <class T>
    void Remap(T*& ioReference) const {
        if (ioReference == nullptr) return;
        if constexpr (std::is_same_v<std::remove_cv_t<T>, Transform>) {
            RemapTransform(ioReference);
        } else {
            auto it = m_map.find(static_cast<const void*>(ioReference));
            if (it != m_map.end()) ioReference = static_cast<T*>(it->second);
        }
    }

    template <class T>
    void Remap(std::vector<T*>& ioReferences) const {
        for (T*& reference : ioReferences) Remap(reference);
    }

    template <class T, std::size_t N>
    void Remap(std::array<T*, N>& ioReferences) const {
        for (T*& reference : ioReferences) Remap(reference);
    }

private:
    void RemapTransform(Transform*& ioReference) const;
    // Keys are the originals' addresses: an object, a component, never a transform (transforms
    // are found through their objects).
    std::unordered_map<const void*, void*> m_map;
};

} // namespace lj
