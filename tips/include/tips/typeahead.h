// SPDX-License-Identifier: MIT

#pragma once

#include "tips/catalogue.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace tips {

/// The characters that count as one typed character: ranges of code points, both ends included.
using CharacterSet = std::vector<std::pair<char32_t, char32_t>>;

/// The start of a title as typed into the list: for each of the title's first characters in turn, the
/// characters it may be.
struct TitleStart {
    std::vector<CharacterSet> places;
};

/// The first row from \a first up to \a last (exclusive) whose title, decoded as the catalogue's encoding
/// says, has a character in each place of \a start in turn; \a last when no row has. An empty \a start is
/// met by every row. In a UTF-8 catalogue a title that begins with a byte-order mark is also taken when the
/// characters after the mark meet \a start, as a decoder may drop the mark.
///
/// Only the catalogue's bytes are read, a title's first ones only where its first byte may start a match;
/// a large catalogue is scanned in pieces on several threads.
std::size_t findTitleStart(const Catalogue& catalogue, std::size_t first, std::size_t last,
                           const TitleStart& start);

} // namespace tips
