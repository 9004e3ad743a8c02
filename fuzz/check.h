// SPDX-License-Identifier: MIT

#pragma once

#include <cstdio>
#include <cstdlib>

/// Stops the run with the failed condition when \a ok is false, so that libFuzzer keeps the input.
#define FUZZ_CHECK(ok)                                                                                       \
    do {                                                                                                     \
        if (!(ok)) {                                                                                         \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #ok);                      \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (false)
