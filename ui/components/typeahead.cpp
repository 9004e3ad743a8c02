// SPDX-License-Identifier: MIT

#include "typeahead.h"

#include <QChar>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace ui::components {

namespace {

/// Every character of the 16-bit range that case folding changes, with what it folds to, ordered by the
/// latter: the characters that fold to a given one are looked up here instead of among all 65,536.
const std::vector<std::pair<char32_t, char32_t>>& foldings()
{
    static const std::vector<std::pair<char32_t, char32_t>> table = [] {
        std::vector<std::pair<char32_t, char32_t>> pairs;
        for (char32_t c = 0; c < 0x10000; ++c) {
            if (QChar::isSurrogate(c))
                continue;
            const char32_t folded = QChar::toCaseFolded(c);
            if (folded != c)
                pairs.emplace_back(folded, c);
        }
        std::sort(pairs.begin(), pairs.end());
        return pairs;
    }();
    return table;
}

/// The characters of the 16-bit range that fold as \a c does.
tips::CharacterSet sameFolding(char16_t c)
{
    const char32_t folded = QChar::toCaseFolded(char32_t(c));
    tips::CharacterSet set;
    if (QChar::toCaseFolded(folded) == folded)
        set.emplace_back(folded, folded);
    const auto& table = foldings();
    const auto from = std::lower_bound(table.begin(), table.end(), std::pair<char32_t, char32_t>(folded, 0));
    for (auto it = from; it != table.end() && it->first == folded; ++it)
        set.emplace_back(it->second, it->second);
    return set;
}

} // namespace

QString decodedTitle(std::string_view bytes, tips::Encoding encoding)
{
    const std::string utf8 = tips::toUtf8(bytes, encoding);
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

tips::TitleStart typedTitleStart(const QString& typed)
{
    // The comparison folds unit by unit. A unit of the 16-bit range matches the characters that fold as it
    // does. A character beyond it is two units: the first, half of a pair, folds to itself, and the second
    // stands for the whole character folded, so the place holds the characters with the same first unit that
    // fold alike; a first unit typed last needs only the same first unit. Any other lone half of a pair
    // matches nothing a title can hold.
    tips::TitleStart start;
    for (qsizetype i = 0; i < typed.size(); ++i) {
        const QChar unit = typed.at(i);
        if (!unit.isSurrogate()) {
            start.places.push_back(sameFolding(unit.unicode()));
            continue;
        }
        const bool last = i + 1 == typed.size();
        const bool pair = !last && typed.at(i + 1).isLowSurrogate();
        tips::CharacterSet set;
        if (unit.isHighSurrogate() && (pair || last)) {
            const char32_t first = QChar::surrogateToUcs4(unit, QChar(char16_t(0xDC00)));
            if (last) {
                set.emplace_back(first, first + 0x3FF);
            } else {
                const char32_t folded = QChar::toCaseFolded(QChar::surrogateToUcs4(unit, typed.at(i + 1)));
                for (char32_t c = first; c <= first + 0x3FF; ++c)
                    if (QChar::toCaseFolded(c) == folded)
                        set.emplace_back(c, c);
            }
        }
        start.places.push_back(set);
        if (set.empty())
            break; // nothing can follow a place no title meets
        ++i;
    }
    return start;
}

bool titleStartsWith(const tips::Catalogue& catalogue, std::size_t row, const QString& typed)
{
    std::string_view bytes = catalogue.title(row);
    // A character takes one byte in Windows-1252 and at most four in UTF-8, where a byte-order mark that the
    // decoder drops may come first; and it gives at least one unit, so these bytes hold the first units.
    const std::size_t units = std::size_t(typed.size());
    bytes = bytes.substr(0, catalogue.encoding() == tips::Encoding::Windows1252 ? units : 4 * units + 3);
    return decodedTitle(bytes, catalogue.encoding()).startsWith(typed, Qt::CaseInsensitive);
}

} // namespace ui::components
