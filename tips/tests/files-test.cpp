// SPDX-License-Identifier: MIT

#include "scratchdir.h"
#include "tips/catalogue.h"
#include "tips/files.h"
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

/// \a path with "/" written as the platform's separator, as the program builds it.
std::string native(std::string path)
{
    std::replace(path.begin(), path.end(), '/', tips::pathSeparator);
    return path;
}

/// What \a read gives, or the message of its Failure.
template <class Read> std::string outcome(Read read)
{
    try {
        return read();
    } catch (const tips::Failure& failure) {
        return failure.what();
    }
}

std::vector<std::string> titlesOf(const tips::Catalogue& catalogue)
{
    std::vector<std::string> titles;
    for (std::size_t row = 0; row < catalogue.size(); ++row)
        titles.emplace_back(catalogue.title(row));
    return titles;
}

// --- Line breaks: every reader of a text splits it the same way ---

struct LineCase {
    const char* tag;
    std::string bytes;
    std::vector<std::string> lines;
    std::string shown; // as the text view gets it
    friend void PrintTo(const LineCase& c, std::ostream* os) { *os << c.tag; }
};

class LineBreaks : public InScratchDir<::testing::TestWithParam<LineCase>> {};

TEST_P(LineBreaks, EveryReaderSplitsAlike)
{
    const LineCase& c = GetParam();
    std::vector<std::string> split;
    for (const std::string_view line : tips::splitLines(c.bytes))
        split.emplace_back(line);
    EXPECT_EQ(split, c.lines);
    EXPECT_EQ(titlesOf(tips::Catalogue::fromBytes(c.bytes)), c.lines);
    EXPECT_EQ(tips::normalizeLineBreaks(c.bytes), c.shown);

    ScratchDir::write("Lista.txt", c.bytes);
    ScratchDir::writeTip(3, c.bytes);
    tips::Catalogue loaded;
    tips::Catalogue::load(loaded);
    EXPECT_EQ(titlesOf(loaded), c.lines);
    EXPECT_EQ(tips::loadTipLines(3), c.lines);
    EXPECT_EQ(tips::loadTipText(3), c.bytes) << "the text is read byte for byte";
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
    std::string path;
    friend void PrintTo(const PathCase& c, std::ostream* os) { *os << c.tag; }
};

class TipPaths : public InScratchDir<::testing::TestWithParam<PathCase>> {};

TEST_P(TipPaths, AreBuiltInDecimalAndNamedWhenMissing)
{
    const PathCase& c = GetParam();
    EXPECT_EQ(tips::tipPath(c.number), native(c.path));
    EXPECT_EQ(failureOf([&] { tips::loadTipText(c.number); }), "Cannot open file " + native(c.path));
    EXPECT_EQ(failureOf([&] { tips::loadTipLines(c.number); }), "Cannot open file " + native(c.path));
}

INSTANTIATE_TEST_SUITE_P(Numbers, TipPaths,
                         ::testing::Values(PathCase{"tip_1", 1, "Dati/VNK1.vnk"},
                                           PathCase{"tip_7", 7, "Dati/VNK7.vnk"},
                                           PathCase{"tip_10_no_leading_zero_nor_hex", 10, "Dati/VNK10.vnk"},
                                           PathCase{"tip_12", 12, "Dati/VNK12.vnk"},
                                           PathCase{"tip_1000000", 1000000, "Dati/VNK1000000.vnk"}),
                         [](const auto& info) { return std::string(info.param.tag); });

class Files : public InScratchDir<> {};

TEST_F(Files, MissingCatalogueIsNamedAndLeavesTheOldOneAlone)
{
    tips::Catalogue catalogue = tips::Catalogue::fromBytes("one\r\ntwo\r\n");
    EXPECT_EQ(failureOf([&] { tips::Catalogue::load(catalogue); }), "Cannot open file Lista.txt");
    EXPECT_EQ(titlesOf(catalogue), (std::vector<std::string>{"one", "two"}));
}

TEST_F(Files, TipTextBeyondTheMemoCapacityIsRefusedBeforeReading)
{
    ScratchDir::writeTip(1, "");
    ScratchDir::writeTip(2, "");
    // Sparse files: reading a terabyte before looking at its size would fail to allocate, not refuse.
    std::filesystem::resize_file(tips::tipPath(1), tips::memoCapacity);
#ifdef _WIN32
    // NTFS (and wine) allocate what a file is resized to: just past 4 GiB still tests the size's upper half.
    std::filesystem::resize_file(tips::tipPath(2), (std::uintmax_t(1) << 32) + 1);
#else
    std::filesystem::resize_file(tips::tipPath(2), std::uintmax_t(1) << 40);
#endif

    EXPECT_EQ(tips::loadTipText(1).size(), tips::memoCapacity);
    EXPECT_EQ(failureOf([] { tips::loadTipText(2); }), "Text exceeds memo capacity");
    std::filesystem::resize_file(tips::tipPath(2), tips::memoCapacity + 1);
    EXPECT_EQ(failureOf([] { tips::loadTipText(2); }), "Text exceeds memo capacity");
}

// --- Letter case: a collection copied from Windows ---

struct CaseFile {
    std::string path;
    std::string bytes;
};

struct LetterCase {
    const char* tag;
    std::vector<CaseFile> files;
    std::string expected; // bytes of the tip 7 file or of the catalogue read, or the failure
    friend void PrintTo(const LetterCase& c, std::ostream* os) { *os << c.tag; }
};

class LetterCaseFallback : public InScratchDir<::testing::TestWithParam<LetterCase>> {};

TEST_P(LetterCaseFallback, OpensTheEntryThatMatchesWithoutRegardToCase)
{
    const LetterCase& c = GetParam();
    for (const CaseFile& file : c.files)
        ScratchDir::write(file.path, file.bytes);
    const bool catalogue = std::string_view(c.tag).starts_with("catalogue");
    const std::string got = outcome([&] {
        if (!catalogue)
            return tips::loadTipText(7);
        tips::Catalogue loaded;
        tips::Catalogue::load(loaded);
        return std::string(loaded.title(0));
    });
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
    void (*make)(const std::string& path);
    friend void PrintTo(const OddFile& c, std::ostream* os) { *os << c.tag; }
};

class NonRegularFiles : public InScratchDir<::testing::TestWithParam<OddFile>> {};

TEST_P(NonRegularFiles, AreRefusedAtOnceByName)
{
    std::filesystem::create_directory("Dati");
    GetParam().make("Lista.txt");
    GetParam().make(tips::tipPath(7));
    tips::Catalogue catalogue;
    EXPECT_EQ(failureOf([&] { tips::Catalogue::load(catalogue); }), "Cannot open file Lista.txt");
    EXPECT_EQ(failureOf([] { tips::loadTipText(7); }), "Cannot open file Dati/VNK7.vnk");
    EXPECT_EQ(failureOf([] { tips::loadTipLines(7); }), "Cannot open file Dati/VNK7.vnk");

    // Opened as a search opens them, each by its name in the folder opened once, it is refused the same.
    for (int n = 1; n <= 6; ++n)
        ScratchDir::writeTip(n, "trova");
    std::vector<int> found;
    EXPECT_EQ(
        failureOf([&] { tips::searchBodies(tips::Needle("trova"), 7, [&](int n) { found.push_back(n); }); }),
        "Cannot open file Dati/VNK7.vnk");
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
    ScratchDir::writeTip(2, "altro");
    ASSERT_EQ(::mkfifo(tips::tipPath(3).c_str(), 0600), 0);
    const int writer = ::open(tips::tipPath(3).c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::write(writer, "trova", 5), 5);
    EXPECT_EQ(failureOf([] { tips::loadTipText(3); }), "Cannot open file Dati/VNK3.vnk");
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
    std::filesystem::permissions(scratch.path(), std::filesystem::perms(0755));
    std::filesystem::permissions("Dati", std::filesystem::perms(0755));
    std::filesystem::permissions(tips::tipPath(7), std::filesystem::perms::none);
    if (::geteuid() != 0) {
        EXPECT_EQ(failureOf([] { tips::loadTipText(7); }), "Cannot open file Dati/VNK7.vnk");
        return;
    }
    // Root opens anything: try it as an unprivileged user in a child process.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        ::_exit(failureOf([] { tips::loadTipText(7); }) == "Cannot open file Dati/VNK7.vnk" ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: read or wrong message; 2: could not drop privileges";
}

#endif

} // namespace
