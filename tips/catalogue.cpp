#include "catalogue.h"

#include "bytes.h"
#include "failure.h"
#include "files.h"

#include <algorithm>
#include <new>

namespace tips {

Catalogue Catalogue::fromBytes(std::string bytes) {
    Catalogue catalogue;
    catalogue.m_bytes = std::move(bytes);
    if (!catalogue.index())
        throw Failure(std::string(messages::unableToInsertLine));
    return catalogue;
}

void Catalogue::load(Catalogue& target) {
    FileOpener opener;
    OpenFile file = opener.open(catalogueFileName);
    Catalogue loaded;
    bool complete = false;
    try {
        loaded.m_bytes.resize(std::size_t(file.size()));
        loaded.m_bytes.resize(file.read(loaded.m_bytes.data(), loaded.m_bytes.size()));
        complete = loaded.index();
    } catch (const std::bad_alloc&) {
        // Not even the file's bytes fit: the list ends up with no rows, as if the first one failed.
        loaded = Catalogue();
    }
    target = std::move(loaded);
    if (!complete)
        throw Failure(std::string(messages::unableToInsertLine));
}

bool Catalogue::index() {
    const std::size_t n = visibleLength(m_bytes);
    const char* p = m_bytes.data();
    m_encoding = detectEncoding(std::string_view(p, n));
    m_starts.clear();
    m_wraps.clear();
    std::uint64_t high = 0;
    const auto add = [&](std::size_t pos) {
        for (; (std::uint64_t(pos) >> 32) > high; ++high)
            m_wraps.push_back(m_starts.size());
        m_starts.push_back(std::uint32_t(pos));
    };
    try {
        std::size_t pos = 0;
        while (pos < n) {
            add(pos);
            const std::size_t end = findBreakOrNul(p, pos, n);
            pos = end == n ? n : end + (end + 1 < n && p[end] == '\r' && p[end + 1] == '\n' ? 2 : 1);
        }
        if (n > 0)
            add(pos);
    } catch (const std::bad_alloc&) {
        // Keep the titles whose end made it into the index.
        while (!m_wraps.empty() && m_wraps.back() >= m_starts.size())
            m_wraps.pop_back();
        return false;
    }
    return true;
}

std::uint64_t Catalogue::offset(std::size_t row) const {
    const std::uint64_t high = std::upper_bound(m_wraps.begin(), m_wraps.end(), row) - m_wraps.begin();
    return (high << 32) | m_starts[row];
}

std::string_view Catalogue::span(std::size_t first, std::size_t last) const {
    const std::uint64_t begin = offset(first);
    return std::string_view(m_bytes).substr(std::size_t(begin), std::size_t(offset(last) - begin));
}

std::string_view Catalogue::title(std::size_t row) const {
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
