// SPDX-License-Identifier: MIT

#pragma once

#include "tips/catalogue.h"
#include "tips/typeahead.h"

#include <QString>

#include <cstddef>
#include <string_view>

namespace ui::components {

/// A title's bytes decoded for display, as the list shows them.
QString decodedTitle(std::string_view bytes, tips::Encoding encoding);

/// What the first characters of a title must be for it to start with \a typed as QString::startsWith
/// compares without regard to case: for each typed character, the characters that fold to the same. The
/// rows they lead to are checked with titleStartsWith all the same, so a place may hold too much, never too
/// little.
tips::TitleStart typedTitleStart(const QString& typed);

/// True when row \a row's title starts with \a typed, as QString::startsWith(typed, Qt::CaseInsensitive)
/// judges the row's whole decoded title; only the bytes that can hold its first typed.size() characters are
/// decoded.
bool titleStartsWith(const tips::Catalogue& catalogue, std::size_t row, const QString& typed);

} // namespace ui::components
