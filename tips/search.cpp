// SPDX-License-Identifier: MIT

#include "search.h"

#include "bytes.h"
#include "failure.h"
#include "files.h"
#include "finder.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <memory>

namespace tips {

namespace {

std::optional<FoldedFinder> finderFor(const std::optional<std::string>& form)
{
    return form ? std::optional<FoldedFinder>(std::in_place, *form) : std::nullopt;
}

bool occursIn(std::string_view text, const std::optional<FoldedFinder>& finder)
{
    return finder && finder->find(text) != nullptr;
}

// The search over tip bodies: one reusable buffer, one opener (so a folder is listed at most once per
// search), nothing allocated per file. Each file's bytes are searched whole, folded as they are scanned: a
// search string holds no line break (one that does has no form), so a match never spans two lines.
class BodySearch {
public:
    explicit BodySearch(const Needle& needle)
        : m_utf8(finderFor(needle.form(Encoding::Utf8)))
        , m_windows1252(finderFor(needle.form(Encoding::Windows1252)))
        , m_sameForms(needle.form(Encoding::Utf8) &&
                      needle.form(Encoding::Utf8) == needle.form(Encoding::Windows1252))
        , m_overlap(std::max(needle.form(Encoding::Utf8).value_or(" ").size(),
                             needle.form(Encoding::Windows1252).value_or(" ").size()) -
                    1)
    {
    }

    bool matches(long long tipNumber)
    {
        m_path.assign(tipFolderName).append(1, pathSeparator).append("VNK");
        char digits[24];
        m_path.append(digits, std::to_chars(digits, digits + sizeof digits, tipNumber).ptr);
        m_path.append(".vnk");
        OpenFile file = m_opener.open(m_path);
        return file.size() <= searchPieceSize ? matchesWhole(file) : matchesInPieces(file);
    }

private:
    void reserve(std::size_t size)
    {
        if (size <= m_capacity)
            return;
        const std::size_t capacity = std::max({size, 2 * m_capacity, std::size_t(64 * 1024)});
        m_buffer.reset(); // the old bytes are not needed: never hold two buffers at once
        m_capacity = 0;
        m_buffer.reset(new char[capacity]);
        m_capacity = capacity;
    }

    bool matchesWhole(OpenFile& file)
    {
        reserve(std::size_t(file.size()));
        const std::size_t got = file.read(m_buffer.get(), std::size_t(file.size()));
        const std::size_t visible = visibleLength(std::string_view(m_buffer.get(), got));
        const std::string_view text(m_buffer.get(), visible);
        // The encoding is only looked at when the two forms disagree about this file.
        const bool inUtf8 = occursIn(text, m_utf8);
        if (m_sameForms)
            return inUtf8;
        const bool inWindows1252 = occursIn(text, m_windows1252);
        if (inUtf8 == inWindows1252)
            return inUtf8;
        return isValidUtf8(text) ? inUtf8 : inWindows1252;
    }

    // A huge tip: pieces of searchPieceSize, each searched together with the end of the one before, so a
    // match across two pieces is found. Its encoding is known only at its end, so both forms are looked
    // for until the bytes decide.
    bool matchesInPieces(OpenFile& file)
    {
        reserve(searchPieceSize + m_overlap);
        char* const buffer = m_buffer.get();
        Utf8Validator validator;
        bool inUtf8 = false, inWindows1252 = false;
        std::uint64_t left = file.size();
        std::size_t kept = 0; // bytes at the front carried over from the previous piece
        for (;;) {
            const std::size_t want = std::size_t(std::min<std::uint64_t>(left, searchPieceSize));
            const std::size_t got = file.read(buffer + kept, want);
            left -= got;
            const std::size_t visible = visibleLength(std::string_view(buffer + kept, got));
            const bool atEnd = visible < got || got < want || left == 0;
            validator.feed(std::string_view(buffer + kept, visible));
            const std::string_view window(buffer, kept + visible);
            if (m_sameForms) {
                if (!inUtf8)
                    inUtf8 = inWindows1252 = occursIn(window, m_utf8);
            } else {
                if (!inUtf8 && validator.validSoFar())
                    inUtf8 = occursIn(window, m_utf8);
                if (!inWindows1252)
                    inWindows1252 = occursIn(window, m_windows1252);
            }

            if (atEnd)
                return validator.finish() ? inUtf8 : inWindows1252;
            if (!validator.validSoFar() && (inWindows1252 || !m_windows1252))
                return inWindows1252; // shown as Windows-1252, whatever follows
            if (validator.validSoFar() && inUtf8 && inWindows1252)
                return true; // found in the form of either encoding
            if (!m_utf8 && !m_windows1252)
                return false; // nothing can match
            kept = std::min(m_overlap, window.size());
            std::memmove(buffer, buffer + window.size() - kept, kept);
        }
    }

    const std::optional<FoldedFinder> m_utf8;
    const std::optional<FoldedFinder> m_windows1252;
    const bool m_sameForms;
    const std::size_t m_overlap; // the longest form less one byte
    FileOpener m_opener;
    std::string m_path;
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_capacity = 0;
};

} // namespace

std::string foldCase(std::string_view bytes)
{
    std::string folded(bytes);
    foldInPlace(folded.data(), folded.size());
    return folded;
}

bool contains(std::string_view text, std::string_view needle)
{
    if (needle.empty() || needle.size() > text.size())
        return false;
    return findBytes(foldCase(text), foldCase(needle)) != nullptr;
}

std::string resultEntry(long long tipNumber)
{
    return "Tip #" + std::to_string(tipNumber);
}

int tipNumberOfEntry(std::string_view entry)
{
    // Skip five characters, not bytes: the entry comes from the result list as UTF-8.
    std::size_t pos = 0;
    for (int skipped = 0; skipped < 5 && pos < entry.size(); ++skipped) {
        const unsigned char lead = static_cast<unsigned char>(entry[pos++]);
        if (lead >= 0xC0)
            while (pos < entry.size() && (static_cast<unsigned char>(entry[pos]) & 0xC0) == 0x80)
                ++pos;
    }
    const std::string_view text = entry.substr(pos);
    // A sign, then decimal digits only, within the range of an int.
    std::string_view digits = text;
    const bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-'))
        digits.remove_prefix(1);
    long long value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || digits.front() == '-' || error != std::errc() ||
        end != digits.data() + digits.size())
        throw Failure(messages::notAValidInteger(text));
    value = negative ? -value : value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw Failure(messages::notAValidInteger(text));
    return int(value);
}

Needle::Needle(std::string_view typedUtf8)
    : m_empty(typedUtf8.empty())
{
    if (typedUtf8.empty() || typedUtf8.find_first_of("\r\n") != std::string_view::npos)
        return;
    if (isValidUtf8(typedUtf8))
        m_utf8 = foldCase(typedUtf8);
    if (const std::optional<std::string> bytes = utf8ToWindows1252(typedUtf8))
        m_windows1252 = foldCase(*bytes);
}

const std::optional<std::string>& Needle::form(Encoding encoding) const
{
    return encoding == Encoding::Utf8 ? m_utf8 : m_windows1252;
}

void searchTitles(const Catalogue& catalogue, const Needle& needle, const MatchSink& found)
{
    const std::optional<std::string>& form = needle.form(catalogue.encoding());
    if (!form || catalogue.empty())
        return;
    // All titles are searched as one text; a match holds no line break, so it lies within one title, and
    // the search goes on from the next.
    const FoldedFinder finder(*form);
    const std::string_view titles = catalogue.span(0, catalogue.size());
    for (std::size_t from = 0; const char* hit = finder.find(titles.substr(from));) {
        const std::size_t row = catalogue.rowAt(std::uint64_t(hit - titles.data()));
        found(int(row + 1));
        if (row + 1 == catalogue.size())
            break;
        from = std::size_t(catalogue.offset(row + 1));
    }
}

void searchBodies(const Needle& needle, std::size_t count, const MatchSink& found)
{
    BodySearch search(needle);
    for (std::size_t n = 1; n <= count; ++n)
        if (search.matches((long long)n))
            found(int(n));
}

} // namespace tips
