// SPDX-License-Identifier: MIT

#include "tips/catalogue.h"

#include "bytes.h"
#include "simd.h"
#include "system.h"
#include "tips/failure.h"
#include "tips/files.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

namespace tips {

namespace {
constexpr std::size_t hugePage = 2 * 1024 * 1024;

// Reads \a file to its end or its first NUL, keeping nothing; false, having read nothing, when there is no
// memory for the piece. Throws Failure as OpenFile::read does.
bool readsThrough(OpenFile& file)
{
    constexpr std::size_t piece = 256 * 1024;
    const std::unique_ptr<char[]> bytes(new (std::nothrow) char[piece]);
    if (!bytes)
        return false;
    std::size_t got = 0;
    do
        got = file.read(bytes.get(), piece);
    while (got == piece && !std::memchr(bytes.get(), '\0', got));
    return true;
}
} // namespace

Catalogue::Bytes::Bytes(std::size_t size)
    : m_size(size)
    , m_alignment(size >= 2 * hugePage ? hugePage : alignof(std::max_align_t))
{
    if (size == 0)
        return;
    const std::size_t capacity = (size + m_alignment - 1) / m_alignment * m_alignment;
    m_data = static_cast<char*>(::operator new(capacity, std::align_val_t(m_alignment)));
    if (m_alignment == hugePage)
        adviseHugePages(m_data, capacity);
}

Catalogue::Bytes::Bytes(const Bytes& other)
    : Bytes(other.m_size)
{
    if (m_size > 0)
        std::memcpy(m_data, other.m_data, m_size);
}

Catalogue::Bytes& Catalogue::Bytes::operator=(const Bytes& other)
{
    if (this != &other)
        *this = Bytes(other);
    return *this;
}

Catalogue::Bytes::Bytes(Bytes&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr))
    , m_size(std::exchange(other.m_size, 0))
    , m_alignment(other.m_alignment)
{
}

Catalogue::Bytes& Catalogue::Bytes::operator=(Bytes&& other) noexcept
{
    std::swap(m_data, other.m_data);
    std::swap(m_size, other.m_size);
    std::swap(m_alignment, other.m_alignment);
    return *this;
}

Catalogue::Bytes::~Bytes()
{
    if (m_data)
        ::operator delete(m_data, std::align_val_t(m_alignment));
}

Catalogue Catalogue::fromBytes(std::string bytes)
{
    return fromBytes(std::move(bytes), 32);
}

Catalogue Catalogue::fromBytes(std::string bytes, unsigned offsetBits)
{
    Catalogue catalogue;
    catalogue.m_offsetBits = std::clamp(offsetBits, 1u, 32u);
    catalogue.m_bytes = Bytes(bytes.size());
    if (!bytes.empty())
        std::memcpy(catalogue.m_bytes.data(), bytes.data(), bytes.size());
    if (!catalogue.index())
        throw Failure(std::string(messages::unableToInsertLine));
    return catalogue;
}

void Catalogue::load(Catalogue& target, const std::function<void()>& readable)
{
    FileOpener opener;
    OpenFile file = opener.open(catalogueFileName);
    // Read through once first, into one small piece that stays in the cache, so that a read that fails
    // does so before the caller lets its rows go; then again, for keeping, into the memory they leave.
    if (readable && readsThrough(file)) {
        readable();
        file.rewind();
    }
    Catalogue loaded;
    bool complete = false;
    try {
        // Room grows with what was read, never from the size the file claims: a sparse file of a terabyte
        // with titles before its first hole costs what the titles do.
        const auto reserve = [&loaded](std::size_t capacity, std::size_t kept) {
            Bytes bigger(capacity);
            if (kept > 0)
                std::memcpy(bigger.data(), loaded.m_bytes.data(), kept);
            loaded.m_bytes = std::move(bigger);
            return loaded.m_bytes.data();
        };
        loaded.m_bytes.shrink(file.readVisible(reserve));
        complete = loaded.index();
    } catch (const std::bad_alloc&) {
        // Not even the file's bytes fit: the list ends up with no rows, as if the first one failed.
        loaded = Catalogue();
    }
    target = std::move(loaded);
    if (!complete)
        throw Failure(std::string(messages::unableToInsertLine));
}

bool Catalogue::index()
{
    const char* p = m_bytes.data();
    std::size_t n = m_bytes.size(); // until the first NUL is found
    m_starts.clear();
    m_wraps.clear();
    std::uint64_t high = 0;
    const unsigned bits = m_offsetBits;
    const std::uint64_t lowMask = (std::uint64_t(1) << bits) - 1;
    const auto add = [&](std::size_t pos) {
        for (; (std::uint64_t(pos) >> bits) > high; ++high)
            m_wraps.push_back(m_starts.size());
        m_starts.push_back(std::uint32_t(pos & lowMask));
    };
    bool complete = true;
    try {
        // Every break starts a line after it, but a CR followed by an LF is part of the LF's break.
        try {
            m_starts.reserve(n / 24 + 2); // room for typical titles, so the index is rarely copied
        } catch (const std::bad_alloc&) {
            // Only a guess: grow as needed instead.
        }
        add(0);
        bool afterCr = false;
        bool atNul = false;
        std::size_t pos = 0;
        for (; pos + 64 <= n && !atNul; pos += 64) {
            BreakMasks m = breakMasks(p + pos);
            if (m.nul != 0) {
                const int stop = std::countr_zero(m.nul);
                m.cr &= (std::uint64_t(1) << stop) - 1;
                m.lf &= (std::uint64_t(1) << stop) - 1;
                n = pos + std::size_t(stop);
                atNul = true;
            }
            if (afterCr && (m.lf & 1))
                m_starts.pop_back(); // the previous block ended in the CR of a CR LF
            for (std::uint64_t breaks = m.lf | (m.cr & ~(m.lf >> 1)); breaks != 0; breaks &= breaks - 1)
                add(pos + std::size_t(std::countr_zero(breaks)) + 1);
            afterCr = (m.cr >> 63) != 0;
        }
        for (; pos < n && !atNul; ++pos) {
            if (p[pos] == '\0') {
                n = pos;
                break;
            }
            if (p[pos] == '\n' && afterCr)
                m_starts.pop_back();
            if (p[pos] == '\n' || p[pos] == '\r')
                add(pos + 1);
            afterCr = p[pos] == '\r';
        }
        // A break at the very end adds no line: its start is the end already.
        if (n == 0)
            m_starts.clear();
        else if (offset(m_starts.size() - 1) != n)
            add(n);
    } catch (const std::bad_alloc&) {
        // Keep the titles whose end made it into the index.
        while (!m_wraps.empty() && m_wraps.back() >= m_starts.size())
            m_wraps.pop_back();
        complete = false;
        n = m_starts.empty() ? 0 : std::size_t(offset(m_starts.size() - 1));
    }
    m_encoding = detectEncoding(std::string_view(p, n));
    return complete;
}

std::uint64_t Catalogue::offset(std::size_t row) const
{
    if (m_wraps.empty())
        return m_starts[row];
    const std::uint64_t high = std::upper_bound(m_wraps.begin(), m_wraps.end(), row) - m_wraps.begin();
    return (high << m_offsetBits) | m_starts[row];
}

std::size_t Catalogue::rowAt(std::uint64_t at) const
{
    std::size_t low = 0, high = size(); // the row is in [low, high)
    if (m_wraps.empty()) {
        const auto next = std::upper_bound(m_starts.begin(), m_starts.begin() + high, std::uint32_t(at));
        return std::size_t(next - m_starts.begin()) - 1;
    }
    while (high - low > 1) {
        const std::size_t middle = low + (high - low) / 2;
        (offset(middle) <= at ? low : high) = middle;
    }
    return low;
}

std::string_view Catalogue::span(std::size_t first, std::size_t last) const
{
    const std::uint64_t begin = offset(first);
    return std::string_view(m_bytes.data() + begin, std::size_t(offset(last) - begin));
}

std::string_view Catalogue::title(std::size_t row) const
{
    const std::size_t begin = std::size_t(offset(row));
    std::size_t end = std::size_t(offset(row + 1));
    const char* p = m_bytes.data();
    // The break that follows a title is one byte, or CR LF.
    if (end > begin && (p[end - 1] == '\n' || p[end - 1] == '\r')) {
        --end;
        if (p[end] == '\n' && end > begin && p[end - 1] == '\r')
            --end;
    }
    return std::string_view(p + begin, end - begin);
}

} // namespace tips
