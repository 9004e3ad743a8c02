// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <filesystem>
#include <string>

namespace ui::test {

/// A collection in a working directory of its own, in the temporary folder and open to every user, with
/// the folder "Dati"; the previous working directory comes back after. Made and removed by byte names, as
/// a file inside may have a name that is not UTF-8.
class Collection final {
    Q_DISABLE_COPY_MOVE(Collection)

public:
    Collection();
    ~Collection();

    const std::filesystem::path& path() const { return m_path; }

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
    std::filesystem::path m_previous;
    std::filesystem::path m_path;
};

} // namespace ui::test
