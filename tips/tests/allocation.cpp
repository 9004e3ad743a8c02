// SPDX-License-Identifier: MIT

#include "allocation.h"

#include <atomic>
#include <cstdlib>
#include <new>

// The test program's own operator new, which fails on request. It lives in a file of its own so that the
// compiler never sees its malloc and free inlined next to a new expression.
namespace {
std::size_t failFrom = 0;
std::size_t failTo = 0;
std::atomic<std::size_t> allocations{0}; // the body search allocates on several threads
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

// The arrays and the forms that give nullptr too, as the library's default ones do; a sanitizer's runtime
// would otherwise take them, and free with its own what was allocated with these.
void* operator new[](std::size_t size)
{
    return operator new(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t& nothrow) noexcept
{
    return operator new(size, nothrow);
}

void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
