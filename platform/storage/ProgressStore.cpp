/*
 * Holds the process-wide current store by plain pointer, without owning it, and a count that
 * SetCurrent raises even for null or the same store again.
 */
#include "ProgressStore.h"

#include <cassert>

namespace lj {

namespace {
ProgressStore* s_current = nullptr;
uint64_t s_generation = 0;
} // namespace

ProgressStore& ProgressStore::Current() {
    assert(s_current != nullptr && "open a store and pass it to ProgressStore::SetCurrent first");
    return *s_current;
}

void ProgressStore::SetCurrent(ProgressStore* inStore) {
    s_current = inStore;
    ++s_generation;
}

bool ProgressStore::HasCurrent() { return s_current != nullptr; }

uint64_t ProgressStore::CurrentGeneration() { return s_generation; }

} // namespace lj
