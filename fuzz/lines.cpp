// SPDX-License-Identifier: MIT

// Catalogue and line splitting: the line-break rule, the NUL that ends a text, and the catalogue's index
// of line starts, against the rule read a byte at a time.

#include "check.h"
#include "tips/catalogue.h"
#include "tips/files.h"
#include "tips/reference.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes = ref::bytesOf(data, size);
    const std::string_view visible = ref::visible(bytes);
    const std::vector<std::string> expected = ref::lines(bytes);

    FUZZ_CHECK(tips::visibleText(bytes) == visible);

    const tips::Catalogue catalogue = tips::Catalogue::fromBytes(std::string(bytes));
    FUZZ_CHECK(catalogue.size() == expected.size());
    FUZZ_CHECK(catalogue.empty() == expected.empty());
    FUZZ_CHECK(catalogue.encoding() ==
               (ref::validUtf8(visible) ? tips::Encoding::Utf8 : tips::Encoding::Windows1252));
    for (std::size_t row = 0; row < catalogue.size(); ++row) {
        FUZZ_CHECK(catalogue.title(row) == expected[row]);
        // A row's span is its title and the break after it; every byte of it belongs to the row.
        const std::string_view span = catalogue.span(row, row + 1);
        FUZZ_CHECK(span.substr(0, expected[row].size()) == expected[row]);
        FUZZ_CHECK(span.size() - expected[row].size() <= 2);
        for (std::uint64_t at = catalogue.offset(row); at < catalogue.offset(row + 1); ++at)
            FUZZ_CHECK(catalogue.rowAt(at) == row);
    }
    FUZZ_CHECK(catalogue.span(0, catalogue.size()) == visible);
    return 0;
}
