// SPDX-License-Identifier: MIT

#include "allocation.h"
#include "scratchdir.h"
#include "tips/catalogue.h"
#include "tips/readahead.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// Tests how tips::Catalogue splits text into titles and maps byte offsets back to rows. The tests
// based on this fixture write Lista.txt first, then load it directly or through
// CatalogueReadAhead, and check the size, the titles and the message from failureOf. The later
// tests work from bytes in memory and build the text and the expected titles side by side in one
// loop, so what is expected never comes from the catalogue itself.
class CatalogueFile : public InScratchDir<> {};

// Pads the number to six digits: row 0 gives "000001 - Tip", twelve characters. The row must stay
// below 999,999, since a seventh digit would make the unsigned 6 - number.size() wrap.
std::string numberedTitle(std::size_t row)
{
    std::string number = std::to_string(row + 1);
    return std::string(6 - number.size(), '0') + number + " - Tip";
}

TEST_F(CatalogueFile, IndexRunningOutOfMemoryKeepsTheTitlesSoFar)
{
    // 100,000 lines of 14 bytes make 1,400,000 bytes, above the 1 MiB limit set below, so a buffer
    // for the whole text is not refused.
    constexpr std::size_t count = 100000;
    std::string bytes;
    for (std::size_t row = 0; row < count; ++row)
        bytes += numberedTitle(row) + "\r\n";
    ScratchDir::write("Lista.txt", bytes);

    // The title "old" must be gone afterwards: title(0) below shows that even a load cut short
    // replaces the former contents.
    tips::Catalogue catalogue = tips::Catalogue::fromBytes("old\r\n");
    const std::string failure = failureOf([&] {
        // The index grows through this range of sizes; the buffer of the file's bytes is larger.
        const FailingAllocations starved(64 * 1024, 1024 * 1024);
        tips::Catalogue::load(catalogue);
    });

    EXPECT_EQ(failure, "Unable to insert a line");
    // These two stop the test on failure, because size() - 1 below would wrap for an empty
    // catalogue. A size equal to count would mean that no allocation of the index was refused.
    ASSERT_GT(catalogue.size(), 0u);
    ASSERT_LT(catalogue.size(), count);
    EXPECT_EQ(catalogue.title(0), numberedTitle(0));
    EXPECT_EQ(catalogue.title(catalogue.size() - 1), numberedTitle(catalogue.size() - 1));
}

TEST_F(CatalogueFile, EachLoadReadsTheFileAfresh)
{
    ScratchDir::write("Lista.txt", "01 - Uno\r\n02 - Due\r\n");
    tips::Catalogue catalogue;
    tips::Catalogue::load(catalogue);
    EXPECT_EQ(catalogue.size(), 2u);

    // Without this removal both spellings would exist where names are case-sensitive, and the
    // exact one would be read again.
    std::filesystem::remove("Lista.txt");
    ScratchDir::write("LISTA.TXT", "01 - Uno\r\n02 - Due\r\n03 - Tre\r\n");
    // Loading into the same object gives 3 titles, not 5: nothing is added to the former ones.
    tips::Catalogue::load(catalogue);
    ASSERT_EQ(catalogue.size(), 3u);
    EXPECT_EQ(catalogue.title(2), "03 - Tre");
}

struct ReadAheadCase {
    const char* name;
    const char* file; // nullptr: no Lista.txt
    std::vector<std::string> titles;
    const char* failure;
};

class CatalogueReadAhead : public InScratchDir<::testing::TestWithParam<ReadAheadCase>> {};

// Read on a thread of its own, the catalogue ends up as a load into an empty one gives it, failures and all.
TEST_P(CatalogueReadAhead, GivesWhatALoadGives)
{
    const ReadAheadCase& c = GetParam();
    if (c.file)
        ScratchDir::write("Lista.txt", c.file);
    tips::Catalogue catalogue;
    std::string failure;
    {
        // Made only once the file is in place, and gone at the end of this block, so the checks
        // below read titles that must outlive it.
        tips::CatalogueReadAhead readAhead;
        failure = failureOf([&] { readAhead.take(catalogue); });
    }
    EXPECT_EQ(failure, c.failure);
    ASSERT_EQ(catalogue.size(), c.titles.size());
    for (std::size_t row = 0; row < c.titles.size(); ++row)
        EXPECT_EQ(catalogue.title(row), c.titles[row]);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Files, CatalogueReadAhead, ::testing::Values(
    ReadAheadCase{"titles", "01 - Uno\r\n02 - Due\r\n", {"01 - Uno", "02 - Due"}, "(no failure)"},
    ReadAheadCase{"empty", "", {}, "(no failure)"},
    ReadAheadCase{"missing", nullptr, {}, "Cannot open file Lista.txt"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(CatalogueFile, ReadAheadRunningOutOfMemoryKeepsTheTitlesSoFar)
{
    constexpr std::size_t count = 100000;
    std::string bytes;
    for (std::size_t row = 0; row < count; ++row)
        bytes += numberedTitle(row) + "\r\n";
    ScratchDir::write("Lista.txt", bytes);

    tips::Catalogue catalogue;
    const std::string failure = failureOf([&] {
        // Declared before the reader, so the limit already holds when the reading starts and is
        // lifted only after the reader is destroyed.
        const FailingAllocations starved(64 * 1024, 1024 * 1024);
        tips::CatalogueReadAhead readAhead;
        readAhead.take(catalogue);
    });

    EXPECT_EQ(failure, "Unable to insert a line");
    ASSERT_GT(catalogue.size(), 0u);
    ASSERT_LT(catalogue.size(), count);
    EXPECT_EQ(catalogue.title(catalogue.size() - 1), numberedTitle(catalogue.size() - 1));
}

TEST_F(CatalogueFile, ReadAheadLeftUntakenEndsQuietly)
{
    ScratchDir::write("Lista.txt", "01 - Uno\r\n");
    // With no call to take, the destructor alone has to end the reading.
    const tips::CatalogueReadAhead readAhead;
}

TEST(Catalogue, ManyTitlesKeepTheirBytesAndOrder)
{
    // Titles of many lengths, ending in every kind of break, read back from the index.
    std::string bytes;
    std::vector<std::string> titles;
    const char* breaks[] = {"\r\n", "\n", "\r", "\n\r"};
    for (std::size_t row = 0; row < 20000; ++row) {
        titles.push_back(numberedTitle(row) + std::string(row % 23, char('a' + row % 26)));
        bytes += titles.back() + breaks[row % 4];
        // The CR after the LF is a second break, so 20,000 rows give 25,000 titles.
        if (row % 4 == 3)
            titles.emplace_back(); // LF CR: an empty title after it
    }
    const tips::Catalogue catalogue = tips::Catalogue::fromBytes(bytes);
    ASSERT_EQ(catalogue.size(), titles.size());
    for (std::size_t row = 0; row < titles.size(); ++row)
        ASSERT_EQ(catalogue.title(row), titles[row]) << "row " << row;
    EXPECT_EQ(catalogue.span(0, catalogue.size()), bytes);
}

// A catalogue over 4 GiB keeps 32 bits of each offset and notes where the high bits grow; narrower widths
// take small catalogues down that path, with wraps inside titles, at their starts and inside CR LF.
class CatalogueOffsets : public ::testing::TestWithParam<unsigned> {};

// The parameter is the number of offset bits kept. The second copy of the text after the NUL must
// add no titles and leave the end offset alone.
TEST_P(CatalogueOffsets, KeepTheirHighBitsPastEveryWrap)
{
    std::string bytes;
    std::vector<std::string> titles;
    std::vector<std::uint64_t> starts;
    const char* breaks[] = {"\r\n", "\n", "\r", "\n\r"};
    for (std::size_t row = 0; row < 3000; ++row) {
        starts.push_back(bytes.size());
        titles.push_back(numberedTitle(row) + std::string(row % 37, char('a' + row % 26)));
        bytes += titles.back() + breaks[row % 4];
        if (row % 4 == 3) {
            // The empty title starts at the CR, the last byte written so far.
            starts.push_back(bytes.size() - 1);
            titles.emplace_back(); // LF CR: an empty title after it
        }
    }
    // The end of the text closes the list, so starts[row + 1] exists for the last row too.
    starts.push_back(bytes.size());
    const tips::Catalogue catalogue = tips::Catalogue::fromBytes(bytes + "\0"s + bytes, GetParam());
    ASSERT_EQ(catalogue.size(), titles.size());
    for (std::size_t row = 0; row < titles.size(); ++row) {
        ASSERT_EQ(catalogue.title(row), titles[row]) << "row " << row;
        ASSERT_EQ(catalogue.offset(row), starts[row]) << "row " << row;
        ASSERT_EQ(catalogue.rowAt(starts[row]), row);
        // The last byte of a title's break still belongs to its row. For an empty title this is
        // the same byte as its start.
        ASSERT_EQ(catalogue.rowAt(starts[row + 1] - 1), row);
    }
    EXPECT_EQ(catalogue.offset(catalogue.size()), bytes.size());
    EXPECT_EQ(catalogue.span(1, catalogue.size()), std::string_view(bytes).substr(starts[1]));
}

// The indexed text has 94,449 bytes: 32 bits never wrap, 16 bits wrap once at 65,536, and 1 bit
// wraps every 2 bytes.
INSTANTIATE_TEST_SUITE_P(Widths, CatalogueOffsets, ::testing::Values(32u, 16u, 9u, 5u, 1u));

TEST(Catalogue, IsShownInTheEncodingOfItsVisibleBytes)
{
    EXPECT_EQ(tips::Catalogue::fromBytes("Perch\xC3\xA9\r\n").encoding(), tips::Encoding::Utf8);
    EXPECT_EQ(tips::Catalogue::fromBytes("Perch\xE9\r\n").encoding(), tips::Encoding::Windows1252);
    EXPECT_EQ(tips::Catalogue::fromBytes("Perch\xC3\xA9\r\n\0\xFF"s).encoding(), tips::Encoding::Utf8)
        << "bytes after the NUL are not shown";
    EXPECT_TRUE(tips::Catalogue().empty());
    EXPECT_TRUE(tips::Catalogue::fromBytes("\0title"s).empty());
}

} // namespace
