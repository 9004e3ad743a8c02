// SPDX-License-Identifier: MIT

// Files that people edit by hand, and everything else that can stand where a catalogue or a tip is
// looked for: each is read as its bytes say, or refused with the message naming the file, and never
// costs memory out of proportion to the text it holds.

#include "scratchdir.h"
#include "tips/catalogue.h"
#include "tips/encoding.h"
#include "tips/files.h"
#include "tips/reference.h"
#include "tips/search.h"
#include "unprivileged.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace std::string_literals;

namespace {

/// The text view's capacity, as the program reads a tip with it.
constexpr std::size_t viewCapacity = 8 * 1024 * 1024;

using Lines = std::vector<std::string>;

/// Lines read, or the message of the failure that stopped the reading ("%s" standing for the path).
struct Read {
    Lines lines;
    std::string failure;
    bool operator==(const Read&) const = default;

    friend void PrintTo(const Read& r, std::ostream* os)
    {
        if (!r.failure.empty()) {
            *os << '"' << r.failure << '"';
            return;
        }
        *os << r.lines.size() << " lines:";
        for (std::size_t i = 0; i < r.lines.size() && i < 8; ++i) {
            const std::string& line = r.lines[i];
            // A megabyte line is told by its length and its ends.
            *os << " " << ::testing::PrintToString(line.size() <= 40 ? line : line.substr(0, 16))
                << (line.size() <= 40 ? "" : "...(" + std::to_string(line.size()) + " bytes)");
        }
    }
};

Read lines(Lines l)
{
    return {std::move(l), {}};
}
Read fails(std::string message)
{
    return {{}, std::move(message)};
}

/// \a text with "%s" filled in with \a path.
std::string withPath(std::string text, const std::string& path)
{
    if (const std::size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, path);
    return text;
}
Read withPath(Read r, const std::string& path)
{
    r.failure = withPath(std::move(r.failure), path);
    return r;
}

const std::string cannotOpen = "Cannot open file %s";
const std::string tooBigForTheView = "Text exceeds memo capacity";
const std::string gigabyteText = "first line\r\nthe needle is here\r\n";
const std::string megabyteLine = std::string(1 << 20, 'x') + " needle";

/// 20,000 titles, 1.2 MB, the last one with "needle" in it: as the file's bytes, its lines and as shown.
const struct ManyTitles {
    std::string bytes;
    Lines lines;
    std::string shown;
    ManyTitles()
    {
        for (int n = 1; n <= 20000; ++n) {
            lines.push_back(std::to_string(n) + " - Come leggere un titolo" +
                            (n == 20000 ? " con needle" : ""));
            bytes += lines.back() + "\r\n";
            shown += lines.back() + "\n";
        }
    }
} manyTitles;

/// Creates, at the relative path it is given, the thing a row puts in a file's place.
using Maker = std::function<void(const std::string& path)>;

Maker bytes(std::string content)
{
    return [content](const std::string& path) { ScratchDir::write(path, content); };
}

/// \a path exactly with \a exact, and beside it the same name in small letters with \a other.
Maker withLowerCaseTwin(std::string exact, std::string other)
{
    return [exact, other](const std::string& path) {
        const std::filesystem::path p(path);
        std::string name = p.filename().string();
        for (char& ch : name)
            ch = ch >= 'A' && ch <= 'Z' ? char(ch + 32) : ch;
        if (!exact.empty())
            ScratchDir::write(p, exact);
        ScratchDir::write(p.parent_path() / name, other);
    };
}

#ifndef _WIN32
/// A file whose size says \a size but whose bytes after \a head were never written: a hole of NULs.
Maker sparse(std::string head, std::uintmax_t size)
{
    return [head, size](const std::string& path) {
        ScratchDir::write(path, head);
        std::filesystem::resize_file(path, size);
    };
}

Maker directory()
{
    return [](const std::string& path) { std::filesystem::create_directory(path); };
}
Maker fifo()
{
    return [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); };
}
Maker symlinkTo(std::string target)
{
    return [target](const std::string& path) { std::filesystem::create_symlink(target, path); };
}
Maker danglingLink()
{
    return [](const std::string& path) { std::filesystem::create_symlink(path + ".removed", path); };
}
Maker linkLoop()
{
    return [](const std::string& path) { std::filesystem::create_symlink(path, path); };
}
Maker unreadable(std::string content)
{
    return [content](const std::string& path) {
        ScratchDir::write(path, content);
        std::filesystem::permissions(path, std::filesystem::perms::none);
    };
}
Maker copyOf(std::string source)
{
    return [source](const std::string& path) { std::filesystem::copy_file(source, path); };
}

/// Peak resident memory added while \a step runs, or nothing where the kernel can't reset the peak.
template <class Step> std::optional<std::uint64_t> peakResidentGrowth(Step&& step)
{
    const auto kilobytes = [](const char* field) {
        std::ifstream status("/proc/self/status");
        std::string key;
        std::uint64_t value = 0;
        while (status >> key) {
            if (key == field && status >> value)
                return value * 1024;
            status.ignore(1 << 16, '\n');
        }
        return std::uint64_t(0);
    };
    // Writing 5 there sets the peak back to what is resident now.
    std::ofstream clearRefs("/proc/self/clear_refs");
    if (!(clearRefs << "5" << std::flush))
        return std::nullopt;
    const std::uint64_t before = kilobytes("VmRSS:");
    step();
    const std::uint64_t peak = kilobytes("VmHWM:");
    return peak > before ? peak - before : 0;
}
#endif

// --- A bad file in the place of the catalogue and of a tip ---

struct BadFile {
    const char* tag;
    Maker make;
    Read read;         // as the catalogue and as a tip's lines
    std::string shown; // the tip as the text view shows it (UTF-8, each break a "\n"), or the failure
    std::string typed; // a body search for this ...
    std::string found; // ... finds "tip 1", "nothing", or fails
    bool unprivileged = false;
    bool huge = false; // gigabytes on disk: memory must stay bounded, and its lines are not read whole
    friend void PrintTo(const BadFile& c, std::ostream* os) { *os << c.tag; }
};

/// What the program makes of the files in the working directory: the catalogue, tip 1 as shown and
/// as lines, and a body search over tip 1.
struct Outcome {
    Read catalogue;
    std::string shown;
    Read tipLines;
    std::string found;
};

Read catalogueRead()
{
    tips::Catalogue catalogue;
    const std::string failure = failureOf([&] { tips::Catalogue::load(catalogue); });
    if (failure != "(no failure)")
        return fails(failure);
    Lines titles;
    for (std::size_t row = 0; row < catalogue.size(); ++row)
        titles.emplace_back(catalogue.title(row));
    return lines(titles);
}

std::string tipShown()
{
    std::string shown;
    const std::string failure = failureOf([&] {
        const std::string text = tips::loadTipText(1, viewCapacity);
        const std::string_view visible = tips::visibleText(text);
        shown = tips::toUtf8(ref::normalized(visible, "\n"), tips::detectEncoding(visible));
    });
    return failure == "(no failure)" ? shown : failure;
}

Read tipLinesRead()
{
    Lines got;
    const std::string failure = failureOf([&] { got = ref::loadTipLines(1); });
    return failure == "(no failure)" ? lines(got) : fails(failure);
}

std::string bodySearch(const std::string& typed)
{
    bool found = false;
    const std::string failure =
        failureOf([&] { tips::searchBodies(tips::Needle(typed), 1, [&](int) { found = true; }); });
    return failure != "(no failure)" ? failure : found ? "tip 1" : "nothing";
}

class BadFiles : public InScratchDir<::testing::TestWithParam<BadFile>> {};

TEST_P(BadFiles, AreReadAsTheirBytesSayOrRefusedByName)
{
    const BadFile& c = GetParam();
    const std::string tip = tips::tipPath(1);
    std::filesystem::create_directory(tips::tipFolderName);
    c.make(std::string(tips::catalogueFileName));
    c.make(tip);

    Outcome got;
    const auto readAll = [&] {
        got.catalogue = catalogueRead();
        got.shown = tipShown();
        if (!c.huge)
            got.tipLines = tipLinesRead();
        got.found = bodySearch(c.typed);
    };
#ifndef _WIN32
    if (c.unprivileged) {
        // The files must be out of reach for their mode alone, not for the folders around them.
        std::filesystem::permissions(scratch.path(), std::filesystem::perms(0755));
        std::filesystem::permissions(tips::tipFolderName, std::filesystem::perms(0755));
        const testsupport::AsUnprivilegedUser nobody;
        if (!nobody.active())
            GTEST_SKIP() << "running as root and unable to become the user nobody: unreadable files "
                            "can't be made here";
        ASSERT_EQ(::access(tips::tipFolderName.data(), X_OK), 0) << "the folder is not reachable";
        readAll();
    } else
#endif
        readAll();

    EXPECT_EQ(got.catalogue, withPath(c.read, std::string(tips::catalogueFileName)));
    EXPECT_EQ(got.shown, withPath(c.shown, tip));
    if (!c.huge) {
        EXPECT_EQ(got.tipLines, withPath(c.read, tip));
    }
    EXPECT_EQ(got.found, withPath(c.found, tip));

#ifndef _WIN32
    if (c.huge) {
        // Bounded by the text before the first NUL, not by the gigabytes the file claims.
        constexpr std::uint64_t bound = 64 << 20;
        for (const auto& [what, step] : std::vector<std::pair<const char*, std::function<void()>>>{
                 {"catalogue load", [] { catalogueRead(); }},
                 {"tip text", [] { tipShown(); }},
                 {"body search", [&] { bodySearch(c.typed); }}}) {
            const std::optional<std::uint64_t> growth = peakResidentGrowth(step);
            if (!growth) {
                std::cout << "peak memory not measured: /proc/self/clear_refs can't be written\n";
                break;
            }
            EXPECT_LE(*growth, bound) << what << " of a file of gigabytes";
        }
    }
#endif
}

const Read none = lines({});
const std::string notFound = "nothing";
const std::string foundIt = "tip 1";

const auto tagOf = [](const auto& info) { return std::string(info.param.tag); };

// clang-format off
INSTANTIATE_TEST_SUITE_P(Contents, BadFiles, ::testing::Values(
    BadFile{"empty",                    bytes(""),                  none,                    "",              "a",      notFound},
    BadFile{"nul_byte_first",           bytes("\0abc\r\ndef"s),     none,                    "",              "abc",    notFound},
    BadFile{"only_cr_breaks",           bytes("a\rb\rc\r"),         lines({"a", "b", "c"}),  "a\nb\nc\n",     "B",      foundIt},
    BadFile{"lf_cr_pairs",              bytes("a\n\rb\n\r"),        lines({"a", "", "b", ""}), "a\n\nb\n\n",  "b",      foundIt},
    BadFile{"cr_at_the_very_end",       bytes("a\r\nb\r"),          lines({"a", "b"}),       "a\nb\n",        "a",      foundIt},
    BadFile{"break_pair_split_by_nul",  bytes("a\r\0\nb"s),         lines({"a"}),            "a\n",           "b",      notFound},
    // Shown as Windows-1252, since it is not UTF-8 throughout: the UTF-8 pair shows as two characters.
    BadFile{"invalid_utf8_mixed_with_windows1252", bytes("Perch\xE9 caf\xC3\xA9\r\n"),
            lines({"Perch\xE9 caf\xC3\xA9"}), "Perch\xC3\xA9 caf\xC3\x83\xC2\xA9\n", "caf\xC3\x83", foundIt},
    BadFile{"invalid_utf8_not_found_as_utf8", bytes("caf\xC3\xA9 \xFF"),
            lines({"caf\xC3\xA9 \xFF"}), "caf\xC3\x83\xC2\xA9 \xC3\xBF",           "caf\xC3\xA9",  notFound},
    BadFile{"one_line_of_1_mb",         bytes(megabyteLine),        lines({megabyteLine}),   megabyteLine,    "NEEDLE", foundIt},
    BadFile{"only_another_letter_case", withLowerCaseTwin("", "twin"),
            lines({"twin"}), "twin", "twin", foundIt}),
    tagOf);

#ifndef _WIN32
INSTANTIATE_TEST_SUITE_P(Kinds, BadFiles, ::testing::Values(
    // Two names that differ only in letter case can't both exist on Windows.
    BadFile{"names_differ_only_in_letter_case", withLowerCaseTwin("exact", "twin"),
            lines({"exact"}), "exact", "twin", notFound},
    BadFile{"directory",                directory(),                fails(cannotOpen),       cannotOpen,      "a",      cannotOpen},
    BadFile{"fifo",                     fifo(),                     fails(cannotOpen),       cannotOpen,      "a",      cannotOpen},
    BadFile{"symlink_to_dev_zero",      symlinkTo("/dev/zero"),     fails(cannotOpen),       cannotOpen,      "a",      cannotOpen},
    BadFile{"dangling_symlink",         danglingLink(),             fails(cannotOpen),       cannotOpen,      "a",      cannotOpen},
    BadFile{"symlink_loop",             linkLoop(),                 fails(cannotOpen),       cannotOpen,      "a",      cannotOpen},
    BadFile{"unreadable",               unreadable("secret"),       fails(cannotOpen),       cannotOpen,      "secret", cannotOpen, true},
    // Text up to the first NUL, and the hole after it all NULs: what a file holds counts, not its size.
    BadFile{"sparse_2_gb",              sparse("", 2ull << 30),     none,                    "",              "a",      notFound, false, true},
    BadFile{"sparse_2_gb_after_text",   sparse(gigabyteText, 2ull << 30),
            lines({"first line", "the needle is here"}), "first line\nthe needle is here\n", "NEEDLE", foundIt, false, true},
    // More titles before the hole than the first piece read holds.
    BadFile{"sparse_64_gb_after_1_mb_of_titles", sparse(manyTitles.bytes, 64ull << 30),
            lines(manyTitles.lines),    manyTitles.shown,        "NEEDLE",        foundIt, false, true}),
    tagOf);
#endif
// clang-format on

#ifndef _WIN32

// An executable: its text is what comes before its first NUL, which the ELF header has at byte 7.
class BinaryFiles : public InScratchDir<> {};

TEST_F(BinaryFiles, ExecutableReadsUpToItsFirstNul)
{
    const std::string program = "/bin/true";
    std::ifstream in(program, std::ios::binary);
    std::string head(8, '\0');
    if (!in.read(head.data(), std::streamsize(head.size())) || head != "\x7f"
                                                                       "ELF\x02\x01\x01\0"s)
        GTEST_SKIP() << program << " is not a 64-bit little-endian ELF program";
    std::filesystem::create_directory(tips::tipFolderName);
    copyOf(program)("Lista.txt");
    copyOf(program)(tips::tipPath(1));

    const std::string header = "\x7f"
                               "ELF\x02\x01\x01";
    EXPECT_EQ(catalogueRead(), lines({header}));
    EXPECT_EQ(tipLinesRead(), lines({header}));
    EXPECT_EQ(tipShown(), header);
    EXPECT_EQ(bodySearch("elf"), foundIt);
    EXPECT_EQ(bodySearch("GLIBC"), notFound) << "the library names after the first NUL are not text";
}

// --- A file that changes between its size check and its read ---

struct ChangingFile {
    const char* tag;
    std::string before;
    std::function<void(const std::string& path)> change; // after the file is open and its size taken
    std::string read;                                    // what the open file then gives
    friend void PrintTo(const ChangingFile& c, std::ostream* os) { *os << c.tag; }
};

class ChangingFiles : public InScratchDir<::testing::TestWithParam<ChangingFile>> {};

TEST_P(ChangingFiles, AreReadAsFarAsBothTheSizeAndTheFileGo)
{
    const ChangingFile& c = GetParam();
    const std::string path = tips::tipPath(1);
    ScratchDir::writeTip(1, c.before);

    tips::FileOpener opener;
    tips::OpenFile file = opener.open(path);
    ASSERT_EQ(file.size(), c.before.size());
    c.change(path);
    // As readFile reads: a buffer of the size seen at opening, cut to what the read gave.
    std::string got(std::size_t(file.size()), '\0');
    got.resize(file.read(got.data(), got.size()));
    EXPECT_EQ(got, c.read);

    // Nothing is kept between loads: the next one sees the file as it is now.
    std::string now;
    const std::string failure = failureOf([&] { now = tips::loadTipText(1, viewCapacity); });
    if (!std::filesystem::exists(path)) {
        EXPECT_EQ(failure, "Cannot open file " + path);
    } else {
        // The text up to the first NUL is read and counts against the capacity.
        std::ifstream in(path, std::ios::binary);
        std::string head(viewCapacity + 1, '\0');
        in.read(head.data(), std::streamsize(head.size()));
        head.resize(std::size_t(in.gcount()));
        const std::string_view visible = tips::visibleText(head);
        if (visible.size() > viewCapacity)
            EXPECT_EQ(failure, tooBigForTheView);
        else
            EXPECT_EQ(tips::visibleText(now), visible);
    }
}

void appendTo(const std::string& path, const std::string& more)
{
    std::ofstream(path, std::ios::binary | std::ios::app) << more;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Changes, ChangingFiles, ::testing::Values(
    ChangingFile{"shrinks",          "first\r\nsecond\r\n", [](const std::string& p) { std::filesystem::resize_file(p, 5); }, "first"},
    ChangingFile{"emptied",          "first\r\nsecond\r\n", [](const std::string& p) { std::filesystem::resize_file(p, 0); }, ""},
    ChangingFile{"grows",            "first\r\n",           [](const std::string& p) { appendTo(p, "second\r\n"); },          "first\r\n"},
    ChangingFile{"grows_sparse",     "first\r\n",           [](const std::string& p) { std::filesystem::resize_file(p, 1 << 30); }, "first\r\n"},
    ChangingFile{"removed",          "first\r\n",           [](const std::string& p) { std::filesystem::remove(p); },          "first\r\n"},
    ChangingFile{"replaced",         "first\r\n",           [](const std::string& p) {
                                                                 ScratchDir::write(p + ".new", "other text\r\n");
                                                                 std::filesystem::rename(p + ".new", p); },                "first\r\n"}),
    tagOf);
// clang-format on

// --- A working directory whose name is not UTF-8 ---

class WorkingDirectory : public InScratchDir<> {};

TEST_F(WorkingDirectory, NamedInAnotherEncodingIsNeverPartOfAPath)
{
    // "Perché" in Windows-1252, and a byte no encoding of names uses: every path the program builds is
    // relative, so the name is neither converted nor shown.
    const std::filesystem::path odd = "Perch\xE9-\xFF";
    std::filesystem::create_directory(odd);
    std::filesystem::current_path(odd);
    ScratchDir::write("Lista.txt", "uno\r\ndue\r\n");
    ScratchDir::writeTip(1, "testo uno\r\n");

    EXPECT_EQ(catalogueRead(), lines({"uno", "due"}));
    EXPECT_EQ(tipShown(), "testo uno\n");
    EXPECT_EQ(failureOf([] { tips::loadTipText(2, viewCapacity); }), "Cannot open file " + tips::tipPath(2));
    std::vector<int> found;
    EXPECT_EQ(
        failureOf([&] { tips::searchBodies(tips::Needle("UNO"), 2, [&](int n) { found.push_back(n); }); }),
        "Cannot open file " + tips::tipPath(2));
    EXPECT_EQ(found, std::vector<int>{1});
}

#endif

// --- Search strings of every awkward kind, over a collection in either encoding ---

struct AwkwardString {
    const char* tag;
    std::string typed; // UTF-8, as the search field gives it
    std::vector<int> inUtf8;
    std::vector<int> inWindows1252;
    friend void PrintTo(const AwkwardString& c, std::ostream* os) { *os << c.tag; }
};

class SearchStrings : public InScratchDir<::testing::TestWithParam<AwkwardString>> {
protected:
    // The same four titles, each also the text of its tip; the fourth can't be written in Windows-1252.
    static std::string collection(tips::Encoding encoding)
    {
        return encoding == tips::Encoding::Utf8
                   ? "Perch\xC3\xA9\r\nPERCH\xC3\x89\r\n5 \xE2\x82\xAC e \xC3\x9F\r\n\xCE\xA9\r\n"
                   : "Perch\xE9\r\nPERCH\xC9\r\n5 \x80 e \xDF\r\nOmega\r\n";
    }

    std::vector<int> titles(tips::Encoding encoding) const
    {
        std::vector<int> found;
        tips::searchTitles(tips::Catalogue::fromBytes(collection(encoding)), tips::Needle(GetParam().typed),
                           [&](int n) { found.push_back(n); });
        return found;
    }

    std::vector<int> bodies(tips::Encoding encoding) const
    {
        const tips::Catalogue catalogue = tips::Catalogue::fromBytes(collection(encoding));
        for (std::size_t row = 0; row < catalogue.size(); ++row)
            ScratchDir::writeTip((long long)row + 1, catalogue.title(row));
        std::vector<int> found;
        EXPECT_EQ(failureOf([&] {
                      tips::searchBodies(tips::Needle(GetParam().typed), catalogue.size(),
                                         [&](int n) { found.push_back(n); });
                  }),
                  "(no failure)");
        return found;
    }
};

TEST_P(SearchStrings, FindTheSameTipsInTitlesAndInTexts)
{
    EXPECT_EQ(titles(tips::Encoding::Utf8), GetParam().inUtf8);
    EXPECT_EQ(bodies(tips::Encoding::Utf8), GetParam().inUtf8);
    EXPECT_EQ(titles(tips::Encoding::Windows1252), GetParam().inWindows1252);
    EXPECT_EQ(bodies(tips::Encoding::Windows1252), GetParam().inWindows1252);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Typed, SearchStrings, ::testing::Values(
    AwkwardString{"empty",                        "",                          {},           {}},
    AwkwardString{"one_character",                "E",                         {1, 2, 3},    {1, 2, 3, 4}},
    AwkwardString{"one_space",                    " ",                         {3},          {3}},
    AwkwardString{"longer_than_every_text",       "Perch\xC3\xA9 Perch\xC3\xA9", {},         {}},
    AwkwardString{"non_ascii_small_letter",       "\xC3\xA9",                  {1},          {1}},
    AwkwardString{"non_ascii_capital_letter",     "\xC3\x89",                  {2},          {2}},
    AwkwardString{"sharp_s_is_not_ss",            "ss",                        {},           {}},
    AwkwardString{"euro_sign",                    "\xE2\x82\xAC",              {3},          {3}},
    AwkwardString{"not_in_windows1252",           "\xCE\xA9",                  {4},          {}},
    AwkwardString{"not_in_windows1252_small",     "\xCF\x89",                  {},           {}},
    AwkwardString{"partly_not_in_windows1252",    "perch\xC3\xA9\xCE\xA9",     {},           {}},
    AwkwardString{"c1_control_not_a_letter",      "\xC2\x80",                  {},           {}}),
    tagOf);
// clang-format on

} // namespace
