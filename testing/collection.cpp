// SPDX-License-Identifier: MIT

#include "collection.h"

#include "tips/files.h"

#include <QTest>

#include <fstream>
#include <random>
#include <system_error>

namespace ui::test {

Collection::Collection()
    : m_previous(std::filesystem::current_path())
{
    // Two random numbers make a clash with another run's folder unlikely.
    std::random_device random;
    m_path = std::filesystem::temp_directory_path() /
             ("varnok-test-" + std::to_string(random()) + "-" + std::to_string(random()));
    std::filesystem::create_directory(m_path);
    // Open to every user, for the tests that read files as an unprivileged one.
    std::filesystem::permissions(m_path, std::filesystem::perms(0755));
    // Relative paths lead into the collection from here on, for the whole process; the tip folder
    // below and write() rely on it.
    std::filesystem::current_path(m_path);
    std::filesystem::create_directory(tips::tipFolderName);
}

Collection::~Collection()
{
    std::error_code ignored;
    // Step out of the folder before removing it. Errors are dropped, since an exception leaving a
    // destructor would end the program.
    std::filesystem::current_path(m_previous, ignored);
    std::filesystem::remove_all(m_path, ignored);
}

void Collection::write(const std::string& path, const QByteArray& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    QVERIFY2(out.is_open(), path.c_str());
    out.write(bytes.constData(), bytes.size());
    // Buffered bytes may reach the file only here, so a failed write shows in the check that
    // follows.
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
    // Padded to at least two digits: 7 gives "07 - Tip 7", 100 gives "100 - Tip 100".
    return QByteArray::number(n).rightJustified(2, '0') + " - Tip " + QByteArray::number(n);
}

QByteArray Collection::text(int n)
{
    return "Testo del tip " + QByteArray::number(n) + "\r\nseconda riga\r\n";
}

} // namespace ui::test
