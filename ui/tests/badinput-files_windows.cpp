// SPDX-License-Identifier: MIT

#include "badinput-files.h"
#include "collection.h"

#include <QTest>

#include <vector>
#include <windows.h>

namespace badinput {

namespace {
std::vector<HANDLE>& heldFiles()
{
    static std::vector<HANDLE> handles;
    return handles;
}
} // namespace

QStringList systemKinds()
{
    // Another program holding the file open without sharing it, as an editor may: opening it fails.
    return {QStringLiteral("held open without sharing")};
}

void makeSystemKind(const QString& kind, const std::string& path)
{
    if (kind == QLatin1String("held open without sharing")) {
        ui::test::Collection::write(path, "in uso\r\n");
        const HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        QVERIFY(handle != INVALID_HANDLE_VALUE);
        heldFiles().push_back(handle);
    } else
        QFAIL(qPrintable(QStringLiteral("no such kind of file: ") + kind));
}

void claimSize(const std::string& path, std::uintmax_t size)
{
    // Not std::filesystem::resize_file: mingw-w64's runtime refuses a size beyond the disk's free space,
    // as if every byte were written. A sparse file's end set directly takes none.
    const HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    QVERIFY(handle != INVALID_HANDLE_VALUE);
    DWORD returned = 0;
    DeviceIoControl(handle, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr); // where it can
    LARGE_INTEGER end;
    end.QuadPart = LONGLONG(size);
    const bool claimed = SetFilePointerEx(handle, end, nullptr, FILE_BEGIN) && SetEndOfFile(handle);
    CloseHandle(handle);
    QVERIFY(claimed);
}

void releaseSystemKinds()
{
    for (const HANDLE handle : heldFiles())
        CloseHandle(handle);
    heldFiles().clear();
}

} // namespace badinput
