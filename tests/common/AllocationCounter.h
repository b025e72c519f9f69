#pragma once

#include <cstddef>

// Counts the global operator new calls made on this thread while a counter lives, so a test can
// show that a per-frame path does not allocate.
class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    std::size_t Count() const;

private:
    std::size_t m_start;
};
