// SPDX-License-Identifier: MIT

#include "platform.h"

#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace app::startup {

namespace {

QByteArray environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? QByteArray(value) : QByteArray();
}

bool xDisplayAnswers()
{
    if (environment("DISPLAY").isEmpty())
        return false;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

/// Connects to the compositor's socket as the Wayland client library does, and leaves at once.
bool waylandDisplayAnswers()
{
    const QByteArray name = environment("WAYLAND_DISPLAY");
    if (name.isEmpty())
        return false;
    QByteArray path = name;
    if (!name.startsWith('/')) {
        const QByteArray runtime = environment("XDG_RUNTIME_DIR");
        if (runtime.isEmpty())
            return false;
        path = runtime + '/' + name;
    }
    sockaddr_un address{};
    if (std::size_t(path.size()) >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool answers = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return answers;
}

/// Whether Qt would find its Wayland platform plugin (the package qt6-wayland), where it looks for it.
bool waylandPluginInstalled()
{
    QStringList folders;
    if (const QByteArray own = environment("QT_QPA_PLATFORM_PLUGIN_PATH"); !own.isEmpty())
        folders << QFile::decodeName(own);
    const QStringList pluginPaths =
        QFile::decodeName(environment("QT_PLUGIN_PATH")).split(QDir::listSeparator(), Qt::SkipEmptyParts);
    for (const QString& entry : pluginPaths)
        folders << entry + QStringLiteral("/platforms");
    folders << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
    for (const QString& folder : folders)
        if (QFileInfo::exists(folder + QStringLiteral("/libqwayland-generic.so")))
            return true;
    return false;
}

std::nullopt_t cannotConnect(const QByteArray& what)
{
    std::fprintf(stderr, "varnok: could not connect to %s\n", what.constData());
    return std::nullopt;
}

} // namespace

std::optional<QByteArray> choosePlatform()
{
    const QByteArray display = environment("DISPLAY");
    const QByteArray wayland = environment("WAYLAND_DISPLAY");
    const QByteArray chosen = environment("QT_QPA_PLATFORM");
    const QByteArray chosenName = chosen.split(':').front();

    if (chosenName == "xcb")
        return xDisplayAnswers() ? std::optional(QByteArray()) : cannotConnect("display " + display);
    if (chosenName == "wayland" || chosenName == "wayland-egl")
        return waylandDisplayAnswers() ? std::optional(QByteArray())
                                       : cannotConnect("Wayland display " + wayland);
    if (!chosen.isEmpty())
        return QByteArray();

    if (xDisplayAnswers())
        return QByteArrayLiteral("xcb");
    if (waylandDisplayAnswers() && waylandPluginInstalled())
        return QByteArrayLiteral("wayland");
    if (!wayland.isEmpty() && display.isEmpty() && !waylandPluginInstalled()) {
        std::fprintf(stderr,
                     "varnok: could not connect to Wayland display %s: Qt's Wayland platform plugin (package "
                     "qt6-wayland) is not installed, and there is no X display\n",
                     wayland.constData());
        return std::nullopt;
    }
    if (!wayland.isEmpty() && display.isEmpty())
        return cannotConnect("Wayland display " + wayland);
    if (display.isEmpty())
        return cannotConnect("a display: neither DISPLAY nor WAYLAND_DISPLAY is set");
    return cannotConnect("display " + display);
}

} // namespace app::startup
