// SPDX-License-Identifier: MIT

#pragma once

#include "tips/catalogue.h"
#include "tips/tipnumber.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tips {

/// Copy of \a bytes with "A" to "Z" turned into small letters; every other byte stays as it is.
std::string foldCase(std::string_view bytes);

/// The number after the first five characters of a result entry ("Tip #" and the number, as the search
/// dialog lists a tip); Failure "'%s' is not a valid integer value" when that text is not a decimal integer.
TipNumber tipNumberOfEntry(std::string_view entry);

/// The search string as typed (UTF-8), folded once, in the two forms a file can be matched in.
class Needle {
public:
    explicit Needle(std::string_view typedUtf8);
    /// The folded form to match against bytes shown as \a encoding, or nothing when it can't occur there.
    /// A search string that can occur in no line (empty, or holding a line break) has no form at all.
    const std::optional<std::string>& form(Encoding encoding) const;
    /// True when the search string as typed is empty.
    bool empty() const { return m_empty; }

private:
    std::optional<std::string> m_utf8;
    std::optional<std::string> m_windows1252;
    bool m_empty = true;
};

/// A tip larger than this is searched in pieces of this size, so memory stays bounded.
inline constexpr std::size_t searchPieceSize = 4 * 1024 * 1024;

/// Called with each matching tip number.
using MatchSink = std::function<void(TipNumber tipNumber)>;

/// Calls \a found with each tip number whose title contains \a needle, in tip order.
void searchTitles(const Catalogue& catalogue, const Needle& needle, const MatchSink& found);

/// The threads a body search over \a count tips runs on: the caller's alone for a few tips, one more for
/// each further bodySearchTipsPerThread tips, up to as many as the machine has cores and at most 16.
unsigned bodySearchThreads(std::size_t count);

/// Each thread of a body search has at least this many tips to read, so a small search pays for no thread.
inline constexpr std::size_t bodySearchTipsPerThread = 128;

/// Reads tip files 1 to \a count and calls \a found with each tip number whose text has a line containing
/// \a needle, in tip order, on the calling thread. A file that can't be opened ends the search with
/// Failure "Cannot open file %s": the tips before it are reported, none after it. The files are read on
/// \a threads threads, the caller's among them (0: as bodySearchThreads says), with the same result on any
/// number; each thread holds one buffer, of at most searchPieceSize and a search string's length, and two
/// files at most. The threads are no more than leave three quarters of the process's limit of open files
/// to the rest of the program; when they run out of descriptors all the same, the search goes on from that
/// tip on the calling thread alone, and out of them there too ends with TooManyOpenFiles "Cannot open file
/// %s: too many open files".
void searchBodies(const Needle& needle, std::size_t count, const MatchSink& found, unsigned threads = 0);

} // namespace tips
