#pragma once

#include "encoding.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tips {

/// The catalogue: the titles of "Lista.txt" in file order, kept as the file's bytes and an index of
/// line starts, so that a million titles load about as fast as the file reads.
class Catalogue {
public:
    Catalogue() = default;

    /// Builds a catalogue from a file's bytes by the line-break rules.
    static Catalogue fromBytes(std::string bytes);

    /// Reads "Lista.txt" from the working directory. Throws Failure "Cannot open file Lista.txt" and leaves
    /// \a target untouched when it can't be read; "Unable to insert a line" when the index can't grow, with
    /// the titles indexed so far kept in \a target.
    static void load(Catalogue& target);

    std::size_t size() const { return m_starts.empty() ? 0 : m_starts.size() - 1; }
    bool empty() const { return size() == 0; }
    /// Title of row \a row (0-based), without its line break, as bytes.
    std::string_view title(std::size_t row) const;
    /// How the titles are shown: the file's bytes up to its first NUL decide.
    Encoding encoding() const { return m_encoding; }

    /// The bytes of all titles from row \a first up to row \a last (exclusive), breaks included.
    std::string_view span(std::size_t first, std::size_t last) const;
    /// Offset in span(0, size()) where row \a row's title starts.
    std::uint64_t offset(std::size_t row) const;

private:
    // Indexes the visible bytes; on allocation failure keeps the titles indexed so far and says so.
    bool index();

    std::string m_bytes;
    // Start of each title, then one entry past the last; a title ends before the break that follows it.
    // Kept as 32-bit offsets, with the rows at which the offsets pass another 4 GiB noted apart, so that the
    // index of a typical catalogue takes a tenth of its file.
    std::vector<std::uint32_t> m_starts;
    std::vector<std::size_t> m_wraps;
    Encoding m_encoding = Encoding::Utf8;
};

} // namespace tips
