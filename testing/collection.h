// SPDX-License-Identifier: MIT

#pragma once

#include "scratchfolder.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <filesystem>
#include <string>

namespace ui::test {

/// A collection in a scratch working folder of its own, with the folder "Dati".
class Collection final {
    Q_DISABLE_COPY_MOVE(Collection)

public:
    Collection();
    ~Collection();

    const std::filesystem::path& path() const { return m_folder.path(); }

    /// Writes \a bytes as the whole file at \a path, relative to the collection.
    static void write(const std::string& path, const QByteArray& bytes);
    static void write(const char* path, const QByteArray& bytes) { write(std::string(path), bytes); }
    static void write(const QString& path, const QByteArray& bytes) { write(path.toStdString(), bytes); }
    /// Writes \a bytes as the text of tip number \a n.
    static void writeTip(int n, const QByteArray& bytes);

    /// A catalogue of \a count titles "NN - Tip n", each with a tip file "Testo del tip n".
    static void fill(int count);
    static QByteArray title(int n);
    static QByteArray text(int n);

private:
    testsupport::ScratchFolder m_folder{"varnok-test"};
};

} // namespace ui::test
