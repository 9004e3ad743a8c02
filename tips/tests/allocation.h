// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>

/// Makes every allocation whose size lies in [from, to) fail with std::bad_alloc until the object goes away,
/// so a test can starve one growing buffer while smaller and larger ones still succeed.
class FailingAllocations {
public:
    FailingAllocations(std::size_t from, std::size_t to);
    FailingAllocations(const FailingAllocations&) = delete;
    FailingAllocations& operator=(const FailingAllocations&) = delete;
    ~FailingAllocations();
};

/// How many times operator new has been called in this program so far.
std::size_t allocationsSoFar();
