// SPDX-License-Identifier: MIT

// Result entry to tip number: the decimal integer after the first five characters, or the failure that
// names the text that is not one; and every entry the search dialog lists gives its number back.

#include "check.h"
#include "tips/failure.h"
#include "tips/reference.h"
#include "tips/search.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

/// The number of a decimal integer written as an optional sign and one or more digits, in int's range.
std::optional<int> decimal(std::string_view s)
{
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    if (s.empty())
        return std::nullopt;
    long long value = 0;
    for (const char c : s) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > 1ll + INT_MAX)
            return std::nullopt;
    }
    value = negative ? -value : value;
    if (value < INT_MIN || value > INT_MAX)
        return std::nullopt;
    return int(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view entry = ref::bytesOf(data, size);

    std::optional<int> number;
    std::string failure;
    try {
        number = tips::tipNumberOfEntry(entry);
    } catch (const tips::Failure& f) {
        failure = f.what();
    }
    FUZZ_CHECK(number.has_value() == failure.empty());

    // Entries come from the result list as UTF-8: for those, the characters are the code points.
    if (ref::validUtf8(entry)) {
        const std::vector<char32_t> characters = ref::codePoints(entry);
        std::string after;
        for (std::size_t i = 5; i < characters.size(); ++i)
            after += ref::utf8Of(characters[i]);
        FUZZ_CHECK(number == decimal(after));
        // The message is read through what(), so a NUL in the text ends it there.
        const std::string message = "'" + after + "' is not a valid integer value";
        if (!number)
            FUZZ_CHECK(failure == message.c_str());
    }

    // Whatever number the input spells, its entry converts back to it.
    if (size >= sizeof(int)) {
        int n = 0;
        std::memcpy(&n, data, sizeof n);
        FUZZ_CHECK(tips::tipNumberOfEntry("Tip #" + std::to_string(n)) == n);
    }
    return 0;
}
