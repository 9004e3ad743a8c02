// SPDX-License-Identifier: MIT

#include "allocation.h"
#include "finder.h"
#include "scratchdir.h"
#include "tips/encoding.h"
#include "tips/reference.h"
#include "tips/search.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// Numbers are kept in the order in which the search reports them, so comparing the result with a
// list checks order and repeats as well as which titles matched.
std::vector<int> titleMatches(const std::string& catalogueBytes, const std::string& typed)
{
    std::vector<int> found;
    tips::searchTitles(tips::Catalogue::fromBytes(catalogueBytes), tips::Needle(typed),
                       [&](int n) { found.push_back(n); });
    return found;
}

/// Tips found by a body search over \a count tips, and the failure that ended it, if one did.
struct BodyResult {
    // Filled while the search runs, so the matches reported before a failure stay here.
    std::vector<int> found;
    std::string failure;
};

/// \a threads: 0 for as many as the search takes by itself.
BodyResult bodyMatches(const std::string& typed, std::size_t count, unsigned threads = 0)
{
    // The callback writes into this object from outside the search's own frames: when the search
    // throws, what it had already reported is still there to compare.
    BodyResult result;
    result.failure = failureOf([&] {
        tips::searchBodies(
            tips::Needle(typed), count, [&](int n) { result.found.push_back(n); }, threads);
    });
    return result;
}

// Has to be the very text that failureOf gives for a call that throws nothing, because the tests
// compare the two as strings.
const std::string noFailure = "(no failure)";

// --- Folding and containing ---

TEST(FoldCase, TurnsOnlyCapitalsAToZIntoSmallLetters)
{
    // Every byte value, at every alignment, so the word-at-a-time folding is checked against the rule.
    std::string all;
    // Counted in an int, since a byte-sized counter could not reach 256 and the loop would not
    // end.
    for (int b = 0; b < 256; ++b)
        all += char(b);
    // Turning the 256 bytes by 0 to 7 places puts each value at every offset within a word of
    // eight. 'A', byte 65, stands at offset 1 unshifted, at offset 0 with a shift of 1 and at
    // offset 7 with a shift of 2.
    for (std::size_t shift = 0; shift < 8; ++shift) {
        const std::string text = all.substr(shift) + all.substr(0, shift);
        const std::string folded = tips::foldCase(text);
        ASSERT_EQ(folded.size(), text.size());
        for (std::size_t i = 0; i < text.size(); ++i) {
            const unsigned char b = static_cast<unsigned char>(text[i]);
            // Compared as unsigned, because a plain char may be signed and bytes from 0x80 up
            // would then be negative. 'Z', 90, becomes 122, so the sum fits a byte.
            const unsigned char expected = b >= 'A' && b <= 'Z' ? b + 32 : b;
            ASSERT_EQ(static_cast<unsigned char>(folded[i]), expected) << "byte " << int(b);
        }
    }
}

// One pair of strings with the answer expected from the reference and from the search's finder
// alike.
struct ContainsCase {
    const char* tag;
    std::string text;
    std::string needle;
    bool contained;
    // GoogleTest finds this by the type of its argument and prints the tag when a case fails,
    // rather than the bytes of the object.
    friend void PrintTo(const ContainsCase& c, std::ostream* os) { *os << c.tag; }
};

class Contains : public ::testing::TestWithParam<ContainsCase> {};

// Checks the reference as well as the finder: the random comparison at the end of this file is
// only as good as ref::contains, so the rule is pinned here by hand-written cases first.
TEST_P(Contains, FollowsTheCaseRule)
{
    const ContainsCase& c = GetParam();
    EXPECT_EQ(ref::contains(c.text, c.needle), c.contained);
    // The search's own finder takes a folded string that is not empty.
    if (!c.needle.empty()) {
        // Only the needle is folded by the caller. The text goes in as it is, and the finder has
        // to fold it while it looks.
        EXPECT_EQ(tips::FoldedFinder(tips::foldCase(c.needle)).find(c.text) != nullptr, c.contained)
            << "the search's finder";
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Strings, Contains, ::testing::Values(
    ContainsCase{"capitals_find_small",         "Stampare una bitmap", "BITMAP",     true},
    ContainsCase{"small_find_capitals",         "STAMPARE",            "stampa",     true},
    ContainsCase{"whole_text",                  "Ab",                  "aB",         true},
    ContainsCase{"empty_needle_in_nothing",     "abc",                 "",           false},
    ContainsCase{"nothing_in_empty_text",       "",                    "a",          false},
    ContainsCase{"empty_in_empty",              "",                    "",           false},
    ContainsCase{"longer_than_the_text",        "ab",                  "abc",        false},
    ContainsCase{"accented_capital_not_folded", "perch\xC3\xA9",        "PERCH\xC3\x89", false},
    ContainsCase{"accented_small_not_folded",   "PERCH\xC3\x89",        "perch\xC3\xA9", false},
    ContainsCase{"neighbours_of_letters",       "[\\]^_`@",            "{|}~\x7F" "`", false},
    ContainsCase{"byte_runs",                   "xx\xC8yy",             "X\xC8Y",     true}),
    [](const auto& info) { return std::string(info.param.tag); });
// clang-format on

// --- Result entries ---

struct EntryCase {
    const char* tag;
    std::string entry;
    // Compared only when failure is empty; the cases that fail carry a 0 that is not looked at.
    int number;          // when it converts
    // Empty means that the conversion has to succeed. The text quotes what is left after the five
    // characters, so an entry shorter than that is quoted as an empty string.
    std::string failure; // otherwise
    friend void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.tag; }
};

class EntryToNumber : public ::testing::TestWithParam<EntryCase> {};

// The characters skipped are counted as UTF-8 characters and need not spell the usual prefix. In
// the case whose second letter is the two bytes C3 AC, six bytes are passed over and 5 is read.
TEST_P(EntryToNumber, ReadsTheNumberAfterFiveCharacters)
{
    const EntryCase& c = GetParam();
    int number = 0;
    // The conversion runs once, inside the lambda, so that the number and the failure text come
    // from the same call. If it throws, the assignment does not happen and number stays 0.
    EXPECT_EQ(failureOf([&] { number = tips::tipNumberOfEntry(c.entry); }),
              c.failure.empty() ? noFailure : c.failure);
    if (c.failure.empty()) {
        EXPECT_EQ(number, c.number);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Entries, EntryToNumber, ::testing::Values(
    EntryCase{"tip_7",                "Tip #7",                7,       ""},
    EntryCase{"tip_12",               "Tip #12",               12,      ""},
    EntryCase{"tip_1000000",          "Tip #1000000",          1000000, ""},
    EntryCase{"plus_sign",            "Tip #+5",               5,       ""},
    EntryCase{"minus_sign",           "Tip #-3",               -3,      ""},
    EntryCase{"largest_int",          "Tip #2147483647",       INT_MAX, ""},
    EntryCase{"smallest_int",         "Tip #-2147483648",      INT_MIN, ""},
    EntryCase{"five_characters_not_bytes", "T\xC3\xACp #5",    5,       ""},
    EntryCase{"nothing_after",        "Tip #",                 0, "'' is not a valid integer value"},
    EntryCase{"shorter_than_five",    "Tip",                   0, "'' is not a valid integer value"},
    EntryCase{"letters_after",        "Tip #12a",              0, "'12a' is not a valid integer value"},
    EntryCase{"space_before",         "Tip # 12",              0, "' 12' is not a valid integer value"},
    EntryCase{"beyond_int",           "Tip #2147483648",       0, "'2147483648' is not a valid integer value"},
    EntryCase{"hexadecimal",          "Tip #0x1A",             0, "'0x1A' is not a valid integer value"},
    EntryCase{"fraction",             "Tip #1.5",              0, "'1.5' is not a valid integer value"},
    EntryCase{"two_signs",            "Tip #+-1",              0, "'+-1' is not a valid integer value"},
    EntryCase{"sign_alone",           "Tip #-",                0, "'-' is not a valid integer value"}),
    [](const auto& info) { return std::string(info.param.tag); });
// clang-format on

// --- Title search ---

struct TitleCase {
    const char* tag;
    std::string catalogue;
    std::string typed; // UTF-8, as typed
    // Tips are numbered by the place of their line, counted from 1, not by digits written in the
    // title: in a catalogue of two empty lines and then x, the match is tip 3.
    std::vector<int> found;
    friend void PrintTo(const TitleCase& c, std::ostream* os) { *os << c.tag; }
};

class TitleSearch : public ::testing::TestWithParam<TitleCase> {};

// One encoding holds for the whole catalogue, decided by its bytes together. In the case with C3
// A9 followed by FF, the last byte rules out UTF-8, so the typed letter is looked for as the
// single byte E9 and C3 A9 does not match.
TEST_P(TitleSearch, ListsMatchingTipsInOrder)
{
    EXPECT_EQ(titleMatches(GetParam().catalogue, GetParam().typed), GetParam().found);
}

// The third title lacks the word, so a gap shows in the result, and the fourth holds it twice but
// is expected once.
const std::string bitmapTitles =
    "01 - Creare una Bitmap\r\n02 - bitmap\r\n03 - niente\r\n04 - BITMAP e BitMap\r\n";

// clang-format off
INSTANTIATE_TEST_SUITE_P(Titles, TitleSearch, ::testing::Values(
    TitleCase{"capitals_find_mixed_case",   bitmapTitles,                          "BITMAP",            {1, 2, 4}},
    TitleCase{"small_find_capitals",        bitmapTitles,                          "bitmap e",          {4}},
    TitleCase{"no_match",                   bitmapTitles,                          "icona",             {}},
    TitleCase{"empty_string",               bitmapTitles,                          "",                  {}},
    TitleCase{"longer_than_every_title",    bitmapTitles,                          std::string(40, 'b'), {}},
    TitleCase{"not_across_titles",          bitmapTitles,                          "bitmap02",          {}},
    TitleCase{"line_break_in_string",       bitmapTitles,                          "Bitmap\r\n02",      {}},
    TitleCase{"empty_titles_count",         "\r\n\r\nx\r\n",                       "X",                 {3}},
    TitleCase{"after_nul_nothing",          "a\r\nb\0a\r\n"s,                      "a",                 {1}},
    TitleCase{"utf8_accented_capital",      "Perch\xC3\xA9\nPERCH\xC3\x89\n",      "PERCH\xC3\x89",     {2}},
    TitleCase{"utf8_accented_small",        "Perch\xC3\xA9\nPERCH\xC3\x89\n",      "perch\xC3\xA9",     {1}},
    TitleCase{"windows1252_accented",       "Perch\xE9\nPERCH\xC9\n",              "perch\xC3\xA9",     {1}},
    TitleCase{"windows1252_capital",        "Perch\xE9\nPERCH\xC9\n",              "PERCH\xC3\x89",     {2}},
    TitleCase{"windows1252_euro",           "Costo 5\x80\n",                       "5\xE2\x82\xAC",     {1}},
    TitleCase{"utf8_bytes_in_windows1252",  "Perch\xC3\xA9\xFF\n",                 "perch\xC3\xA9",     {}},
    TitleCase{"unencodable_in_windows1252", "Perch\xE9 \x3F\n",                    "\xE6\x97\xA5",      {}},
    TitleCase{"unencodable_found_in_utf8",  "x\n\xE6\x97\xA5\xE6\x9C\xAC\n",       "\xE6\x97\xA5",      {2}}),
    [](const auto& info) { return std::string(info.param.tag); });
// clang-format on

// --- Body search ---

class BodySearch : public InScratchDir<> {};

// Five lines of the first tip match, yet its number is expected a single time: the search has to
// leave a tip at its first match or otherwise report it once.
TEST_F(BodySearch, ListsATipOnceWhateverItsMatchingLines)
{
    ScratchDir::writeTip(1, "Bitmap\r\nbitmap\r\nBITMAP\r\nuna bitmap\r\nbitmap!\r\n");
    ScratchDir::writeTip(2, "niente");
    EXPECT_EQ(bodyMatches("bitmap", 2).found, (std::vector<int>{1}));
}

TEST_F(BodySearch, ListsTipsInNumberOrder)
{
    for (int n = 1; n <= 12; ++n)
        ScratchDir::writeTip(n, n == 3 || n == 12 ? "Il Registry di Windows" : "altro");
    EXPECT_EQ(bodyMatches("REGISTRY", 12).found, (std::vector<int>{3, 12}));
    // Tip 12 still matches on disk, but a count of 11 leaves it out.
    EXPECT_EQ(bodyMatches("registry", 11).found, (std::vector<int>{3})) << "only the tips asked for";
}

// A difference between two counts is measured instead of a total, so the search may allocate a
// fixed amount to set itself up, whatever that amount is.
TEST_F(BodySearch, AllocatesNothingPerFile)
{
    // No tip holds the search string, so each file has to be read to its end and the callback
    // plays no part in the count.
    for (int n = 1; n <= 200; ++n)
        ScratchDir::writeTip(n, "Una riga\r\nUn'altra riga, senza ci\xF2 che si cerca\r\n");
    const auto allocationsFor = [](std::size_t count) {
        const tips::Needle needle("trova");
        // Read after the needle is made, so that the needle's own allocations are left out.
        const std::size_t before = allocationsSoFar();
        tips::searchBodies(needle, count, [](int) {});
        return allocationsSoFar() - before;
    };
    // The two are equal only if the 180 further files cost no allocation at all.
    EXPECT_EQ(allocationsFor(200), allocationsFor(20));

    // The number of threads asked for is the same in both measurements, which leaves the count of
    // tips as the one thing that differs.
    const auto allocationsOnThreads = [](std::size_t count, unsigned threads) {
        const tips::Needle needle("trova");
        const std::size_t before = allocationsSoFar();
        tips::searchBodies(
            needle, count, [](int) {}, threads);
        return allocationsSoFar() - before;
    };
    EXPECT_EQ(allocationsOnThreads(200, 8), allocationsOnThreads(20, 8)) << "on several threads too";
}

TEST_F(BodySearch, WithNoEntriesReadsNothing)
{
    // There is no Dati folder at all: any read would fail.
    const BodyResult result = bodyMatches("x", 0);
    EXPECT_EQ(result.failure, noFailure);
    // The callback must not have been called either: a count of zero is a plain success with an
    // empty result.
    EXPECT_TRUE(result.found.empty());
}

// Each of the three kinds of break has its own tip. The strings tried are the two words with a
// space, with nothing and with the break itself between them, so neither dropping a break nor
// turning it into a space goes unnoticed.
TEST_F(BodySearch, NeverMatchesAcrossALineBreak)
{
    ScratchDir::writeTip(1, "la prima\r\nseconda riga");
    ScratchDir::writeTip(2, "la prima\rseconda riga");
    ScratchDir::writeTip(3, "la prima\nseconda riga");
    EXPECT_TRUE(bodyMatches("prima seconda", 3).found.empty());
    EXPECT_TRUE(bodyMatches("primaseconda", 3).found.empty());
    EXPECT_TRUE(bodyMatches("prima\r\nseconda", 3).found.empty());
    // Only three tips exist. The failure at the fourth shows that the files are opened even for a
    // string that cannot match, where a shortcut would return without any failure.
    EXPECT_EQ(bodyMatches("prima\r\nseconda", 4).failure, "Cannot open file " + tips::tipPath(4))
        << "a string with a line break still reads every file";
}

// Tip 3 is the gap. Tip 4 exists and matches, but it lies behind the failure and must not be
// reported.
TEST_F(BodySearch, MissingFileEndsTheSearchAfterTheMatchesBeforeIt)
{
    ScratchDir::writeTip(1, "trova");
    ScratchDir::writeTip(2, "TROVA");
    ScratchDir::writeTip(4, "trova");
    const BodyResult result = bodyMatches("trova", 5);
    EXPECT_EQ(result.found, (std::vector<int>{1, 2}));
    EXPECT_EQ(result.failure, "Cannot open file " + tips::tipPath(3));
    EXPECT_EQ(bodyMatches("", 5).failure, "Cannot open file " + tips::tipPath(3)) << "an empty string too";
    // With both tips present the empty string ends without a failure, so the failure above comes
    // from the missing file and not from the string.
    EXPECT_EQ(bodyMatches("", 2).failure, noFailure);
}

TEST_F(BodySearch, MatchesEachFileInTheEncodingItIsShownIn)
{
    ScratchDir::writeTip(1, "Perch\xC3\xA9 no?");          // UTF-8
    ScratchDir::writeTip(2, "Perch\xE9 no?");              // Windows-1252
    ScratchDir::writeTip(3, "Perch\xC3\xA9 no? \xFF");     // UTF-8 bytes, but shown as Windows-1252
    ScratchDir::writeTip(4, "PERCH\xC3\x89 e PERCH\xC9");  // capitals do not fold
    ScratchDir::writeTip(5, "Perch\xC3\xA9\0 \xFF"s);      // invalid only after the NUL: UTF-8
    ScratchDir::writeTip(6, "\xE6\x97\xA5 perch\xC3\xA9"); // UTF-8 with a character Windows-1252 lacks
    // Tip 3 is left out because its last byte makes the whole tip Windows-1252, where the typed
    // letter is E9, a byte the tip does not hold.
    EXPECT_EQ(bodyMatches("perch\xC3\xA9", 6).found, (std::vector<int>{1, 2, 5, 6}));
    // The first character has no Windows-1252 form, so tips in that encoding cannot match,
    // whatever they hold.
    EXPECT_EQ(bodyMatches("\xE6\x97\xA5 PERCH", 6).found, (std::vector<int>{6}));
    // The lone C9 at the end of tip 4 is not valid UTF-8, so the tip counts as Windows-1252. The
    // typed capital then becomes C9, and it is that last word which matches, not the one spelled
    // with C3 89.
    EXPECT_EQ(bodyMatches("PERCH\xC3\x89", 6).found, (std::vector<int>{4}));
}

// The same two words stand in both tips in opposite order, so only the side of the NUL on which
// the match lies can tell them apart.
TEST_F(BodySearch, StopsMatchingAtTheFirstNul)
{
    ScratchDir::writeTip(1, "prima\0trova"s);
    ScratchDir::writeTip(2, "trova\0prima"s);
    EXPECT_EQ(bodyMatches("trova", 2).found, (std::vector<int>{2}));
}

#ifdef __linux__
// A file under /proc gives its size as 0 though reading it yields text, so a search that trusted
// the size would take the tip for an empty one.
TEST_F(BodySearch, SearchesATipThatClaimsNoSizeAsFarAsItHolds)
{
    // An assertion, because the rest proves nothing on a system that reports a real size here.
    ASSERT_EQ(std::filesystem::file_size("/proc/self/status"), 0u);
    ScratchDir::writeTip(1, "niente");
    // Comes after writing tip 1, which creates the folder that the link is put in.
    std::filesystem::create_symlink("/proc/self/status", tips::tipPath(2));
    // This name stands near the end of the listing, so reading just the first few bytes would not
    // find it.
    EXPECT_EQ(bodyMatches("voluntary_ctxt_switches", 2).found, (std::vector<int>{2}));
    EXPECT_EQ(bodyMatches("not in the status", 2).found, (std::vector<int>{}));
}
#endif

// Where names are case-sensitive, the folder and the files here differ in letter case from one
// another or from the usual path, and each tip uses a different spelling. Tip 3 does not match, so
// a wrong file taken for it would show.
TEST_F(BodySearch, FindsTipsUnderAnotherLetterCase)
{
    ScratchDir::write("dati/vnk1.vnk", "trova");
    ScratchDir::write("dati/VNK2.VNK", "trova");
    ScratchDir::write("dati/Vnk3.vnk", "altro");
    EXPECT_EQ(bodyMatches("trova", 3).found, (std::vector<int>{1, 2}));
}

// A tip larger than a piece: the search goes through it in pieces, a match across two pieces is still
// found, and the encoding decided by bytes in a later piece picks the form that counts.
struct HugeTip {
    // In the case of a UTF-8 form and then an invalid byte, C3 A8 matches as UTF-8 at the end of
    // the first piece, but the FF that follows makes the tip Windows-1252, where the letter is E8.
    // The early match has to be dropped.
    const char* tag;
    std::string typed;
    std::string head; // ends at the piece boundary
    std::string tail; // starts there
    bool found;
    friend void PrintTo(const HugeTip& c, std::ostream* os) { *os << c.tag; }
};

class HugeTips : public InScratchDir<::testing::TestWithParam<HugeTip>> {};

TEST_P(HugeTips, AreSearchedInPieces)
{
    const HugeTip& c = GetParam();
    // The padding makes the head end exactly with the first piece. For a head of five bytes, a
    // line break and "tro", there are searchPieceSize - 5 of these, and the tail's "va" starts at
    // offset searchPieceSize.
    std::string text(tips::searchPieceSize - c.head.size(), 'x');
    text += c.head;
    text += c.tail;
    // Keeps the text going past the boundary even when the tail is empty. It also breaks a
    // character left open by the tail: C3 followed by y is not valid UTF-8.
    text += std::string(1000, 'y');
    ScratchDir::writeTip(1, text);
    // An empty tip behind the huge one: the search must go on to it without failing and without
    // matching anything left over from the tip before.
    ScratchDir::writeTip(2, "");
    const BodyResult result = bodyMatches(c.typed, 2);
    EXPECT_EQ(result.failure, noFailure);
    EXPECT_EQ(result.found, c.found ? std::vector<int>{1} : std::vector<int>{});
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Pieces, HugeTips, ::testing::Values(
    HugeTip{"match_across_pieces",             "TROVA",          "\r\ntro",        "va\r\n",        true},
    HugeTip{"match_ends_at_the_boundary",      "trova",          "trova",          "",              true},
    HugeTip{"no_match_across_a_break",         "trova",          "tro\r",          "\nva",          false},
    HugeTip{"utf8_character_split",            "\xC3\xA8",       "\xC3",           "\xA8",          true},
    HugeTip{"utf8_form_then_invalid_byte",     "\xC3\xA8",       "\xC3\xA8",       "\xFF",          false},
    HugeTip{"windows1252_form_after_utf8",     "\xC3\xA8",       "\xC3\xA8",       "\xE8",          true},
    HugeTip{"windows1252_form_in_second_piece",     "\xC3\xA9",       "",               "\xE9",          true},
    HugeTip{"utf8_form_then_broken_character","\xC3\xA8",       "\xC3\xA8",       "\xC3",          false},
    HugeTip{"nul_before_the_match",            "trova",          "\0"s,            "trova",         false},
    HugeTip{"nul_after_the_match",             "trova",          "trova",          "\0"s,           true}),
    [](const auto& info) { return std::string(info.param.tag); });
// clang-format on

TEST_F(BodySearch, SparseTipOfGigabytesIsSearchedInBoundedMemory)
{
    // All zeros: the first NUL ends its text, so nothing after the first piece needs reading.
    ScratchDir::writeTip(1, "");
    // The file has to exist before it can be resized, hence the empty tip written first. The cast
    // comes before the shift because 2 << 30 does not fit a 32-bit int. The bytes added read as
    // zeros, and on a file system with sparse files they take up almost no room.
    std::filesystem::resize_file(tips::tipPath(1), std::uintmax_t(2) << 30);
    ScratchDir::writeTip(2, "trova");
    const BodyResult result = bodyMatches("trova", 2);
    EXPECT_EQ(result.failure, noFailure);
    // Tip 2 is there to show that the search carries on after the huge tip.
    EXPECT_EQ(result.found, std::vector<int>{2});
}

// --- On several threads ---

// Five hundred tips, every seventh holding the search string and every fiftieth larger than a thread's first
// buffer, some of them spoiled: on any number of threads the search reports the matches before the first
// spoiled tip, in order, and that tip's failure, as one thread does.
struct SpoiledTips {
    const char* tag;
    // In no particular order and possibly empty; the test takes the lowest itself.
    std::vector<long long> spoiled;
    bool smallLetters; // the files named as a collection copied from Windows may name them
    bool asFolders;    // a folder where the file should be, rather than nothing
    friend void PrintTo(const SpoiledTips& c, std::ostream* os) { *os << c.tag; }
};

class OnSeveralThreads : public InScratchDir<::testing::TestWithParam<SpoiledTips>> {};

constexpr long long severalTips = 500;

// Writing and spoiling both go through this path, so the file removed is the one that was written
// under that spelling.
std::string spoiledTipPath(long long n, bool smallLetters)
{
    return smallLetters ? "dati/vnk" + std::to_string(n) + ".vnk" : tips::tipPath(n);
}

TEST_P(OnSeveralThreads, ReportWhatOneThreadReports)
{
    const SpoiledTips& c = GetParam();
    for (long long n = 1; n <= severalTips; ++n) {
        // The long line comes before the one that may match. Tip 350, a multiple of both 50 and 7,
        // therefore has its match behind 100 KiB, where it is found only if the rest of the file
        // is read too.
        std::string text = n % 50 == 0 ? std::string(100 * 1024, 'x') + "\r\n" : "una riga\r\n";
        text += n % 7 == 0 ? "da TROVARE\r\n" : "altro\r\n";
        ScratchDir::write(spoiledTipPath(n, c.smallLetters), text);
    }
    for (const long long n : c.spoiled) {
        const std::string path = spoiledTipPath(n, c.smallLetters);
        // Removed in either case: a folder can't be created while a file holds the name.
        std::filesystem::remove(path);
        if (c.asFolders)
            std::filesystem::create_directory(path);
    }
    // With nothing spoiled this is one past the last tip, so the loop below runs to 497. For 480,
    // 91 and 300 it is 91, and the matches expected end at 84, since 91, though a multiple of 7,
    // can no longer be read.
    const long long firstSpoiled =
        c.spoiled.empty() ? severalTips + 1 : *std::min_element(c.spoiled.begin(), c.spoiled.end());
    std::vector<int> expected;
    for (long long n = 7; n < firstSpoiled; n += 7)
        expected.push_back(int(n));
    // The failure names the usual path of the tip, also when the files on disk are spelled in
    // small letters.
    const std::string failure =
        c.spoiled.empty() ? noFailure : "Cannot open file " + tips::tipPath(firstSpoiled);

    // The same files serve every round, as the search only reads them; what is expected does not
    // depend on the number of threads.
    for (const unsigned threads : {1u, 2u, 3u, 8u, 16u}) {
        const BodyResult result = bodyMatches("trova", std::size_t(severalTips), threads);
        EXPECT_EQ(result.found, expected) << threads << " threads";
        EXPECT_EQ(result.failure, failure) << threads << " threads";
    }
    EXPECT_EQ(bodyMatches("trova", std::size_t(severalTips)).found, expected) << "as many as it takes";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Spoiled, OnSeveralThreads, ::testing::Values(
    SpoiledTips{"none",                     {},             false, false},
    SpoiledTips{"first_tip",                {1},            false, false},
    SpoiledTips{"second_tip",               {2},            false, false},
    SpoiledTips{"in_the_middle",            {250},          false, false},
    SpoiledTips{"last_tip",                 {severalTips},  false, false},
    SpoiledTips{"first_of_several_counts",  {480, 91, 300}, false, false},
    SpoiledTips{"a_folder_in_its_place",    {140, 141},     false, true},
    SpoiledTips{"small_letters",            {},             true,  false},
    SpoiledTips{"small_letters_spoiled",    {333},          true,  false},
    SpoiledTips{"small_letters_folder",     {77},           true,  true}),
    [](const auto& info) { return std::string(info.param.tag); });
// clang-format on

// On two threads, 256 tips are handed out in blocks of 16. The first block holds 15 tips of nearly 4 MiB
// and then a missing tip; the second begins with a folder in a tip's place. Whichever thread takes the
// first block reads 60 MiB before it fails, long after the other failed at once on the later tip: the
// failure reported is still the lowest tip's, with the matches before it.
TEST_F(BodySearch, ReportsTheLowestFailureWhenALaterOneComesFirst)
{
    // The text is two bytes short of a piece: the 16 left out less the 14 of the two line breaks
    // and the words between them. The match stands at the very end, so the whole tip has to be
    // read to find it.
    const std::string large = std::string(tips::searchPieceSize - 16, 'x') + "\r\nda trovare\r\n";
    ScratchDir::writeTip(1, large);
    // Further names for the same file, so that 15 large tips cost the writing and the disk space
    // of one.
    for (long long n = 2; n <= 15; ++n)
        std::filesystem::create_hard_link(tips::tipPath(1), tips::tipPath(n));
    // Tip 16 is deliberately left without a file. This folder at 17 is the later failure, the one
    // met quickly.
    std::filesystem::create_directory(tips::tipPath(17));
    // Each of these matches, so any that were reported in spite of the earlier failure would show
    // up in the result.
    for (long long n = 18; n <= 256; ++n)
        ScratchDir::writeTip(n, "da trovare");
    std::vector<int> before;
    for (int n = 1; n <= 15; ++n)
        before.push_back(n);
    // The number of threads matters here, since the blocks that put tips 16 and 17 in different
    // hands depend on it.
    const BodyResult result = bodyMatches("trovare", 256, 2);
    EXPECT_EQ(result.failure, "Cannot open file " + tips::tipPath(16));
    EXPECT_EQ(result.found, before);
}

TEST_F(BodySearch, FailingAllocationEndsTheSearchAtItsTipOnAnyThread)
{
    // Tip 200 holds 2 MiB, between the two bounds given below, while the others are a few bytes
    // long. They are written before the failing allocations begin, as building this text needs a
    // large allocation of its own.
    for (long long n = 1; n <= 300; ++n)
        ScratchDir::writeTip(n, n == 200 ? std::string(2 << 20, 'x') : n % 7 == 0 ? "trova" : "altro");
    std::vector<int> before;
    // 200 is not a multiple of 7, so the last match before the failure is 196.
    for (int n = 7; n < 200; n += 7)
        before.push_back(n);
    for (const unsigned threads : {1u, 8u}) {
        // Lives for one round of the loop, so that each number of threads meets the failure
        // afresh.
        const FailingAllocations starved(1 << 20, 3 << 20); // the buffer for tip 200 alone
        std::vector<int> found;
        // Calls the search directly instead of through bodyMatches, because the type of the
        // exception is what counts here and not its text.
        EXPECT_THROW(tips::searchBodies(
                         tips::Needle("trova"), 300, [&](int n) { found.push_back(n); }, threads),
                     std::bad_alloc)
            << threads << " threads";
        EXPECT_EQ(found, before) << threads << " threads";
    }
}

// --- Against the rules as written ---

// The search as the rules read: split each text into lines, and look for the search string, in the
// encoding the text is shown in, in each folded line.
std::vector<int> referenceSearch(const std::vector<std::string>& texts, const std::string& typed,
                                 std::optional<tips::Encoding> commonEncoding)
{
    std::vector<int> found;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // Titles share the encoding of their catalogue, passed in by the caller; without one, each
        // text is judged by itself, as tips are.
        const tips::Encoding encoding =
            commonEncoding.value_or(tips::detectEncoding(tips::visibleText(texts[i])));
        const std::optional<std::string> needle = encoding == tips::Encoding::Utf8
                                                      ? std::optional<std::string>(typed)
                                                      : tips::utf8ToWindows1252(typed);
        // No value means that the string has a character Windows-1252 lacks. Only this text is
        // passed over, as a later one in UTF-8 may still match.
        if (!needle)
            continue;
        for (const std::string_view line : ref::lines(texts[i])) {
            if (ref::contains(line, *needle)) {
                found.push_back(int(i + 1));
                // One matching line is enough, and leaving here keeps a text from being listed
                // twice.
                break;
            }
        }
    }
    return found;
}

std::string randomText(std::mt19937& random, std::size_t maxLength, bool utf8Only)
{
    // Few distinct pieces, so that matches, breaks, NULs and both encodings all turn up often.
    static const std::vector<std::string> pieces = {"a", "b", "A", "B", "ab", "\r", "\n", "\r\n", " ",
                                                    "\xC3\xA8", "\xC3\x88", "\xE2\x82\xAC", "\xE6\x97\xA5",
                                                    // not UTF-8:
                                                    "\xE8", "\xC8", "\x80"};
    // The three pieces that are not UTF-8 have to stay last in the list, since dropping the last
    // three is how a valid text is made: 13 of the 16 remain.
    const std::size_t choices = utf8Only ? pieces.size() - 3 : pieces.size();
    std::string text;
    const std::size_t length = random() % (maxLength + 1);
    // Pieces are added whole, so no character is cut in the middle. The text may pass the chosen
    // length by up to two bytes, when a piece of three is added with one byte to go.
    while (text.size() < length) {
        const unsigned rare = random() % 100;
        // About two in a hundred pieces are a NUL and two more a lone C3, which is broken unless
        // the next piece completes it, as 80 does. For valid UTF-8 the second share goes to the
        // ordinary pieces.
        text += rare < 2 ? "\0"s : rare < 4 && !utf8Only ? "\xC3"s : pieces[random() % choices];
    }
    return text;
}

std::string randomNeedle(std::mt19937& random)
{
    static const std::vector<std::string> pieces = {
        "a", "b", "A", "B", " ", "\xC3\xA8", "\xC3\x88", "\xE2\x82\xAC", "\xE6\x97\xA5"};
    std::string needle;
    // Zero to three pieces, so the empty string turns up about one time in four.
    const std::size_t length = random() % 4;
    // A line break now and then gives a string that cannot match in any line. The last piece of
    // the list has no Windows-1252 form, which exercises the texts that are passed over.
    for (std::size_t i = 0; i < length; ++i)
        needle += random() % 30 == 0 ? "\n" : pieces[random() % pieces.size()];
    return needle;
}

class AgainstTheRules : public InScratchDir<> {};

TEST_F(AgainstTheRules, BodyAndTitleSearchFindWhatLineByLineSearchFinds)
{
    for (unsigned seed = 1; seed <= 300; ++seed) {
        // Each round depends on its seed alone, so the number printed with a failure is enough to
        // repeat that round.
        std::mt19937 random(seed);
        std::vector<std::string> texts;
        for (int n = 1; n <= 6; ++n) {
            texts.push_back(randomText(random, seed % 10 == 0 ? 4000 : 60, random() % 2 == 0));
            if (seed % 15 == 0 && n == 2) // across the boundary of the pieces a huge tip is read in
                texts.back() =
                    std::string(tips::searchPieceSize - 40, 'a') + randomText(random, 80, seed % 2 == 0);
            // Written anew in every round, which also brings back a tip removed in the round
            // before.
            ScratchDir::writeTip(n, texts.back());
        }
        const std::string typed = randomNeedle(random);
        // Has to come before a file is removed below, since it expects all six tips.
        EXPECT_EQ(bodyMatches(typed, texts.size()).found, referenceSearch(texts, typed, std::nullopt))
            << "seed " << seed;
        // On several threads, with a file missing now and then: what comes before it, and its failure.
        const std::size_t missing = seed % 3 == 0 ? seed / 3 % texts.size() + 1 : 0;
        // With seed 9, for example, the missing tip is 9 / 3 % 6 + 1 = 4: three tips are left to
        // compare and the search runs on four threads.
        if (missing != 0)
            std::filesystem::remove(tips::tipPath((long long)missing));
        const std::size_t shown = missing != 0 ? missing - 1 : texts.size();
        const BodyResult onThreads = bodyMatches(typed, texts.size(), 1 + seed % 6);
        // The reference knows nothing of missing files, so it is given only the texts before the
        // gap.
        EXPECT_EQ(onThreads.found,
                  referenceSearch(std::vector<std::string>(texts.begin(), texts.begin() + long(shown)), typed,
                                  std::nullopt))
            << "seed " << seed << ", on " << 1 + seed % 6 << " threads";
        EXPECT_EQ(onThreads.failure,
                  missing != 0 ? "Cannot open file " + tips::tipPath((long long)missing) : noFailure)
            << "seed " << seed;

        const std::string catalogueBytes = randomText(random, 300, seed % 2 == 0);
        std::vector<std::string> titles;
        // Copied into strings, because the reference takes whole texts; each title is then
        // searched as a text of its own.
        for (const std::string_view line : ref::lines(catalogueBytes))
            titles.emplace_back(line);
        // The encoding is taken from the whole catalogue, not title by title: a broken byte in one
        // title decides how the others are read as well.
        EXPECT_EQ(titleMatches(catalogueBytes, typed),
                  referenceSearch(titles, typed, tips::detectEncoding(tips::visibleText(catalogueBytes))))
            << "seed " << seed;
    }
}

} // namespace
