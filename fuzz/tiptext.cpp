// SPDX-License-Identifier: MIT

// Tip text normalisation: a tip file read from disk and turned into the text the view shows, each break
// one line break, decoded as its bytes say, step by step and in the view's one pass; the shown text is
// valid UTF-8 and gives the bytes back.

#include "reference.h"
#include "tips/encoding.h"
#include "tips/files.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

std::filesystem::path scratch;

void writeTip(std::string_view bytes)
{
    std::ofstream out(tips::tipPath(1), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    FUZZ_CHECK(out.good());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The program reads relative paths: each run works in a folder of its own.
    scratch = std::filesystem::temp_directory_path() / ("varnok-fuzz-tiptext-" + std::to_string(::getpid()));
    std::filesystem::create_directories(scratch / tips::tipFolderName);
    std::filesystem::current_path(scratch);
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
        std::filesystem::remove_all(scratch, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes = ref::bytesOf(data, size);
    writeTip(bytes);

    // Read byte for byte, and split as the rule says.
    const std::string text = tips::loadTipText(1);
    FUZZ_CHECK(text == bytes);
    const std::vector<std::string> lines = tips::loadTipLines(1);
    FUZZ_CHECK(lines == ref::lines(bytes));

    // Shown: the visible text, each break as CR LF, decoded as the whole visible text's encoding.
    const std::string_view visible = tips::visibleText(text);
    const std::string normalized = tips::normalizeLineBreaks(text);
    FUZZ_CHECK(normalized == ref::normalized(bytes, "\r\n"));
    const tips::Encoding encoding = tips::detectEncoding(visible);
    const std::string shown = tips::toUtf8(normalized, encoding);
    FUZZ_CHECK(shown == ref::shown(ref::normalized(bytes, "\r\n")));
    FUZZ_CHECK(ref::validUtf8(shown));
    // Breaks written as CR LF keep the encoding's verdict: they are ASCII and complete no character.
    FUZZ_CHECK(tips::detectEncoding(normalized) == encoding);
    if (encoding == tips::Encoding::Windows1252)
        FUZZ_CHECK(tips::utf8ToWindows1252(shown) == normalized);

    // Decoded for display in one pass, each break one "\n", into a buffer of exactly one unit per visible
    // byte (AddressSanitizer stops a write past it): the same text as the steps above give in turn.
    const std::u16string expected = ref::utf16Of(ref::shown(ref::normalized(bytes, "\n")));
    FUZZ_CHECK(tips::decodeForDisplay(bytes) == expected);
    const std::unique_ptr<char16_t[]> exact(new char16_t[visible.size()]);
    const std::size_t units = tips::decodeForDisplay(bytes, exact.get());
    FUZZ_CHECK(std::u16string_view(exact.get(), units) == expected);
    return 0;
}
