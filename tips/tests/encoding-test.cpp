#include "tips/encoding.h"

#include <gtest/gtest.h>
#include <string>

using namespace std::string_literals;

namespace {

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
        tips::Utf8Validator validator;
        validator.feed(std::string_view(c.bytes).substr(0, cut));
        validator.feed(std::string_view(c.bytes).substr(cut));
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
        const std::string byte(1, char(row.byte));
        EXPECT_EQ(tips::windows1252ToUtf8(byte), row.utf8) << "byte " << int(row.byte);
        EXPECT_EQ(tips::utf8ToWindows1252(row.utf8), byte) << "byte " << int(row.byte);
    }
}

TEST(Windows1252, EveryByteRoundTrips)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    const std::string utf8 = tips::windows1252ToUtf8(all);
    EXPECT_TRUE(tips::isValidUtf8(utf8));
    EXPECT_EQ(tips::utf8ToWindows1252(utf8), all);
    EXPECT_EQ(tips::toUtf8(all, tips::Encoding::Windows1252), utf8);
    EXPECT_EQ(tips::toUtf8("perch\xC3\xA9", tips::Encoding::Utf8), "perch\xC3\xA9");
}

TEST(Windows1252, HasNoByteForOtherCharacters)
{
    EXPECT_EQ(tips::utf8ToWindows1252("\xE6\x97\xA5"), std::nullopt) << "a CJK character";
    EXPECT_EQ(tips::utf8ToWindows1252("perch\xC3\xA9 \xC4\x9B"), std::nullopt) << "e with caron";
    EXPECT_EQ(tips::utf8ToWindows1252("\xC2\x80"), std::nullopt) << "a C1 control the code page defines";
    EXPECT_EQ(tips::utf8ToWindows1252("\xF0\x9F\x98\x80"), std::nullopt) << "beyond the BMP";
    EXPECT_EQ(tips::utf8ToWindows1252("perch\xE9"), std::nullopt) << "not UTF-8 at all";
    EXPECT_EQ(tips::utf8ToWindows1252(""), "");
}

} // namespace
