// SPDX-License-Identifier: MIT

#include "tips/search.h"

#include "bytes.h"
#include "finder.h"
#include "system.h"
#include "tips/failure.h"
#include "tips/files.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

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

// The search over tip bodies on one thread: one reusable buffer, taken at the start, and the search's one
// opener (so a folder is listed at most once per search), nothing allocated per file. Each file's bytes are
// searched whole, folded as they are scanned: a search string holds no line break (one that does has no
// form), so a match never spans two lines.
class BodySearch {
public:
    BodySearch(const Needle& needle, FileOpener& opener)
        : m_utf8(finderFor(needle.form(Encoding::Utf8)))
        , m_windows1252(finderFor(needle.form(Encoding::Windows1252)))
        , m_sameForms(needle.form(Encoding::Utf8) &&
                      needle.form(Encoding::Utf8) == needle.form(Encoding::Windows1252))
        , m_overlap(std::max(needle.form(Encoding::Utf8).value_or(" ").size(),
                             needle.form(Encoding::Windows1252).value_or(" ").size()) -
                    1)
        , m_opener(opener)
    {
        reserve(minimumCapacity);
    }

    bool matches(TipNumber tipNumber)
    {
        m_path.assign(tipFolderName).append(1, pathSeparator).append("VNK");
        char digits[24];
        m_path.append(digits, std::to_chars(digits, digits + sizeof digits, tipNumber).ptr);
        m_path.append(".vnk");
        OpenFile file = m_opener.open(m_path, m_tried);
        // A file that claims no size (one of /proc, say) is read in pieces as far as it holds, as the text
        // view reads it.
        if (file.size() == 0)
            return matchesInPieces(file, std::numeric_limits<std::uint64_t>::max());
        return file.size() <= searchPieceSize ? matchesWhole(file) : matchesInPieces(file, file.size());
    }

private:
    static constexpr std::size_t minimumCapacity = 64 * 1024;

    void reserve(std::size_t size)
    {
        if (size <= m_capacity)
            return;
        const std::size_t capacity = std::max({size, 2 * m_capacity, minimumCapacity});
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
    bool matchesInPieces(OpenFile& file, std::uint64_t left)
    {
        reserve(searchPieceSize + m_overlap);
        char* const buffer = m_buffer.get();
        Utf8Validator validator;
        bool inUtf8 = false, inWindows1252 = false;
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
    FileOpener& m_opener;
    std::string m_path;
    std::string m_tried; // the opener's scratch for this thread
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_capacity = 0;
};

// What the threads of one body search share. Tips are handed out in blocks, in number order; each thread
// notes which of its tips match, and the first tip that failed, so that the caller reports the matches
// before it, in order, and then its failure, exactly as a search on one thread would.
class SharedSearch {
public:
    SharedSearch(std::size_t count, std::size_t block)
        : m_count(count)
        , m_block(block)
        , m_matched(count)
        , m_failedAt(count + 1)
    {
    }

    /// Searches blocks of tips until none is left before the first failure.
    void work(BodySearch& search)
    {
        for (;;) {
            const std::size_t first = m_next.fetch_add(m_block, std::memory_order_relaxed);
            const std::size_t last = std::min(m_count, first + m_block - 1);
            for (std::size_t n = first; n <= last; ++n) {
                if (n > m_failedAt.load(std::memory_order_relaxed))
                    return; // nothing after a failure is reported
                try {
                    m_matched[n - 1] = search.matches(TipNumber(n));
                } catch (const TooManyOpenFiles&) {
                    fail(n, std::current_exception(), true);
                    return;
                } catch (...) {
                    fail(n, std::current_exception(), false);
                    return;
                }
            }
            if (last == m_count)
                return;
        }
    }

    /// Once every thread is done: the matches in tip order, then the failure, if there was one. When the
    /// first failure was for want of descriptors, it is not thrown: the tip is returned, to be searched
    /// again from; otherwise count + 1.
    std::size_t report(const MatchSink& found) const
    {
        for (std::size_t n = 1; n < m_failedAt.load() && n <= m_count; ++n)
            if (m_matched[n - 1])
                found(TipNumber(n));
        if (m_failure && !m_outOfFiles)
            std::rethrow_exception(m_failure);
        return m_failedAt.load();
    }

private:
    void fail(std::size_t n, std::exception_ptr failure, bool outOfFiles)
    {
        const std::lock_guard lock(m_mutex);
        if (n < m_failedAt.load(std::memory_order_relaxed)) {
            m_failedAt.store(n, std::memory_order_relaxed);
            m_failure = std::move(failure);
            m_outOfFiles = outOfFiles;
        }
    }

    const std::size_t m_count;
    const std::size_t m_block;
    std::vector<unsigned char> m_matched; // by tip number less one; each written by one thread
    std::atomic<std::size_t> m_next{1};   // the first tip of the next block
    std::atomic<std::size_t> m_failedAt;  // the first tip known to have failed, or count + 1
    std::mutex m_mutex;
    std::exception_ptr m_failure; // of that tip
    bool m_outOfFiles = false;    // it could not be opened for want of descriptors
};

// What one search thread holds open at a time: the tip it reads and, for a moment, a folder listed for
// another spelling of a name; the search as a whole holds the folder too.
constexpr std::size_t filesPerThread = 2;

/// As many of \a threads as leave three quarters of the process's limit of open files to the rest of the
/// program, and at least one.
unsigned withinFileLimit(unsigned threads)
{
    const std::size_t room = openFileLimit() / 4;
    const std::size_t most = room > filesPerThread ? (room - 1) / filesPerThread : 1;
    return unsigned(std::clamp<std::size_t>(most, 1, threads));
}

/// The search of tips \a first to \a count on the calling thread alone.
void searchOnThisThread(const Needle& needle, std::size_t first, std::size_t count, const MatchSink& found)
{
    FileOpener opener;
    BodySearch search(needle, opener);
    for (std::size_t n = first; n <= count; ++n)
        if (search.matches(TipNumber(n)))
            found(TipNumber(n));
}

/// The search on \a threads threads, the caller's among them: the matches before the first failure, and
/// that failure; for want of descriptors it is not thrown, and the tip to go on from is returned
/// (count + 1 when all were searched).
std::size_t searchOnThreads(const Needle& needle, std::size_t count, const MatchSink& found, unsigned threads)
{
    FileOpener opener;
    // Blocks small enough that the threads finish together, large enough that taking one costs nothing.
    SharedSearch shared(count, std::clamp<std::size_t>(count / (std::size_t(threads) * 8), 1, 16));
    // Held before any helper starts, so that the folder is open in each helper's own file table too.
    opener.holdFolder(tipFolderName);
    {
        std::vector<std::jthread> helpers;
        helpers.reserve(threads - 1);
        for (unsigned t = 1; t < threads; ++t) {
            try {
                helpers.emplace_back([&] {
                    useOwnFileTable();
                    std::optional<BodySearch> search;
                    try {
                        search.emplace(needle, opener);
                    } catch (...) {
                        return; // a helper that can't start leaves its share to the others
                    }
                    shared.work(*search);
                });
            } catch (const std::system_error&) {
                break; // no more threads to be had: the ones there are do the work
            }
        }
        BodySearch search(needle, opener);
        shared.work(search);
    } // the helpers are joined here
    return shared.report(found);
}

} // namespace

std::string foldCase(std::string_view bytes)
{
    std::string folded(bytes);
    foldInPlace(folded.data(), folded.size());
    return folded;
}

TipNumber tipNumberOfEntry(std::string_view entry)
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
    // A sign, then decimal digits only, within the range of an int (the number is read as one).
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
    return value;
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
        found(TipNumber(row + 1));
        if (row + 1 == catalogue.size())
            break;
        from = std::size_t(catalogue.offset(row + 1));
    }
}

unsigned bodySearchThreads(std::size_t count)
{
    const std::size_t cores = std::clamp(std::thread::hardware_concurrency(), 1u, 16u);
    return unsigned(std::clamp<std::size_t>(count / bodySearchTipsPerThread, 1, cores));
}

void searchBodies(const Needle& needle, std::size_t count, const MatchSink& found, unsigned threads)
{
    threads = withinFileLimit(threads == 0 ? bodySearchThreads(count) : threads);
    std::size_t from = 1;
    if (threads > 1 && count > 1)
        from = searchOnThreads(needle, count, found, unsigned(std::min<std::size_t>(threads, count)));
    // Out of descriptors on several threads (the rest of the program holding many), the rest is searched on
    // this thread alone, the helpers' files closed; out of them again, that is the failure told.
    if (from <= count)
        searchOnThisThread(needle, from, count, found);
}

} // namespace tips
