// SPDX-License-Identifier: MIT

#include "tips/catalogue.h"
#include "tips/typeahead.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr std::size_t rows = 400000; // some 12 MB: the scan is split into pieces on several threads

/// Titles "0000001 - Tip" and on, CR LF after each, with those in \a marked starting with "x" instead.
std::string titlesMarked(const std::vector<std::size_t>& marked)
{
    std::string bytes;
    bytes.reserve(rows * 30);
    std::size_t next = 0;
    for (std::size_t row = 0; row < rows; ++row) {
        std::string number = std::to_string(row + 1);
        number.insert(0, 7 - number.size(), '0');
        const bool mark = next < marked.size() && marked[next] == row;
        next += mark;
        bytes += (mark ? "x" : "") + number + " - Tip numero " + number + "\r\n";
    }
    return bytes;
}

struct ScanCase {
    const char* name;
    std::vector<std::size_t> marked; // ascending
    std::size_t first;
    std::size_t last;
};

class TitleStartScan : public ::testing::TestWithParam<ScanCase> {};

// However the rows are cut into pieces, the first marked row of the range is the answer, and a range with
// none gives its end: the pieces before the one with the match are scanned whole, those after it stop.
TEST_P(TitleStartScan, FindsTheFirstRowOfTheRangeInEveryPiece)
{
    const ScanCase& c = GetParam();
    const tips::Catalogue catalogue = tips::Catalogue::fromBytes(titlesMarked(c.marked));
    ASSERT_EQ(catalogue.size(), rows);
    tips::TitleStart start;
    start.places = {{{U'x', U'x'}, {U'X', U'X'}}, {{U'0', U'0'}}};
    std::size_t expected = c.last;
    for (const std::size_t row : c.marked) {
        if (row >= c.first && row < c.last) {
            expected = row;
            break;
        }
    }
    EXPECT_EQ(tips::findTitleStart(catalogue, c.first, c.last, start), expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Rows, TitleStartScan, ::testing::Values(
    ScanCase{"none", {}, 0, rows},
    ScanCase{"first_row", {0}, 0, rows},
    ScanCase{"last_row", {rows - 1}, 0, rows},
    ScanCase{"last_piece_only", {rows - 3}, 0, rows},
    ScanCase{"early_and_late", {1000, rows - 3}, 0, rows},
    ScanCase{"middle_of_several", {rows / 3, rows / 2, 2 * rows / 3}, 0, rows},
    ScanCase{"before_the_range", {10, 20}, 30, rows},
    ScanCase{"at_the_range_start", {30}, 30, rows},
    ScanCase{"at_the_range_end", {rows / 2}, 0, rows / 2},
    ScanCase{"empty_range", {5}, 5, 5},
    ScanCase{"range_past_the_end", {rows - 1}, rows - 2, rows + 7}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(TitleStart, NoPlacesMeetsTheFirstRow)
{
    const tips::Catalogue catalogue = tips::Catalogue::fromBytes("uno\r\ndue\r\n");
    EXPECT_EQ(tips::findTitleStart(catalogue, 1, 2, {}), 1u);
    EXPECT_EQ(tips::findTitleStart(catalogue, 2, 2, {}), 2u);
}

} // namespace
