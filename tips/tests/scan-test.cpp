// SPDX-License-Identifier: MIT

#include "bytes.h"
#include "finder.h"
#include "simd.h"
#include "tips/search.h"

#include <gtest/gtest.h>
#include <random>
#include <string>

using namespace std::string_literals;

// The scanning loops have a fast form and a portable one; both must say what a byte-by-byte look says.

namespace {

// Both forms are held against masks built bit by bit, where bit i stands for block[i].
TEST(BreakMasks, MarkEveryCrLfAndNul)
{
    std::mt19937 random(11);
    // The three looked for, and bytes one bit away from them.
    const std::string bytes = "\r\n\0a\x8D\x8A\x80\x0C\x0E\x0B\x09\x7F\xFF"s;
    for (int round = 0; round < 2000; ++round) {
        char block[64];
        for (char& b : block)
            b = bytes[random() % bytes.size()];
        // The loop only sets bits with |=, so it counts on the three masks starting at zero.
        tips::BreakMasks expected;
        for (int i = 0; i < 64; ++i) {
            // Widened to 64 bits before the shift: a bool would become an int, too narrow for the
            // shifts of later bytes.
            expected.cr |= std::uint64_t(block[i] == '\r') << i;
            expected.lf |= std::uint64_t(block[i] == '\n') << i;
            expected.nul |= std::uint64_t(block[i] == '\0') << i;
        }
        for (const tips::BreakMasks got : {tips::breakMasks(block), tips::breakMasksPortable(block)}) {
            ASSERT_EQ(got.cr, expected.cr);
            ASSERT_EQ(got.lf, expected.lf);
            ASSERT_EQ(got.nul, expected.nul);
        }
    }
}

TEST(FoldedFinder, FindsTheFirstFoldedOccurrence)
{
    std::mt19937 random(12);
    // Holds the bytes just outside the letters: @ and ` are 32 apart, as are [ and {, so folding
    // one byte too many would make them equal.
    const std::string letters = "aAbB[{`@\xC3\xA8\x80 ";
    for (int round = 0; round < 3000; ++round) {
        std::string text, needle;
        const std::size_t textLength = random() % 80;
        // At least one byte, since the finder takes no empty string; every third round allows up
        // to 20.
        const std::size_t needleLength = 1 + random() % (round % 3 == 0 ? 20 : 4);
        while (text.size() < textLength)
            text += letters[random() % letters.size()];
        while (needle.size() < needleLength)
            needle += letters[random() % letters.size()];
        const std::string folded = tips::foldCase(needle);
        const std::size_t at = tips::foldCase(text).find(folded);
        // Folding keeps the length, so a position in the folded text is also one in the text
        // itself.
        const char* expected = at == std::string::npos ? nullptr : text.data() + at;
        const tips::FoldedFinder finder(folded);
        ASSERT_EQ(finder.find(text), expected) << "round " << round;
        ASSERT_EQ(finder.findPortable(text), expected) << "round " << round;
    }
}

} // namespace
