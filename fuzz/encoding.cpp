// SPDX-License-Identifier: MIT

// Encoding detection and decoding: UTF-8 validity (whole and in pieces), Windows-1252 to UTF-8 and back,
// against the Unicode table of well-formed sequences and the code page's own table.

#include "tips/encoding.h"

#include "check.h"
#include "tips/reference.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes = ref::bytesOf(data, size);
    const bool valid = ref::validUtf8(bytes);

    FUZZ_CHECK(tips::isValidUtf8(bytes) == valid);
    FUZZ_CHECK(tips::detectEncoding(bytes) == (valid ? tips::Encoding::Utf8 : tips::Encoding::Windows1252));
    if (bytes.size() <= 4)
        FUZZ_CHECK(tips::isUtf8Prefix(bytes) == ref::properPrefix(bytes));

    // Every byte string decodes as Windows-1252 into valid UTF-8, which encodes back to the same bytes.
    const std::string decoded = tips::windows1252ToUtf8(bytes);
    FUZZ_CHECK(decoded == ref::windows1252ToUtf8(bytes));
    FUZZ_CHECK(ref::validUtf8(decoded));
    FUZZ_CHECK(tips::utf8ToWindows1252(decoded) == std::optional<std::string>(bytes));
    FUZZ_CHECK(tips::toUtf8(bytes, tips::Encoding::Windows1252) == decoded);
    FUZZ_CHECK(tips::toUtf8(bytes, tips::Encoding::Utf8) == bytes);

    // The bytes read as UTF-8: encoded when every character has a Windows-1252 byte, and back again.
    const std::optional<std::string> encoded = tips::utf8ToWindows1252(bytes);
    FUZZ_CHECK(encoded == ref::utf8ToWindows1252(bytes));
    if (encoded)
        FUZZ_CHECK(tips::windows1252ToUtf8(*encoded) == bytes);

    // Fed in pieces cut where the input's own bytes say, the validator judges as it judges the whole,
    // and after each piece knows whether what it has seen can still be valid.
    tips::Utf8Validator validator;
    std::size_t fed = 0;
    for (std::size_t i = 0; fed < bytes.size(); ++i) {
        const std::size_t piece = std::min<std::size_t>(bytes.size() - fed, 1 + std::uint8_t(bytes[i]) % 7);
        validator.feed(bytes.substr(fed, piece));
        fed += piece;
        FUZZ_CHECK(validator.validSoFar() == ref::validSoFar(bytes.substr(0, fed)));
    }
    FUZZ_CHECK(validator.finish() == valid);
    return 0;
}
