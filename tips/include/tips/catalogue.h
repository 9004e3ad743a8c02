// SPDX-License-Identifier: MIT

#pragma once

#include "tips/encoding.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tips {

/// The catalogue: the titles of "Lista.txt" in file order, kept as the file's bytes and an index of
/// line starts, so that a million titles load about as fast as the file reads.
class Catalogue {
public:
    /// An empty catalogue.
    Catalogue() = default;

    /// Builds a catalogue from a file's bytes by the line-break rules.
    static Catalogue fromBytes(std::string bytes);
    /// The same, with the index keeping \a offsetBits bits of each title's offset (1 to 32; the
    /// catalogue always keeps 32) and noting apart the rows where the offsets pass another 2^offsetBits
    /// bytes: a small width takes a small catalogue down the path of one over 4 GiB.
    static Catalogue fromBytes(std::string bytes, unsigned offsetBits);

    /// Reads "Lista.txt" from the working directory, up to its first NUL. Throws Failure "Cannot open file
    /// Lista.txt" and leaves \a target untouched when it can't be opened or read; "Unable to insert a line"
    /// when the index can't grow, with the titles indexed so far kept in \a target.
    /// \a readable, when given, runs once the file has been read through without a failure, before it is
    /// read again for keeping: a caller that will replace its rows anyway can let the old ones go there, so
    /// the new ones reuse their memory instead of needing as much again. (Should the second reading fail
    /// where the first went through, the file changing meanwhile, the rows let go are not brought back.)
    static void load(Catalogue& target, const std::function<void()>& readable = {});

    /// The number of titles, that is of rows and of tips.
    std::size_t size() const { return m_starts.empty() ? 0 : m_starts.size() - 1; }
    /// True when there is no title.
    bool empty() const { return size() == 0; }
    /// Title of row \a row (0-based), without its line break, as bytes.
    std::string_view title(std::size_t row) const;
    /// How the titles are shown: the file's bytes up to its first NUL decide.
    Encoding encoding() const { return m_encoding; }

    /// The bytes of all titles from row \a first up to row \a last (exclusive), breaks included.
    std::string_view span(std::size_t first, std::size_t last) const;
    /// Offset in span(0, size()) where row \a row's title starts; offset(size()) is the end of the last.
    std::uint64_t offset(std::size_t row) const;
    /// The row whose title or following break holds the byte at \a offset (less than offset(size())).
    std::size_t rowAt(std::uint64_t offset) const;

private:
    // The file's bytes. Large ones are placed so that the system can back them with huge pages, which
    // halves the time to read a catalogue of a million titles.
    class Bytes {
    public:
        Bytes() = default;
        explicit Bytes(std::size_t size);
        Bytes(const Bytes& other);
        Bytes& operator=(const Bytes& other);
        Bytes(Bytes&& other) noexcept;
        Bytes& operator=(Bytes&& other) noexcept;
        ~Bytes();

        char* data() const { return m_data; }
        std::size_t size() const { return m_size; }
        void shrink(std::size_t size) { m_size = size < m_size ? size : m_size; }

    private:
        char* m_data = nullptr;
        std::size_t m_size = 0;
        std::size_t m_alignment = 0;
    };

    // Indexes the visible bytes; on allocation failure keeps the titles indexed so far and says so.
    bool index();

    Bytes m_bytes;
    // Start of each title, then one entry past the last; a title ends before the break that follows it.
    // Kept as 32-bit offsets, with the rows at which the offsets pass another 4 GiB noted apart, so that the
    // index of a typical catalogue takes a tenth of its file.
    std::vector<std::uint32_t> m_starts;
    std::vector<std::size_t> m_wraps;
    unsigned m_offsetBits = 32;
    Encoding m_encoding = Encoding::Utf8;
};

} // namespace tips
