/*
 * Replaces the global allocation operators with malloc and free, and keeps a running tally per
 * thread. A counter stores the tally at its construction and reports the difference, so nested
 * counters share one tally without resetting each other.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {
thread_local std::size_t t_allocations = 0;
thread_local int t_counting = 0;
} // namespace

AllocationCounter::AllocationCounter() : m_start(t_allocations) { ++t_counting; }
AllocationCounter::~AllocationCounter() { --t_counting; }
std::size_t AllocationCounter::Count() const { return t_allocations - m_start; }

void* operator new(std::size_t inSize) {
    if (t_counting > 0) ++t_allocations;
    // malloc(0) may return null, which would otherwise be taken for exhaustion and throw.
    if (void* p = std::malloc(inSize == 0 ? 1 : inSize)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t inSize) { return operator new(inSize); }
void operator delete(void* inPointer) noexcept { std::free(inPointer); }
void operator delete[](void* inPointer) noexcept { std::free(inPointer); }
void operator delete(void* inPointer, std::size_t) noexcept { std::free(inPointer); }
void operator delete[](void* inPointer, std::size_t) noexcept { std::free(inPointer); }
