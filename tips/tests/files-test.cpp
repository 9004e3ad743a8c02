// SPDX-License-Identifier: MIT

#include "scratchdir.h"
#include "tips/catalogue.h"
#include "tips/files.h"
#include "tips/reference.h"
#include "tips/search.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace std::string_literals;

namespace {

/// The text view's capacity, as the program reads a tip with it.
constexpr std::size_t viewCapacity = 8 * 1024 * 1024;

/// \a path with "/" written as the platform's separator, as the program builds it.
std::string native(std::string path)
{
    // Expected paths, and messages that hold a path, are written with "/" in the tables and pass
    // through here before the comparison, so the same rows serve a platform with another
    // separator.
    std::replace(path.begin(), path.end(), '/', tips::pathSeparator);
    return path;
}

/// What \a read gives, or the message of its Failure.
template <class Read> std::string outcome(Read read)
{
    // Folding the value and the failure message into one string lets a table row hold either of
    // them in a single field, such as "100" or "Text exceeds memo capacity". An exception of
    // another type is not caught and fails the test.
    try {
        return read();
    } catch (const tips::Failure& failure) {
        return failure.what();
    }
}

std::vector<std::string> titlesOf(const tips::Catalogue& catalogue)
{
    // The titles are copied into strings of their own, so a list taken before a reload can still
    // be compared after it.
    std::vector<std::string> titles;
    for (std::size_t row = 0; row < catalogue.size(); ++row)
        titles.emplace_back(catalogue.title(row));
    return titles;
}

// --- Line breaks: every reader of a text splits it the same way ---

struct LineCase {
    // The tag becomes the last part of the test's name through the lambda given to the
    // instantiation. GoogleTest wants such names unique within a suite and made of letters, digits
    // and underscores.
    const char* tag;
    // Rows with a NUL in them need the "s" suffix on the literal: a plain literal converted to
    // std::string would end at the NUL and the bytes after it would not be tested.
    std::string bytes;
    // A break ends a line rather than starting one, so "a\n" is one line and "a\n\n" is two, the
    // second empty. A text with no bytes before its first NUL has no lines at all.
    std::vector<std::string> lines;
    std::string shown; // as the text view gets it
    // GoogleTest finds this by argument-dependent lookup and prints the tag for a failing row, in
    // place of a dump of the struct.
    friend void PrintTo(const LineCase& c, std::ostream* os) { *os << c.tag; }
};

class LineBreaks : public InScratchDir<::testing::TestWithParam<LineCase>> {};

TEST_P(LineBreaks, EveryReaderSplitsAlike)
{
    // The same bytes are split first in memory and then from disk, so a difference between the two
    // halves points at the loading and not at the splitting. For "a\n\rb" both must give "a", ""
    // and "b", since only CR followed by LF counts as one break.
    const LineCase& c = GetParam();
    std::vector<std::string> split;
    for (const std::string_view line : ref::lines(c.bytes))
        split.emplace_back(line);
    EXPECT_EQ(split, c.lines);
    EXPECT_EQ(titlesOf(tips::Catalogue::fromBytes(c.bytes)), c.lines);
    // Called without a second argument, this writes breaks as CR LF and keeps a final one: "a\r"
    // becomes "a\r\n", while "abc" gains nothing. Text from the first NUL on is dropped.
    EXPECT_EQ(ref::normalized(c.bytes), c.shown);

    ScratchDir::write("Lista.txt", c.bytes);
    ScratchDir::writeTip(3, c.bytes);
    tips::Catalogue loaded;
    tips::Catalogue::load(loaded);
    EXPECT_EQ(titlesOf(loaded), c.lines);
    EXPECT_EQ(ref::loadTipLines(3), c.lines);
    // In the NUL rows this string still holds the NUL and what follows it, unlike the results
    // above. A caller that wants only the text has to cut it with visibleText, as the capacity
    // test further down does.
    EXPECT_EQ(tips::loadTipText(3, viewCapacity), c.bytes) << "the text is read byte for byte";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Bytes, LineBreaks, ::testing::Values(
    LineCase{"empty",                 "",                    {},                     ""},
    LineCase{"one_line_no_break",     "abc",                 {"abc"},                "abc"},
    LineCase{"crlf",                  "a\r\nb",              {"a", "b"},             "a\r\nb"},
    LineCase{"lone_lf",               "a\nb",                {"a", "b"},             "a\r\nb"},
    LineCase{"lone_cr",               "a\rb",                {"a", "b"},             "a\r\nb"},
    LineCase{"lf_cr_is_two_breaks",   "a\n\rb",              {"a", "", "b"},         "a\r\n\r\nb"},
    LineCase{"cr_cr_lf",              "a\r\r\nb",            {"a", "", "b"},         "a\r\n\r\nb"},
    LineCase{"final_crlf_adds_none",  "a\r\nb\r\n",          {"a", "b"},             "a\r\nb\r\n"},
    LineCase{"final_lf_adds_none",    "a\n",                 {"a"},                  "a\r\n"},
    LineCase{"final_cr_adds_none",    "a\r",                 {"a"},                  "a\r\n"},
    LineCase{"two_final_breaks",      "a\n\n",               {"a", ""},              "a\r\n\r\n"},
    LineCase{"final_lf_cr",           "a\n\r",               {"a", ""},              "a\r\n\r\n"},
    LineCase{"only_a_break",          "\r\n",                {""},                   "\r\n"},
    LineCase{"empty_lines_count",     "a\r\n\r\nb\r\n",      {"a", "", "b"},         "a\r\n\r\nb\r\n"},
    LineCase{"mixed_breaks",          "\r\n\n\r",            {"", "", ""},           "\r\n\r\n\r\n"},
    LineCase{"tab_is_text",           "a\tb\fc",             {"a\tb\fc"},            "a\tb\fc"},
    LineCase{"nul_first",             "\0abc"s,              {},                     ""},
    LineCase{"nul_ends_the_text",     "ab\0c\r\nd"s,         {"ab"},                 "ab"},
    LineCase{"nul_after_a_break",     "a\r\n\0b\r\n"s,       {"a"},                  "a\r\n"},
    LineCase{"nul_between_cr_and_lf", "a\r\0\nb"s,           {"a"},                  "a\r\n"},
    LineCase{"eight_byte_words",      "0123456789abcdef\nx", {"0123456789abcdef", "x"}, "0123456789abcdef\r\nx"}),
    [](const auto& info) { return std::string(info.param.tag); });
// clang-format on

// --- Paths and messages ---

struct PathCase {
    const char* tag;
    long long number;
    // Written with "/" here; the test converts it with native.
    std::string path;
    friend void PrintTo(const PathCase& c, std::ostream* os) { *os << c.tag; }
};

class TipPaths : public InScratchDir<::testing::TestWithParam<PathCase>> {};

TEST_P(TipPaths, AreBuiltInDecimalAndNamedWhenMissing)
{
    // No file is created for these rows, so both loaders must fail, and the message must carry the
    // very path that tipPath builds. Tip 10 tells decimal from hexadecimal, where it would be "A",
    // and tip 7 shows that no zero is put in front.
    const PathCase& c = GetParam();
    EXPECT_EQ(tips::tipPath(c.number), native(c.path));
    EXPECT_EQ(failureOf([&] { tips::loadTipText(c.number, viewCapacity); }),
              "Cannot open file " + native(c.path));
    EXPECT_EQ(failureOf([&] { ref::loadTipLines(c.number); }), "Cannot open file " + native(c.path));
}

INSTANTIATE_TEST_SUITE_P(Numbers, TipPaths,
                         ::testing::Values(PathCase{"tip_1", 1, "Dati/VNK1.vnk"},
                                           PathCase{"tip_7", 7, "Dati/VNK7.vnk"},
                                           PathCase{"tip_10_no_leading_zero_nor_hex", 10, "Dati/VNK10.vnk"},
                                           PathCase{"tip_12", 12, "Dati/VNK12.vnk"},
                                           PathCase{"tip_1000000", 1000000, "Dati/VNK1000000.vnk"}),
                         [](const auto& info) { return std::string(info.param.tag); });

// Fixture for the tests below that need a scratch directory but no table of rows.
class Files : public InScratchDir<> {};

// --- A catalogue that can't be read leaves the one held before ---

struct UnreadableCatalogue {
    const char* tag;
    // A plain function pointer, so a row can give a free function or a lambda that captures
    // nothing. It works on the current directory and may skip the test.
    void (*make)(); // puts the thing in the place of "Lista.txt"
    friend void PrintTo(const UnreadableCatalogue& c, std::ostream* os) { *os << c.tag; }
};

class CatalogueFailures : public InScratchDir<::testing::TestWithParam<UnreadableCatalogue>> {};

TEST_P(CatalogueFailures, AreNamedAndLeaveTheOldTitlesAlone)
{
    GetParam().make();
    // GTEST_SKIP inside the maker returns from the maker alone. Without this check the body would
    // go on with no file set up and report a result for a case that was never made.
    if (IsSkipped())
        return;
    // Two known titles are loaded beforehand, so a load that cleared or half replaced the
    // catalogue before failing would show in the comparisons below.
    tips::Catalogue catalogue = tips::Catalogue::fromBytes("one\r\ntwo\r\n");
    bool letGo = false;
    // The second argument of load is called when the old titles are about to be replaced. On a
    // failed read that moment must not come, so the flag has to stay false.
    EXPECT_EQ(failureOf([&] { tips::Catalogue::load(catalogue, [&] { letGo = true; }); }),
              "Cannot open file Lista.txt");
    EXPECT_FALSE(letGo) << "the caller was told to let its rows go before the read failed";
    EXPECT_EQ(titlesOf(catalogue), (std::vector<std::string>{"one", "two"}));
    // The same promise is checked for a load without the callback, on the catalogue that has
    // already survived one failure.
    EXPECT_EQ(failureOf([&] { tips::Catalogue::load(catalogue); }), "Cannot open file Lista.txt");
    EXPECT_EQ(titlesOf(catalogue), (std::vector<std::string>{"one", "two"}));
}

// The empty maker leaves the scratch directory without a "Lista.txt", so here the failure comes
// from opening, while the Linux row below fails later, at the read.
INSTANTIATE_TEST_SUITE_P(Missing, CatalogueFailures, ::testing::Values(UnreadableCatalogue{"missing", [] {}}),
                         [](const auto& info) { return std::string(info.param.tag); });

#ifdef __linux__
// A regular file that opens but fails to read, as a disk or network error would.
void linkToAFileWhoseReadFails()
{
    // The speed attribute of the loopback interface is a regular file to the file system, and the
    // kernel commonly answers a read of it with an error.
    const char* failing = "/sys/class/net/lo/speed";
    // The probe wants a file that opens and gives no byte. The stream reports a failed read as end
    // of file too, so a kernel that does return a speed, or has no such file, leads to a skip.
    if (std::ifstream probe(failing); !probe || probe.get() != std::ifstream::traits_type::eof())
        GTEST_SKIP() << failing << " can't stand for a file whose read fails here";
    // The link is followed to a regular file, so a check on the kind of file lets it through and
    // the failure can only come from reading.
    std::filesystem::create_symlink(failing, "Lista.txt");
}

INSTANTIATE_TEST_SUITE_P(ReadFails, CatalogueFailures,
                         ::testing::Values(UnreadableCatalogue{"after_opening", linkToAFileWhoseReadFails}),
                         [](const auto& info) { return std::string(info.param.tag); });
#endif

TEST_F(Files, CatalogueReadThroughIsLetGoOfOnceAndKeptWhole)
{
    // The lines add up to 788,894 bytes: 11 for the text and break of each of the 50,000 titles,
    // and 238,894 digits. That is long enough for a loss or a doubling between pieces read to
    // show.
    std::string bytes;
    for (int n = 1; n <= 50000; ++n)
        bytes += std::to_string(n) + " - Titolo\r\n";
    ScratchDir::write("Lista.txt", bytes);
    tips::Catalogue catalogue = tips::Catalogue::fromBytes("old\r\n");
    int letGo = 0;
    // The callback is the caller's last chance to drop views into the old titles. It therefore has
    // to run while they are still in place, which is checked from inside it, and exactly once,
    // which the counter checks.
    tips::Catalogue::load(catalogue, [&] {
        ++letGo;
        EXPECT_EQ(titlesOf(catalogue), (std::vector<std::string>{"old"})) << "replaced before it was let go";
    });
    EXPECT_EQ(letGo, 1);
    // Stops the test if the count is off, since the next line reads the row with index 49,999.
    ASSERT_EQ(catalogue.size(), 50000u);
    EXPECT_EQ(catalogue.title(49999), "50000 - Titolo");
    // The span over all rows gives back the file's bytes with their breaks, so one comparison
    // covers every title and every line ending.
    EXPECT_EQ(catalogue.span(0, catalogue.size()), bytes);
}

// --- The text view's capacity counts the text up to the first NUL ---

struct CapacityCase {
    const char* tag;
    void (*make)(const std::string& path);
    // The length is kept as text so that this field can also hold a failure message; outcome gives
    // both in the same form.
    std::string shown; // the visible text's length in bytes, or the failure
    friend void PrintTo(const CapacityCase& c, std::ostream* os) { *os << c.tag; }
};

class TipTextCapacity : public InScratchDir<::testing::TestWithParam<CapacityCase>> {};

TEST_P(TipTextCapacity, CountsOnlyTheTextUpToTheFirstNul)
{
    const std::string path = tips::tipPath(1);
    // The folder must exist before the maker runs, because the makers are handed a path inside it.
    std::filesystem::create_directory(tips::tipFolderName);
    GetParam().make(path);
    // visibleText returns a view into the string from loadTipText. That string is a temporary
    // which lives to the end of the full expression, so the size has to be taken within it and the
    // view can't be kept for later.
    const std::string got =
        outcome([] { return std::to_string(tips::visibleText(tips::loadTipText(1, viewCapacity)).size()); });
    EXPECT_EQ(got, GetParam().shown);
}

// Unlike the failures to open, this message does not name the file, so no path is put into it.
const std::string beyondTheCapacity = "Text exceeds memo capacity";

/// \a text, then a NUL, then bytes up to a file of \a size.
void textThenNul(const std::string& path, std::size_t text, std::size_t size)
{
    // The size counts the whole file and must be greater than the text, or the resize would cut
    // off the NUL. With 100 and 9 << 20 the file holds 100 "x", one NUL and 9,437,083 "y"; the "y"
    // bytes are not NULs, so only stopping at the first NUL gives 100.
    std::string bytes(text, 'x');
    bytes += '\0';
    bytes.resize(size, 'y');
    ScratchDir::write(path, bytes);
}

/// \a text, then a hole of NULs up to a file of \a size: a sparse file, which costs nothing on disk.
void textThenHole(const std::string& path, std::size_t text, std::uintmax_t size)
{
    // Growing a file with resize_file fills it with zero bytes, so a text of length 0 makes a file
    // that is NULs from its first byte and counts as empty.
    ScratchDir::write(path, std::string(text, 'x'));
    std::filesystem::resize_file(path, size);
}

#ifdef _WIN32
// NTFS (and wine) allocate what a file is resized to: just past 4 GiB still tests the size's upper half.
constexpr std::uintmax_t holeEnd = (std::uintmax_t(1) << 32) + 1;
#else
// This is 1 TiB. A load that took its buffer from the claimed size, or read through to the end,
// could not pass the row that uses it.
constexpr std::uintmax_t holeEnd = std::uintmax_t(1) << 40;
#endif

// clang-format off
INSTANTIATE_TEST_SUITE_P(Sizes, TipTextCapacity, ::testing::Values(
    CapacityCase{"exactly_the_capacity",          [](const std::string& p) { ScratchDir::write(p, std::string(viewCapacity, 'x')); },
                                                  std::to_string(viewCapacity)},
    CapacityCase{"one_byte_beyond",               [](const std::string& p) { ScratchDir::write(p, std::string(viewCapacity + 1, 'x')); },
                                                  beyondTheCapacity},
    CapacityCase{"9_mib_with_a_nul_after_100",    [](const std::string& p) { textThenNul(p, 100, 9 << 20); }, "100"},
    CapacityCase{"capacity_then_a_nul_and_more",  [](const std::string& p) { textThenNul(p, viewCapacity, viewCapacity + (1 << 20)); },
                                                  std::to_string(viewCapacity)},
    CapacityCase{"beyond_then_a_nul",             [](const std::string& p) { textThenNul(p, viewCapacity + 1, viewCapacity + 2); },
                                                  beyondTheCapacity},
    CapacityCase{"capacity_of_nuls",              [](const std::string& p) { textThenHole(p, 0, viewCapacity); }, "0"},
    CapacityCase{"hole_just_beyond_the_capacity", [](const std::string& p) { textThenHole(p, 0, viewCapacity + 1); }, "0"},
    CapacityCase{"text_before_a_huge_hole",       [](const std::string& p) { textThenHole(p, 100, holeEnd); }, "100"}),
    [](const auto& info) { return std::string(info.param.tag); });
// clang-format on

#ifdef __linux__
// /proc's files say they are empty and hold text all the same, made as they are read.
TEST_F(Files, FilesThatClaimNoSizeAreReadAsTheyHold)
{
    // This is the premise of the test: a reader that trusted the size would take the file for an
    // empty one and return no text, without any failure.
    ASSERT_EQ(std::filesystem::file_size("/proc/self/status"), 0u);
    std::filesystem::create_directory(tips::tipFolderName);
    std::filesystem::create_symlink("/proc/self/status", "Lista.txt");
    std::filesystem::create_symlink("/proc/self/status", tips::tipPath(1));

    tips::Catalogue catalogue;
    tips::Catalogue::load(catalogue);
    ASSERT_GT(catalogue.size(), 10u);
    EXPECT_TRUE(catalogue.title(0).starts_with("Name:\t")) << catalogue.title(0);
    // The first title only shows that reading began. This field comes near the end of the status
    // text, so finding it shows that the later lines arrived as well.
    const std::vector<std::string> titles = titlesOf(catalogue);
    EXPECT_TRUE(std::any_of(titles.begin(), titles.end(),
                            [](const std::string& t) { return t.starts_with("voluntary_ctxt_switches:"); }));
    const std::string text = tips::loadTipText(1, viewCapacity);
    EXPECT_TRUE(text.starts_with("Name:\t")) << text;
    EXPECT_TRUE(text.ends_with("\n"));
    const std::vector<std::string> lines = ref::loadTipLines(1);
    ASSERT_FALSE(lines.empty());
    // The kernel writes the text anew for each open, and counters in it may change in between.
    // Only the first line, with the program's name, is compared between the two readers.
    EXPECT_EQ(lines.front(), catalogue.title(0));

    // Longer than the first piece read: the buffer grows with what comes.
    std::filesystem::remove("Lista.txt");
    // The memory map listing has a block of lines for each mapping, and a block ends with its
    // "VmFlags:" line. That line as the last title shows that the reading went on to the end and
    // did not stop inside a block.
    std::filesystem::create_symlink("/proc/self/smaps", "Lista.txt");
    tips::Catalogue::load(catalogue);
    EXPECT_GT(catalogue.span(0, catalogue.size()).size(), 16u * 1024);
    EXPECT_TRUE(catalogue.title(catalogue.size() - 1).starts_with("VmFlags:"));
}
#endif

// --- Letter case: a collection copied from Windows ---

struct CaseFile {
    std::string path;
    std::string bytes;
};

struct LetterCase {
    // Besides naming the test, the tag picks what is loaded: one that starts with "catalogue"
    // loads the catalogue, any other loads tip 7. A new row must follow this.
    const char* tag;
    // Written in this order. Where several spellings of one name are given, the expected one
    // stands last: on a file system that ignores letter case they are the same file, and the last
    // write leaves the expected bytes in it.
    std::vector<CaseFile> files;
    std::string expected; // bytes of the tip 7 file or of the catalogue read, or the failure
    friend void PrintTo(const LetterCase& c, std::ostream* os) { *os << c.tag; }
};

class LetterCaseFallback : public InScratchDir<::testing::TestWithParam<LetterCase>> {};

TEST_P(LetterCaseFallback, OpensTheEntryThatMatchesWithoutRegardToCase)
{
    // The exact name is preferred, then the first match in byte order, so the result does not hang
    // on the order in which the folder is listed. "VNK7.VNK" comes before "VnK7.VnK" and
    // "vnk7.vnk" because capitals have lower byte values. Only letter case may differ: "vnk07" is
    // not taken for "VNK7".
    const LetterCase& c = GetParam();
    for (const CaseFile& file : c.files)
        ScratchDir::write(file.path, file.bytes);
    const bool catalogue = std::string_view(c.tag).starts_with("catalogue");
    const std::string got = outcome([&] {
        if (!catalogue)
            return tips::loadTipText(7, viewCapacity);
        tips::Catalogue loaded;
        tips::Catalogue::load(loaded);
        // The title is copied into a string because the catalogue it belongs to ends with the
        // lambda, and because both returns of the lambda must have the same type.
        return std::string(loaded.title(0));
    });
    // The conversion runs over the whole expected string. It changes the path in a message and
    // leaves the file contents in these rows alone, since they hold no "/".
    EXPECT_EQ(got, native(c.expected));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Names, LetterCaseFallback, ::testing::Values(
    LetterCase{"tip_lower_case_everything",   {{"dati/vnk7.vnk", "seven"}},                           "seven"},
    LetterCase{"tip_upper_case_extension",    {{"Dati/VNK7.VNK", "seven"}},                           "seven"},
    LetterCase{"tip_upper_case_folder",       {{"DATI/VNK7.vnk", "seven"}},                           "seven"},
    LetterCase{"tip_exact_name_wins",         {{"Dati/vnk7.vnk", "lower"}, {"Dati/VNK7.vnk", "exact"}}, "exact"},
    LetterCase{"tip_first_in_byte_order",     {{"Dati/vnk7.vnk", "lower"}, {"Dati/VnK7.VnK", "mixed"},
                                               {"Dati/VNK7.VNK", "upper"}},                           "upper"},
    LetterCase{"tip_other_number_not_taken",  {{"dati/vnk07.vnk", "seven"}, {"dati/vnk70.vnk", "x"}}, "Cannot open file Dati/VNK7.vnk"},
    LetterCase{"catalogue_lower_case",        {{"lista.txt", "title"}},                               "title"},
    LetterCase{"catalogue_upper_case",        {{"LISTA.TXT", "title"}},                               "title"},
    LetterCase{"catalogue_exact_name_wins",   {{"LISTA.TXT", "upper"}, {"Lista.txt", "exact"}},       "exact"},
    LetterCase{"catalogue_missing",           {{"Lista.txt.bak", "title"}},                           "Cannot open file Lista.txt"}),
    [](const auto& info) { return std::string(info.param.tag); });
// clang-format on

#ifndef _WIN32
// Where names differ in letter case, an existing folder is the one used, even when the file is only in
// its twin; on Windows the two spellings are one folder.
// clang-format off
INSTANTIATE_TEST_SUITE_P(TwoSpellings, LetterCaseFallback, ::testing::Values(
    LetterCase{"tip_exact_folder_not_replaced", {{"Dati/VNK1.vnk", "one"}, {"dati/VNK7.vnk", "seven"}},
                                                                                                       "Cannot open file Dati/VNK7.vnk"}),
    [](const auto& info) { return std::string(info.param.tag); });
// clang-format on
#endif

#ifndef _WIN32

// --- Only regular files are read ---

struct OddFile {
    const char* tag;
    // Called twice in a test, for the catalogue and for tip 7, so it must work for a bare name as
    // well as for one inside a folder.
    void (*make)(const std::string& path);
    friend void PrintTo(const OddFile& c, std::ostream* os) { *os << c.tag; }
};

class NonRegularFiles : public InScratchDir<::testing::TestWithParam<OddFile>> {};

TEST_P(NonRegularFiles, AreRefusedAtOnceByName)
{
    // Made by hand because the makers create only the entry itself and not the folder it stands
    // in.
    std::filesystem::create_directory("Dati");
    GetParam().make("Lista.txt");
    GetParam().make(tips::tipPath(7));
    tips::Catalogue catalogue;
    EXPECT_EQ(failureOf([&] { tips::Catalogue::load(catalogue); }), "Cannot open file Lista.txt");
    EXPECT_EQ(failureOf([] { tips::loadTipText(7, viewCapacity); }), "Cannot open file Dati/VNK7.vnk");
    EXPECT_EQ(failureOf([] { ref::loadTipLines(7); }), "Cannot open file Dati/VNK7.vnk");

    // Opened as a search opens them, each by its name in the folder opened once, it is refused the same.
    for (int n = 1; n <= 6; ++n)
        ScratchDir::writeTip(n, "trova");
    std::vector<int> found;
    EXPECT_EQ(
        failureOf([&] { tips::searchBodies(tips::Needle("trova"), 7, [&](int n) { found.push_back(n); }); }),
        "Cannot open file Dati/VNK7.vnk");
    // Matches are reported as the search goes along, so the six readable tips arrive before the
    // seventh ends the search with a failure. An empty list would mean that one bad file hides the
    // results before it.
    EXPECT_EQ(found, (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Kinds, NonRegularFiles, ::testing::Values(
    OddFile{"directory",          [](const std::string& p) { std::filesystem::create_directory(p); }},
    OddFile{"fifo",               [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
    OddFile{"link_to_dev_zero",   [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); }},
    OddFile{"dangling_link",      [](const std::string& p) { std::filesystem::create_symlink(p + ".gone", p); }},
    // The dangling link holds the exact name, so another spelling is not taken in its place.
    OddFile{"dangling_link_beside_lower_case", [](const std::string& p) {
        std::filesystem::create_symlink("gone", p);
        // Only the file name is put in small letters and the folder is kept, so "Dati/VNK7.vnk"
        // gets the neighbour "Dati/vnk7.vnk" in the same folder.
        std::string name = std::filesystem::path(p).filename().string();
        std::transform(name.begin(), name.end(), name.begin(), [](char ch) { return char(std::tolower(ch)); });
        ScratchDir::write(std::filesystem::path(p).parent_path() / name, "x");
    }},
    OddFile{"link_loop",          [](const std::string& p) { std::filesystem::create_symlink(p, p); }}),
    [](const auto& info) { return std::string(info.param.tag); });
// clang-format on

TEST_F(Files, FifoWithALiveWriterIsRefusedUnread)
{
    // Opening a FIFO does not wait for a writer, and with one holding it open a read would get its bytes
    // (or wait for more): only the kind of file tells, so it is checked on every open.
    ScratchDir::writeTip(1, "altro");
    // Neither regular tip holds the word searched for. If a match were reported, it could only
    // have come from the bytes waiting in the FIFO.
    ScratchDir::writeTip(2, "altro");
    ASSERT_EQ(::mkfifo(tips::tipPath(3).c_str(), 0600), 0);
    // On Linux, opening a FIFO for both reading and writing succeeds at once with nobody at the
    // other end; opening it only for writing without blocking would fail while there is no reader.
    const int writer = ::open(tips::tipPath(3).c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    // The five bytes stay in the pipe while this descriptor is open, so a reader that skipped the
    // check on the kind of file would really find "trova" there.
    ASSERT_EQ(::write(writer, "trova", 5), 5);
    EXPECT_EQ(failureOf([] { tips::loadTipText(3, viewCapacity); }), "Cannot open file Dati/VNK3.vnk");
    std::vector<int> found;
    EXPECT_EQ(
        failureOf([&] { tips::searchBodies(tips::Needle("trova"), 3, [&](int n) { found.push_back(n); }); }),
        "Cannot open file Dati/VNK3.vnk");
    EXPECT_TRUE(found.empty());
    ::close(writer);
}

TEST_F(Files, UnreadableFileIsNamed)
{
    ScratchDir::writeTip(7, "secret");
    // The folders are opened to other users so that the refusal comes from the mode of the tip
    // alone. With a closed folder the test would pass for the wrong reason.
    std::filesystem::permissions(scratch.path(), std::filesystem::perms(0755));
    std::filesystem::permissions("Dati", std::filesystem::perms(0755));
    std::filesystem::permissions(tips::tipPath(7), std::filesystem::perms::none);
    if (::geteuid() != 0) {
        EXPECT_EQ(failureOf([] { tips::loadTipText(7, viewCapacity); }), "Cannot open file Dati/VNK7.vnk");
        return;
    }
    // Root opens anything: try it as an unprivileged user in a child process.
    const pid_t child = ::fork();
    // After the fork both processes run on from here: the child tries the read and leaves through
    // _exit, and the parent goes on to wait for its status.
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group is changed first, because once the user is no longer root the process may not
        // change its group. The child uses _exit so that it does not run the destructors and exit
        // handlers it shares with the test program, and its result travels in the exit status.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        ::_exit(failureOf([] { tips::loadTipText(7, viewCapacity); }) == "Cannot open file Dati/VNK7.vnk"
                    ? 0
                    : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit status has a meaning only if the child ended by itself. A child killed by a signal
    // fails here, before a number is read from it.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: read or wrong message; 2: could not drop privileges";
}

#endif

} // namespace
