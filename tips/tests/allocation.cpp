// SPDX-License-Identifier: MIT

#include "allocation.h"

#include <cstdlib>
#include <new>

// The test program's own operator new, which fails on request. It lives in a file of its own so that the
// compiler never sees its malloc and free inlined next to a new expression.
namespace {
std::size_t failFrom = 0;
std::size_t failTo = 0;
std::size_t allocations = 0;
} // namespace

std::size_t allocationsSoFar()
{
    return allocations;
}

FailingAllocations::FailingAllocations(std::size_t from, std::size_t to)
{
    failFrom = from;
    failTo = to;
}

FailingAllocations::~FailingAllocations()
{
    failFrom = failTo = 0;
}

void* operator new(std::size_t size)
{
    ++allocations;
    if (size >= failFrom && size < failTo)
        throw std::bad_alloc();
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
