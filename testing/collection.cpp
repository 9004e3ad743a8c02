// SPDX-License-Identifier: MIT

#include "collection.h"

#include "tips/files.h"

#include <QTest>

#include <fstream>

namespace ui::test {

// Puts catalogue and tip files on disk by relative paths, which land in the scratch folder because
// m_folder makes it the working directory before the constructor's body runs.
Collection::Collection()
{
    std::filesystem::create_directory(tips::tipFolderName);
}

Collection::~Collection() = default;

void Collection::write(const std::string& path, const QByteArray& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    QVERIFY2(out.is_open(), path.c_str());
    out.write(bytes.constData(), bytes.size());
    // Pushes buffered bytes out now, so that a failed write shows in good() below.
    out.flush();
    QVERIFY2(out.good(), path.c_str());
}

void Collection::writeTip(int n, const QByteArray& bytes)
{
    write(tips::tipPath(n), bytes);
}

void Collection::fill(int count)
{
    QByteArray titles;
    for (int n = 1; n <= count; ++n) {
        titles += title(n) + "\r\n";
        writeTip(n, text(n));
    }
    write("Lista.txt", titles);
}

QByteArray Collection::title(int n)
{
    // Pads to two digits but cuts nothing: 7 gives "07 - Tip 7", 100 gives "100 - Tip 100".
    return QByteArray::number(n).rightJustified(2, '0') + " - Tip " + QByteArray::number(n);
}

QByteArray Collection::text(int n)
{
    return "Testo del tip " + QByteArray::number(n) + "\r\nseconda riga\r\n";
}

} // namespace ui::test
