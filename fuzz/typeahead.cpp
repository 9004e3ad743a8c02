// SPDX-License-Identifier: MIT

// Type-ahead over the catalogue's bytes: the first row of a range whose title starts with a character of
// each place in turn, against every title decoded whole and compared a character at a time.
//
// Input: one byte for the number of places (0 to 3), two for the range of rows, one per place choosing its
// characters from a small set of letters that fold alike, breaks and characters beyond 16 bits; the rest is
// the catalogue.

#include "tips/typeahead.h"

#include "check.h"
#include "tips/catalogue.h"
#include "tips/reference.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace {

// clang-format off
constexpr char32_t pool[] = {
    U'a', U'A', U'0', U' ', U'é', U'É', U'è', U'È', U'€', U'Ÿ', U'ÿ', 0x212A /* Kelvin */, U'k',
    0xFEFF /* byte-order mark */, U'\r', U'\n', 0x1F600, 0x10400,
};
// clang-format on

bool meets(const std::vector<char32_t>& title, std::size_t from, const tips::TitleStart& start)
{
    if (title.size() - from < start.places.size())
        return false;
    for (std::size_t i = 0; i < start.places.size(); ++i) {
        bool in = false;
        for (const auto& [low, high] : start.places[i])
            in = in || (title[from + i] >= low && title[from + i] <= high);
        if (!in)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    const std::size_t placeCount = data[0] % 4;
    if (size < 3 + placeCount)
        return 0;
    tips::TitleStart start;
    for (std::size_t i = 0; i < placeCount; ++i) {
        const std::uint8_t choice = data[3 + i];
        tips::CharacterSet set;
        set.emplace_back(pool[choice % std::size(pool)], pool[choice % std::size(pool)]);
        if (choice & 0x80) // a second character, or a range up from the first
            set.emplace_back(pool[(choice >> 3) % std::size(pool)],
                             pool[(choice >> 3) % std::size(pool)] + (choice & 0x40 ? 0x3FF : 0));
        start.places.push_back(set);
    }
    const std::string_view bytes = ref::bytesOf(data + 3 + placeCount, size - 3 - placeCount);
    const tips::Catalogue catalogue = tips::Catalogue::fromBytes(std::string(bytes));
    const std::vector<std::string> titles = ref::lines(bytes);
    const std::size_t first = titles.empty() ? 0 : data[1] % (titles.size() + 1);
    const std::size_t last = titles.empty() ? 0 : data[2] % (titles.size() + 1);

    std::size_t expected = last; // what an empty range or one without a match gives
    for (std::size_t row = first; row < last; ++row) {
        std::vector<char32_t> title;
        if (catalogue.encoding() == tips::Encoding::Utf8)
            title = ref::codePoints(titles[row]);
        else
            for (const char b : titles[row])
                title.push_back(ref::windows1252(static_cast<unsigned char>(b)));
        const bool markFirst =
            catalogue.encoding() == tips::Encoding::Utf8 && !title.empty() && title[0] == 0xFEFF;
        if (meets(title, 0, start) || (markFirst && meets(title, 1, start))) {
            expected = row;
            break;
        }
    }
    const std::size_t found = tips::findTitleStart(catalogue, first, last, start);
    FUZZ_CHECK(found == expected);
    return 0;
}
