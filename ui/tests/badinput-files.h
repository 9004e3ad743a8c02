// SPDX-License-Identifier: MIT

#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <string>

/// The bad files that only some systems have, for the bad-input tests' tables.
namespace badinput {

/// The kinds of file this system has that a collection's file can't be read through, beside those every
/// system has (a directory in the file's place, a file removed after loading).
QStringList systemKinds();

/// Puts a file of \a kind, one of systemKinds(), in \a path's place.
void makeSystemKind(const QString& kind, const std::string& path);

/// Makes the file at \a path claim \a size bytes, those after its text a hole that takes no disk space.
void claimSize(const std::string& path, std::uintmax_t size);

/// Lets go of whatever the files made keep hold of.
void releaseSystemKinds();

} // namespace badinput
