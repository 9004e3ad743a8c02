// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

namespace tips {

/// The number of a tip, from 1: its row in the catalogue plus one, and the N of its file "Dati/VNK<N>.vnk".
using TipNumber = std::int64_t;

} // namespace tips
