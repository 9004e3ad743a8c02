// SPDX-License-Identifier: MIT

#include "tips/encoding.h"
#include "tips/files.h"
#include "tips/reference.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <string>

using namespace std::string_literals;

namespace {

// Checks telling UTF-8 from Windows-1252, converting between the two, and decoding a file's bytes
// into the UTF-16 text on display. Detection and conversion are held against fixed byte sequences,
// with detection repeated over every split of the input. Display decoding is checked twice:
// against fixed cases, and on random texts against a slower chain that cuts at the NUL, detects
// the encoding, unifies the breaks and converts in separate steps.
struct DetectionCase {
    const char* tag;
    std::string bytes;
    tips::Encoding encoding;
    friend void PrintTo(const DetectionCase& c, std::ostream* os) { *os << c.tag; }
};

class Detection : public ::testing::TestWithParam<DetectionCase> {};

TEST_P(Detection, ValidUtf8IsUtf8AndEverythingElseWindows1252)
{
    const DetectionCase& c = GetParam();
    EXPECT_EQ(tips::detectEncoding(c.bytes), c.encoding);
    // Fed in two pieces split anywhere, the validator judges as it judges the whole.
    for (std::size_t cut = 0; cut <= c.bytes.size(); ++cut) {
        // Each cut needs a fresh validator, since it carries an unfinished sequence from one feed
        // to the next. In "5 \xE2\x82\xAC" cuts 3 and 4 fall inside the euro sign; cuts 0 and 5
        // feed an empty piece, which must change nothing.
        tips::Utf8Validator validator;
        validator.feed(std::string_view(c.bytes).substr(0, cut));
        validator.feed(std::string_view(c.bytes).substr(cut));
        // Only finish can refuse "ok \xE2\x82": up to there the bytes are a good beginning of a
        // longer sequence.
        EXPECT_EQ(validator.finish(), c.encoding == tips::Encoding::Utf8) << "cut at " << cut;
    }
}

constexpr auto utf8 = tips::Encoding::Utf8;
constexpr auto ansi = tips::Encoding::Windows1252;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Bytes, Detection, ::testing::Values(
    DetectionCase{"empty",                      "",                               utf8},
    DetectionCase{"ascii",                      "Stampare una bitmap\r\n",        utf8},
    DetectionCase{"nul_is_ascii",               "a\0b"s,                          utf8},
    DetectionCase{"two_byte_accent",            "perch\xC3\xA9",                  utf8},
    DetectionCase{"three_byte_euro",            "5 \xE2\x82\xAC",                 utf8},
    DetectionCase{"four_byte_emoji",            "\xF0\x9F\x98\x80",               utf8},
    DetectionCase{"largest_code_point",         "\xF4\x8F\xBF\xBF",               utf8},
    DetectionCase{"long_ascii_then_accent",     std::string(37, 'a') + "\xC3\xA8", utf8},
    DetectionCase{"windows1252_accent",         "perch\xE9",                      ansi},
    DetectionCase{"windows1252_after_ascii_run", std::string(37, 'a') + "\xE8",   ansi},
    DetectionCase{"lone_continuation",          "\x80",                           ansi},
    DetectionCase{"overlong_slash",             "\xC0\xAF",                       ansi},
    DetectionCase{"overlong_three_bytes",       "\xE0\x80\xAF",                   ansi},
    DetectionCase{"surrogate",                  "\xED\xA0\x80",                   ansi},
    DetectionCase{"beyond_largest",             "\xF4\x90\x80\x80",               ansi},
    DetectionCase{"lead_f5",                    "\xF5\x80\x80\x80",               ansi},
    DetectionCase{"truncated_at_end",           "ok \xE2\x82",                    ansi},
    DetectionCase{"truncated_before_ascii",     "\xE2\x82 ok",                    ansi},
    DetectionCase{"utf8_then_windows1252",      "perch\xC3\xA9 perch\xE9",        ansi}),
    [](const auto& info) { return std::string(info.param.tag); });
// clang-format on

struct TableRow {
    // Unsigned, so that the failure messages give 128 for 0x80 and not a negative number where
    // char is signed.
    unsigned char byte;
    std::string utf8;
};

TEST(Windows1252, DecodesByTheFullTable)
{
    // clang-format off
    const TableRow rows[] = {
        {0x41, "A"}, {0x00, "\0"s}, {0x7F, "\x7F"},
        {0x80, "\xE2\x82\xAC"}, {0x82, "\xE2\x80\x9A"}, {0x83, "\xC6\x92"}, {0x85, "\xE2\x80\xA6"},
        {0x8A, "\xC5\xA0"}, {0x8C, "\xC5\x92"}, {0x8E, "\xC5\xBD"}, {0x91, "\xE2\x80\x98"},
        {0x93, "\xE2\x80\x9C"}, {0x96, "\xE2\x80\x93"}, {0x97, "\xE2\x80\x94"}, {0x98, "\xCB\x9C"},
        {0x99, "\xE2\x84\xA2"}, {0x9C, "\xC5\x93"}, {0x9E, "\xC5\xBE"}, {0x9F, "\xC5\xB8"},
        // the five bytes the code page leaves undefined: the C1 controls of the same value
        {0x81, "\xC2\x81"}, {0x8D, "\xC2\x8D"}, {0x8F, "\xC2\x8F"}, {0x90, "\xC2\x90"}, {0x9D, "\xC2\x9D"},
        {0xA0, "\xC2\xA0"}, {0xC8, "\xC3\x88"}, {0xE8, "\xC3\xA8"}, {0xE9, "\xC3\xA9"}, {0xFF, "\xC3\xBF"},
    };
    // clang-format on
    for (const TableRow& row : rows) {
        // Built by count, so that 0x00 gives a string of one NUL and not an empty one.
        const std::string byte(1, char(row.byte));
        EXPECT_EQ(tips::windows1252ToUtf8(byte), row.utf8) << "byte " << int(row.byte);
        // The way back must give the very same byte: 0x80 becomes the three bytes of the euro sign
        // and then 0x80 again.
        EXPECT_EQ(tips::utf8ToWindows1252(row.utf8), byte) << "byte " << int(row.byte);
    }
}

TEST(Windows1252, EveryByteRoundTrips)
{
    // Holds all 256 values, the NUL among them. Getting the same string back also proves that no
    // two bytes decode to the same character.
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    const std::string utf8 = tips::windows1252ToUtf8(all);
    EXPECT_TRUE(tips::isValidUtf8(utf8));
    EXPECT_EQ(tips::utf8ToWindows1252(utf8), all);
    EXPECT_EQ(tips::toUtf8(all, tips::Encoding::Windows1252), utf8);
    // Text already in UTF-8 passes unchanged; decoding it again would turn the accent into two
    // characters.
    EXPECT_EQ(tips::toUtf8("perch\xC3\xA9", tips::Encoding::Utf8), "perch\xC3\xA9");
}

TEST(Windows1252, HasNoByteForOtherCharacters)
{
    EXPECT_EQ(tips::utf8ToWindows1252("\xE6\x97\xA5"), std::nullopt) << "a CJK character";
    // One character without a byte refuses the whole string: the part that could be converted is
    // not returned.
    EXPECT_EQ(tips::utf8ToWindows1252("perch\xC3\xA9 \xC4\x9B"), std::nullopt) << "e with caron";
    // Byte 0x80 is the euro sign, so U+0080 has no byte, while U+0081 does have one in the table
    // above.
    EXPECT_EQ(tips::utf8ToWindows1252("\xC2\x80"), std::nullopt) << "a C1 control the code page defines";
    EXPECT_EQ(tips::utf8ToWindows1252("\xF0\x9F\x98\x80"), std::nullopt) << "beyond the BMP";
    EXPECT_EQ(tips::utf8ToWindows1252("perch\xE9"), std::nullopt) << "not UTF-8 at all";
    // An empty string converts to an empty string, which is not the same as std::nullopt.
    EXPECT_EQ(tips::utf8ToWindows1252(""), "");
}

// --- Display decoding: one pass from a file's bytes to the text the view shows ---

struct DisplayCase {
    const char* tag;
    std::string bytes;
    // UTF-16 with a single "\n" for each break, so a character beyond the BMP takes two units
    // here.
    std::u16string shown;
    friend void PrintTo(const DisplayCase& c, std::ostream* os) { *os << c.tag; }
};

class DisplayDecoding : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayDecoding, ShowsTheVisibleTextDecodedWithOneBreakEach)
{
    const DisplayCase& c = GetParam();
    EXPECT_EQ(tips::decodeForDisplay(c.bytes), c.shown);
    // Into a buffer of exactly the promised size, placed anywhere: nothing is written past it.
    for (std::size_t offset = 0; offset < 3; ++offset) {
        // The visible bytes bound the units written: a euro sign turns 3 bytes into 1 unit, an
        // emoji 4 into 2, a Windows-1252 letter 1 into 1, and CR LF shrinks to one.
        const std::size_t room = tips::visibleText(c.bytes).size();
        // The offset moves the start by 0, 1 or 2 units to vary its alignment, and the eight '#'
        // at the end reveal a write past the room.
        std::u16string buffer(offset + room + 8, u'#');
        const std::size_t written = tips::decodeForDisplay(c.bytes, buffer.data() + offset);
        EXPECT_EQ(buffer.substr(offset, written), c.shown) << "at offset " << offset;
        // Units between written and room are not compared, so a decoder may leave anything there;
        // from offset + room on, nothing may change.
        EXPECT_EQ(buffer.substr(offset + room), std::u16string(8, u'#')) << "at offset " << offset;
    }
}

// 32 ASCII characters without a break, set around the bytes that matter. In
// invalid_after_utf8_runs an \xE8 after two such runs makes the whole text Windows-1252, so the
// \xC3\xA8 before it must show as two characters.
const std::string ascii32 = "0123456789abcdef0123456789ABCDEF";

// clang-format off
INSTANTIATE_TEST_SUITE_P(Bytes, DisplayDecoding, ::testing::Values(
    DisplayCase{"empty",                   "",                          u""},
    DisplayCase{"crlf_lone_lf_lone_cr",    "a\r\nb\nc\rd",              u"a\nb\nc\nd"},
    DisplayCase{"lf_cr_is_two_breaks",     "a\n\rb",                    u"a\n\nb"},
    DisplayCase{"final_break_stays",       "a\r\n",                     u"a\n"},
    DisplayCase{"cr_at_the_very_end",      "a\r",                       u"a\n"},
    DisplayCase{"nul_ends_the_text",       "a\r\nb\0c\r\nd"s,            u"a\nb"},
    DisplayCase{"nul_between_cr_and_lf",   "a\r\0\nb"s,                 u"a\n"},
    DisplayCase{"nul_first",               "\0abc"s,                    u""},
    DisplayCase{"tabs_and_controls_stay",  "a\tb\fc\x01",               u"a\tb\fc\x01"},
    DisplayCase{"utf8_accent",             "perch\xC3\xA8",             u"perch\u00E8"},
    DisplayCase{"utf8_euro",               "5 \xE2\x82\xAC",            u"5 \u20AC"},
    DisplayCase{"utf8_beyond_the_bmp",     "\xF0\x9F\x98\x80!",         u"\U0001F600!"},
    DisplayCase{"windows1252_accent",      "perch\xE8",                 u"perch\u00E8"},
    DisplayCase{"windows1252_table",       "\x80\x81\x9F\xA0\xFF",       u"\u20AC\u0081\u0178\u00A0\u00FF"},
    DisplayCase{"utf8_then_windows1252",   "\xC3\xA8 \xE8",             u"\u00C3\u00A8 \u00E8"},
    DisplayCase{"truncated_utf8_at_end",   "ok \xE2\x82",               u"ok \u00E2\u201A"},
    DisplayCase{"truncated_before_nul",    "ok \xE2\x82\0\xAC"s,         u"ok \u00E2\u201A"},
    DisplayCase{"utf8_completed_after_nul", "\xC3\0\xA8"s,              u"\u00C3"},
    DisplayCase{"long_ascii_runs",         ascii32 + "\r\n" + ascii32, u"0123456789abcdef0123456789ABCDEF\n"
                                                                       u"0123456789abcdef0123456789ABCDEF"},
    DisplayCase{"break_inside_a_run",      "0123456789\rabcdef\nghijklmnop", u"0123456789\nabcdef\nghijklmnop"},
    DisplayCase{"windows1252_after_a_run", ascii32 + "\xE8" + ascii32, u"0123456789abcdef0123456789ABCDEF\u00E8"
                                                                       u"0123456789abcdef0123456789ABCDEF"},
    DisplayCase{"invalid_after_utf8_runs", ascii32 + "\xC3\xA8" + ascii32 + "\xE8",
                u"0123456789abcdef0123456789ABCDEF\u00C3\u00A8"
                u"0123456789abcdef0123456789ABCDEF\u00E8"}),
    [](const auto& info) { return std::string(info.param.tag); });
// clang-format on

// UTF-8 (well-formed, as toUtf8 gives it) to UTF-16, the plain way.
std::u16string utf16Of(std::string_view utf8)
{
    std::u16string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char b = static_cast<unsigned char>(utf8[i]);
        // The lead byte alone gives the length and nothing is verified: a stray continuation byte
        // would count as the start of a pair, and a truncated sequence would be read past its end.
        // Hence the need for well-formed input.
        const int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        // Keeps the payload bits of the lead byte; each further byte adds six. For \xE2\x82\xAC
        // the value goes from 0x2 to 0x82 to 0x20AC.
        char32_t c = length == 1 ? b : length == 2 ? (b & 0x1F) : length == 3 ? (b & 0x0F) : (b & 0x07);
        for (int k = 1; k < length; ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + std::size_t(k)]) & 0x3F);
        i += std::size_t(length);
        // Beyond the BMP a surrogate pair is needed: U+1F600 less 0x10000 is 0xF600, whose high
        // bits 0x3D give 0xD83D and whose low ten bits 0x200 give 0xDE00.
        if (c >= 0x10000) {
            out += char16_t(0xD800 + ((c - 0x10000) >> 10));
            out += char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += char16_t(c);
        }
    }
    return out;
}

TEST(DisplayDecoding, AgreesWithDetectingNormalisingAndDecodingInTurn)
{
    // Texts drawn from the bytes that matter: breaks, NUL, ASCII, UTF-8 pieces and Windows-1252 letters,
    // mostly valid UTF-8 with now and then a malformed byte, long ASCII runs among them.
    const std::string pieces[] = {
        "\r",   "\n",   "\r\n",  "\n\r",     std::string(1, '\0'), "a",
        "Z",    "\t",   ascii32, "\xC3\xA8", "\xE2\x82\xAC",       "\xF0\x9F\x98\x80",
        "\xE8", "\x80", "\xC3",  "\xE2\x82", "\xED\xA0\x80",       "\xFF"};
    // With a fixed seed the generator gives the same numbers on every run, so the round named in a
    // failure can be replayed. Plain remainders are used because the standard distributions may
    // differ between libraries.
    std::mt19937 random(20240611);
    for (int round = 0; round < 3000; ++round) {
        std::string bytes;
        // From 0 to 23 draws; a skipped piece is not replaced, so texts can be shorter than count,
        // or empty.
        const int count = int(random() % 24);
        for (int k = 0; k < count; ++k) {
            // The indices below depend on the order of the table: 4 is the NUL, and 12 onwards are
            // pieces malformed on their own. Side by side they can still join into valid UTF-8, as
            // \xC3 followed by \x80 does.
            const std::size_t pick = random() % std::size(pieces);
            // The malformed pieces are rarer, so that most texts stay UTF-8 for a while.
            if (pick >= 12 && random() % 4 != 0)
                continue;
            // Two in three NULs are dropped, since each one kept hides all that follows it.
            if (pick == 4 && random() % 3 != 0)
                continue;
            bytes += pieces[pick];
        }
        // Cutting comes first, because bytes after the NUL must not sway the encoding. Breaks can
        // be unified before decoding, as CR and LF are never part of a longer UTF-8 sequence.
        const std::string_view visible = tips::visibleText(bytes);
        const std::u16string expected =
            utf16Of(tips::toUtf8(ref::normalized(visible, "\n"), tips::detectEncoding(visible)));
        ASSERT_EQ(tips::decodeForDisplay(bytes), expected) << "round " << round;
    }
}

} // namespace
