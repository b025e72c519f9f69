/*
 * Named float values in a vector searched front to back, so a lookup costs more with each name
 * added.
 */
#include "Material.h"

namespace lj {

void Material::SetFloat(std::string_view inName, float inValue) {
    for (auto& [name, value] : m_floats) {
        if (name == inName) {
            value = inValue;
            return;
        }
    }
    // Reached only when the name is new, which keeps names unique; only here is a string built.
    m_floats.emplace_back(std::string(inName), inValue);
}

float Material::GetFloat(std::string_view inName, float inFallback) const {
    for (const auto& [name, value] : m_floats)
        if (name == inName) return value;
    return inFallback;
}

bool Material::HasFloat(std::string_view inName) const {
    for (const auto& entry : m_floats)
        if (entry.first == inName) return true;
    return false;
}

} // namespace lj
