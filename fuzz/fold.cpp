// SPDX-License-Identifier: MIT

// Folding and searching: case folding of A to Z only, the search's finder, and the two folded forms of a
// search string, against the rule read a byte at a time. The input is a search string and a text, split at
// the first byte 0xFF (a byte no UTF-8 holds; the string is the whole input when there is none).

#include "check.h"
#include "finder.h"
#include "tips/encoding.h"
#include "tips/reference.h"
#include "tips/search.h"

#include <cstdint>
#include <string>
#include <utility>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input = ref::bytesOf(data, size);
    const std::size_t cut = input.find('\xFF');
    const std::string_view needle = input.substr(0, cut);
    const std::string_view text = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);

    // At every alignment, as the folding goes a word at a time.
    for (std::size_t skip = 0; skip < 8 && skip <= input.size(); ++skip)
        FUZZ_CHECK(tips::foldCase(input.substr(skip)) == ref::fold(input.substr(skip)));

    // The search's finder, both ways round: where it finds the folded string, and whether it does.
    for (const auto& [in, what] : {std::pair(text, needle), std::pair(needle, text)}) {
        if (what.empty())
            continue;
        const tips::FoldedFinder finder(ref::fold(what));
        const char* at = finder.find(in);
        FUZZ_CHECK((at != nullptr) == ref::contains(in, what));
        FUZZ_CHECK(finder.findPortable(in) == at);
        if (at)
            FUZZ_CHECK(ref::fold(in).find(ref::fold(what)) == std::size_t(at - in.data()));
    }

    // The search string as typed: folded as UTF-8 when it is UTF-8, and in Windows-1252 when it can be
    // written there; a string that can occur in no line (empty, or holding a break) has no form at all.
    const tips::Needle typed(needle);
    FUZZ_CHECK(typed.empty() == needle.empty());
    const bool inALine = !needle.empty() && needle.find_first_of("\r\n") == std::string_view::npos;
    std::optional<std::string> utf8, windows1252;
    if (inALine && ref::validUtf8(needle))
        utf8 = ref::fold(needle);
    if (const std::optional<std::string> bytes = ref::utf8ToWindows1252(needle); inALine && bytes)
        windows1252 = ref::fold(*bytes);
    FUZZ_CHECK(typed.form(tips::Encoding::Utf8) == utf8);
    FUZZ_CHECK(typed.form(tips::Encoding::Windows1252) == windows1252);
    return 0;
}
