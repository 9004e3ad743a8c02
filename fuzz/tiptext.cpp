// SPDX-License-Identifier: MIT

// Tip text normalisation: a tip file read from disk and turned into the text the view shows, each break
// one line break, decoded as its bytes say, step by step and in the view's one pass; the shown text is
// valid UTF-8 and gives the bytes back. And reading itself: the catalogue and a tip are read up to their
// first NUL whatever size the file claims (a hole after the bytes, a file that grows once open), and the
// text view's capacity counts that text only.

#include "check.h"
#include "scratchfolder.h"
#include "tips/catalogue.h"
#include "tips/encoding.h"
#include "tips/failure.h"
#include "tips/files.h"
#include "tips/reference.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace {

/// The text view's capacity, as the program reads a tip with it.
constexpr std::size_t viewCapacity = 8 * 1024 * 1024;

std::optional<testsupport::ScratchFolder> scratch; // made once, removed as the process ends

void write(const std::string& path, std::string_view bytes, std::ios::openmode mode = std::ios::trunc)
{
    std::ofstream out(path, std::ios::binary | mode);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    FUZZ_CHECK(out.good());
}

void writeTip(std::string_view bytes)
{
    write(tips::tipPath(1), bytes);
}

/// What the library makes of the file at \a path: the text up to its first NUL, or the failure.
std::string visibleOrFailure(const std::string& path, std::size_t limit)
{
    try {
        return std::string(tips::visibleText(tips::readFile(path, limit)));
    } catch (const tips::Failure& failure) {
        return std::string("failure: ") + failure.what();
    }
}

/// The input's first byte tells how the file is read: the limit, the hole after it, how it grows.
struct Shape {
    std::size_t limit;   // of the text, below the whole input's length or without one
    std::size_t hole;    // bytes of NULs that follow the file's bytes
    std::size_t repeats; // pieces of 4 KiB of the bytes appended once the file is open
};

Shape shapeOf(std::uint8_t first, std::size_t size)
{
    return {first & 1 ? std::size_t(first >> 1) % (size + 1) : std::size_t(-1),
            first & 2 ? (std::size_t(1) << (first >> 4)) * 4096 : 0, std::size_t(first >> 2) % 8 + 1};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The program reads relative paths: each run works in a folder of its own.
    scratch.emplace("varnok-fuzz-tiptext");
    std::filesystem::create_directory(tips::tipFolderName);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes = ref::bytesOf(data, size);
    writeTip(bytes);

    // Read byte for byte, and split as the rule says.
    const std::string text = tips::loadTipText(1, viewCapacity);
    FUZZ_CHECK(text == bytes);
    const std::vector<std::string> lines = ref::loadTipLines(1);
    FUZZ_CHECK(lines == ref::lines(bytes));

    // Shown: the visible text, each break as CR LF, decoded as the whole visible text's encoding.
    const std::string_view visible = tips::visibleText(text);
    const std::string normalized = ref::normalized(text);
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

    if (size == 0)
        return 0;
    const Shape shape = shapeOf(data[0], size);
    const std::string_view body = bytes.substr(1);
    const std::string path = tips::tipPath(1);
    const auto expectRead = [&](std::string_view content) {
        const std::string_view text = ref::visible(content);
        const std::string got = visibleOrFailure(path, shape.limit);
        FUZZ_CHECK(got ==
                   (text.size() > shape.limit ? "failure: Text exceeds memo capacity" : std::string(text)));
    };

    // A hole of NULs after the bytes: a sparse file, read as far as its text goes.
    writeTip(body);
    std::filesystem::resize_file(path, body.size() + shape.hole);
    expectRead(body);
    write("Lista.txt", body);
    std::filesystem::resize_file("Lista.txt", body.size() + shape.hole);
    const std::vector<std::string> titles = ref::lines(body);
    for (const bool twice : {false, true}) {
        tips::Catalogue catalogue = tips::Catalogue::fromBytes("old\r\n");
        int letGo = 0;
        tips::Catalogue::load(catalogue, twice ? std::function<void()>([&] { ++letGo; }) : nullptr);
        FUZZ_CHECK(letGo == (twice ? 1 : 0));
        FUZZ_CHECK(catalogue.size() == titles.size());
        for (std::size_t row = 0; row < titles.size(); ++row)
            FUZZ_CHECK(catalogue.title(row) == titles[row]);
    }

    // A file that grows once open is read as far as it goes then, beyond the size it had.
    writeTip(body.substr(0, body.size() / 2));
    std::string whole(body.substr(0, body.size() / 2));
    {
        tips::FileOpener opener;
        tips::OpenFile file = opener.open(path);
        // Beyond the first piece read, so that the buffer grows past the size claimed.
        const std::string_view second = body.substr(body.size() / 2);
        std::string more;
        while (!second.empty() && more.size() < shape.repeats * 4096)
            more += second;
        write(path, more, std::ios::app);
        whole += more;
        std::string read;
        const std::size_t got = file.readVisible(
            [&](std::size_t capacity, std::size_t kept) {
                FUZZ_CHECK(kept <= read.size() && kept <= capacity);
                read.resize(capacity);
                return read.data();
            },
            shape.limit);
        FUZZ_CHECK(got <= read.size() && got <= whole.size());
        read.resize(got);
        FUZZ_CHECK(std::string_view(whole).substr(0, got) == read);
        const std::string_view text = ref::visible(whole);
        if (text.size() > shape.limit)
            FUZZ_CHECK(got == shape.limit + 1);
        else
            FUZZ_CHECK(ref::visible(read) == text && (got == whole.size() || got > text.size()));
    }
    return 0;
}
