// SPDX-License-Identifier: MIT

#include "badinput-files.h"
#include "collection.h"

#include <QTest>

#include <filesystem>
#include <sys/stat.h>

namespace badinput {

// Each name is also the key makeSystemKind() compares, so a name added here needs a branch there.
QStringList systemKinds()
{
    return {QStringLiteral("fifo"), QStringLiteral("link to /dev/zero"), QStringLiteral("dangling link"),
            QStringLiteral("link loop"), QStringLiteral("unreadable")};
}

// Nothing may exist at the path yet for a fifo or link: mkfifo() and create_symlink() don't
// replace an entry.
void makeSystemKind(const QString& kind, const std::string& path)
{
    namespace fs = std::filesystem;
    if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(path.c_str(), 0644), 0);
    else if (kind == QLatin1String("link to /dev/zero"))
        fs::create_symlink("/dev/zero", path);
    else if (kind == QLatin1String("dangling link"))
        fs::create_symlink(path + ".removed", path);
    else if (kind == QLatin1String("link loop"))
        fs::create_symlink(path, path);
    else if (kind == QLatin1String("unreadable")) {
        ui::test::Collection::write(path, "segreto\r\n");
        // Permissions go last, since the write needs them; root reads the file regardless, so the
        // tests open it as another user.
        fs::permissions(path, fs::perms::none);
    } else
        QFAIL(qPrintable(QStringLiteral("no such kind of file: ") + kind));
}

void claimSize(const std::string& path, std::uintmax_t size)
{
    std::filesystem::resize_file(path, size);
}

// Nothing to let go of: makeSystemKind() leaves only folder entries here, no open handles.
void releaseSystemKinds() {}

} // namespace badinput
