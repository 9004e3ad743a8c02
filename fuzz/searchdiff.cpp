// SPDX-License-Identifier: MIT

// The fast title and body search against a plain reference written as the rules read: split the text
// into lines, show each line as its file's encoding says, fold it, and look for the folded search string
// in it. Any difference is a bug.
//
// Input: a flags byte, a second flags byte, then the search string, then up to three tips, each as a
// length byte and that many bytes; what is left is the catalogue.
//   flags bits 0-1   number of tips searched (0 to 3)
//   flags bit 2      with flags2 bit 0: the first tip's file is missing rather than the last's, so the tips
//                    after it are there to be read but must not be reported
//   flags bits 3-7   in the build for huge tips (VARNOK_FUZZ_HUGE_TIP): how many of tip 1's bytes come
//                    before the boundary between the pieces a huge tip is read in, its file starting with
//                    megabytes of filler. That build is a target of its own, as it runs a hundred times
//                    slower.
//   flags2 bit 0     the last tip's file is missing: the search must fail there, keeping what it found
//   flags2 bit 1     the tips' files are named in small letters, as a collection copied from Windows may be
//   flags2 bits 2-7  in the build for huge tips: where the boundary between runs of the title search falls
// A search string that is not UTF-8 is taken as Latin-1, since the search field always gives UTF-8.
// The body search runs on one thread and on as many as there are tips, each checked against the reference.

#include "check.h"
#include "scratchfolder.h"
#include "tips/catalogue.h"
#include "tips/failure.h"
#include "tips/files.h"
#include "tips/reference.h"
#include "tips/search.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

std::optional<testsupport::ScratchFolder> scratch; // made once, removed as the process ends
std::string fillerFile; // the tip file that holds the filler an earlier input wrote, if one does

/// Reads the fields of the input in order; a field cut short by the input's end is what there is.
class Fields {
public:
    explicit Fields(std::string_view input)
        : m_rest(input)
    {
    }
    std::uint8_t byte()
    {
        if (m_rest.empty())
            return 0;
        const auto b = std::uint8_t(m_rest[0]);
        m_rest.remove_prefix(1);
        return b;
    }
    std::string_view field()
    {
        const std::size_t n = std::min<std::size_t>(byte(), m_rest.size());
        const std::string_view f = m_rest.substr(0, n);
        m_rest.remove_prefix(n);
        return f;
    }
    std::string_view rest() const { return m_rest; }

private:
    std::string_view m_rest;
};

/// The search string as the search field would give it: UTF-8.
std::string typedFrom(std::string_view bytes)
{
    if (ref::validUtf8(bytes))
        return std::string(bytes);
    std::string latin1;
    for (const char b : bytes)
        latin1 += ref::utf8Of(static_cast<unsigned char>(b));
    return latin1;
}

#ifdef VARNOK_FUZZ_HUGE_TIP
constexpr bool hugeBuild = true;
#else
constexpr bool hugeBuild = false;
#endif

constexpr char filler = '-';

/// True when \a line, after a run of \a run filler bytes, contains \a typed. A match lies in the run
/// alone, or ends after it and so starts in its last bytes: megabytes of filler need not be searched.
bool containsAfterFiller(std::string_view line, std::size_t run, const std::string& typed)
{
    const std::string folded = ref::fold(typed);
    if (folded.empty())
        return false;
    if (folded.size() <= run && folded.find_first_not_of(filler) == std::string::npos)
        return true;
    return ref::contains(std::string(std::min(run, folded.size() - 1), filler) + std::string(line), typed);
}

/// True when a line of \a text, after \a run filler bytes and shown as its visible bytes' encoding says,
/// contains \a typed.
bool referenceFinds(std::string_view text, std::size_t run, const std::string& typed)
{
    const bool utf8 = ref::validUtf8(ref::visible(text)); // the filler is ASCII: it changes nothing
    std::vector<std::string> lines = ref::lines(text);
    if (run > 0 && lines.empty())
        lines.emplace_back(); // the filler alone is a line
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string shown = utf8 ? lines[i] : ref::windows1252ToUtf8(lines[i]);
        if (i == 0 ? containsAfterFiller(shown, run, typed) : ref::contains(shown, typed))
            return true;
    }
    return false;
}

void write(const std::string& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    FUZZ_CHECK(out.good());
}

/// Writes \a run filler bytes and then \a text to \a path. The filler of an earlier input is left where it
/// is, as far as it goes, so that a huge tip costs a short write.
void writeAfterFiller(const std::string& path, std::size_t run, std::string_view text)
{
    constexpr std::size_t keptFiller = tips::searchPieceSize - 32;
    if (fillerFile != path) {
        write(path, std::string(keptFiller, filler));
        fillerFile = path;
    }
    std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(std::streamoff(keptFiller));
    const std::string tail = std::string(run - keptFiller, filler) + std::string(text);
    out.write(tail.data(), std::streamsize(tail.size()));
    out.close();
    FUZZ_CHECK(!out.fail());
    std::filesystem::resize_file(path, run + text.size());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    scratch.emplace("varnok-fuzz-search");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fields input(ref::bytesOf(data, size));
    const std::uint8_t flags = input.byte();
    const std::uint8_t flags2 = input.byte();
    const std::string typed = typedFrom(input.field());
    const std::size_t count = flags & 3;
    std::vector<std::string> texts;
    for (std::size_t n = 1; n <= count; ++n)
        texts.emplace_back(input.field());
    // The filler is written before tip 1 in its file only; the reference is told how long it is.
    const bool huge = hugeBuild && count > 0;
    const std::size_t run =
        huge ? tips::searchPieceSize - std::min<std::size_t>(flags >> 3, texts[0].size()) : 0;
    const std::size_t missing = flags2 & 1 && count > 0 ? (flags & 4 ? 1 : count) : 0;
    const bool smallLetters = flags2 & 2;

    // Title search over the catalogue, which is shown in one encoding as a whole. In the build for huge
    // tips the catalogue starts with rows of filler, so that its own rows straddle the boundary between the
    // runs of 256 KiB that the title search folds at a time.
    const std::string_view catalogueBytes = input.rest();
    const std::size_t fillerRows = hugeBuild ? (256 * 1024 - std::size_t(flags2 >> 2) * 7) / 3 : 0;
    std::string catalogue;
    for (std::size_t row = 0; row < fillerRows; ++row)
        catalogue += std::string(1, filler) + "\r\n";
    catalogue += catalogueBytes;
    const bool catalogueUtf8 = ref::validUtf8(ref::visible(catalogueBytes)); // the filler is ASCII
    std::vector<int> expected;
    if (ref::contains(std::string(1, filler), typed))
        for (std::size_t row = 0; row < fillerRows; ++row)
            expected.push_back(int(row + 1));
    const std::vector<std::string> titles = ref::lines(catalogueBytes);
    for (std::size_t row = 0; row < titles.size(); ++row)
        if (ref::contains(catalogueUtf8 ? titles[row] : ref::windows1252ToUtf8(titles[row]), typed))
            expected.push_back(int(fillerRows + row + 1));
    std::vector<int> found;
    tips::searchTitles(tips::Catalogue::fromBytes(std::move(catalogue)), tips::Needle(typed),
                       [&](int n) { found.push_back(n); });
    FUZZ_CHECK(found == expected);

    // Body search over the tips, each shown in the encoding of its own bytes. Nothing of the previous
    // input's files may stay, under either spelling, but for megabytes of filler that this one can reuse.
    const std::string folder = smallLetters ? "dati" : std::string(tips::tipFolderName);
    const auto pathOf = [&](std::size_t n) {
        const std::string path = tips::tipPath((long long)n);
        return smallLetters ? ref::fold(path) : path;
    };
    const std::string firstTip = pathOf(1);
    const bool writeFirst = count > 0 && missing != 1;
    if (!(huge && writeFirst && fillerFile == firstTip))
        fillerFile.clear();
    for (const std::string spelling : {"Dati", "dati"}) {
        if (spelling != folder)
            std::filesystem::remove_all(spelling);
        else if (std::filesystem::exists(spelling))
            for (const auto& entry : std::filesystem::directory_iterator(spelling))
                if (entry.path() != fillerFile)
                    std::filesystem::remove(entry.path());
    }
    std::filesystem::create_directory(folder);
    for (std::size_t n = 1; n <= count; ++n) {
        if (n == missing)
            continue;
        if (n == 1 && huge)
            writeAfterFiller(firstTip, run, texts[0]);
        else
            write(pathOf(n), texts[n - 1]);
    }
    expected.clear();
    for (std::size_t n = 1; n <= count; ++n) {
        if (n == missing)
            break;
        if (referenceFinds(texts[n - 1], n == 1 ? run : 0, typed))
            expected.push_back(int(n));
    }
    for (const unsigned threads : {1u, 3u}) {
        found.clear();
        std::string failure;
        try {
            tips::searchBodies(
                tips::Needle(typed), count, [&](int n) { found.push_back(n); }, threads);
        } catch (const tips::Failure& f) {
            failure = f.what();
        }
        FUZZ_CHECK(found == expected);
        FUZZ_CHECK(failure ==
                   (missing != 0 ? tips::messages::cannotOpenFile(tips::tipPath((long long)missing)) : ""));
    }
    return 0;
}
