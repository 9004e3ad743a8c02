// SPDX-License-Identifier: MIT

#include "platform.h"

#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <netdb.h>
#include <poll.h>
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

using Clock = std::chrono::steady_clock;

/// How long an X display may take to answer before the program gives up on it.
constexpr std::chrono::seconds xAnswerTime{2};

/// Waits until \a fd is ready for \a events; false when \a deadline passes first.
bool readyBefore(int fd, short events, Clock::time_point deadline)
{
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd polled{fd, events, 0};
        const int ready = ::poll(&polled, 1, int(std::max<long long>(left, 0)));
        if (ready != 0 && !(ready < 0 && errno == EINTR))
            return true; // ready, or failed: what follows finds out which
        if (left <= 0 || ready == 0)
            return false;
    }
}

enum class Reached { Connected, Refused, Silent };

/// Connects a new socket to \a address without waiting past \a deadline; \a fd is the socket once
/// connected.
Reached connectBefore(const sockaddr* address, socklen_t size, Clock::time_point deadline, int& fd)
{
    fd = ::socket(address->sa_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return Reached::Refused;
    Reached reached = Reached::Refused;
    if (::connect(fd, address, size) == 0) {
        reached = Reached::Connected;
    } else if (errno == EINPROGRESS || errno == EINTR) {
        int error = 0;
        socklen_t errorSize = sizeof error;
        if (!readyBefore(fd, POLLOUT, deadline))
            reached = Reached::Silent;
        else if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &errorSize) == 0 && error == 0)
            reached = Reached::Connected;
    } else if (errno == EAGAIN) {
        reached = Reached::Silent; // a local server that takes no more connections: it accepts none
    }
    if (reached != Reached::Connected) {
        ::close(fd);
        fd = -1;
    }
    return reached;
}

/// The local socket of X display \a number, in the file system or, on Linux, the abstract one.
Reached connectLocally(int number, bool abstract, Clock::time_point deadline, int& fd)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const int length =
        std::snprintf(address.sun_path + abstract, sizeof address.sun_path - 1, "/tmp/.X11-unix/X%d", number);
    const socklen_t size = socklen_t(offsetof(sockaddr_un, sun_path) + std::size_t(length) + abstract);
    return connectBefore(reinterpret_cast<const sockaddr*>(&address), abstract ? size : sizeof address,
                         deadline, fd);
}

/// The X server's TCP port on \a host, each of its addresses in turn.
Reached connectByTcp(QByteArray host, int number, Clock::time_point deadline, int& fd)
{
    if (host.startsWith('[') && host.endsWith(']'))
        host = host.mid(1, host.size() - 2);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* addresses = nullptr;
    const QByteArray port = QByteArray::number(6000 + number);
    if (::getaddrinfo(host.isEmpty() ? "localhost" : host.constData(), port.constData(), &hints,
                      &addresses) != 0)
        return Reached::Refused;
    Reached reached = Reached::Refused;
    for (const addrinfo* a = addresses; a && reached == Reached::Refused; a = a->ai_next)
        reached = connectBefore(a->ai_addr, a->ai_addrlen, deadline, fd);
    ::freeaddrinfo(addresses);
    return reached;
}

/// Connects to X display \a display the way the X client library does: "[protocol/][host]:number[.screen]",
/// without a host (or "unix") the local sockets, abstract first, then TCP on this machine unless a
/// protocol was named; with a host, TCP.
Reached connectToX(const QByteArray& display, Clock::time_point deadline, int& fd)
{
    fd = -1;
    const qsizetype slash = display.lastIndexOf('/');
    const QByteArray protocol = slash < 0 ? QByteArray() : display.left(slash);
    const QByteArray rest = display.mid(slash + 1);
    const qsizetype colon = rest.lastIndexOf(':');
    bool valid = false;
    const int number = colon < 0 ? -1 : rest.mid(colon + 1).split('.').front().toInt(&valid);
    if (!valid || number < 0 ||
        !(protocol.isEmpty() || protocol == "unix" || protocol == "tcp" || protocol.startsWith("inet")))
        return Reached::Refused; // not a name the library takes: it says so at once
    const QByteArray host = rest.left(colon);
    if (protocol == "unix" || host.isEmpty() || host == "unix") {
        for (const bool abstract : {true, false}) {
            const Reached reached = connectLocally(number, abstract, deadline, fd);
            if (reached != Reached::Refused)
                return reached;
        }
        if (!protocol.isEmpty() || !host.isEmpty())
            return Reached::Refused;
    }
    return connectByTcp(host, number, deadline, fd);
}

enum class XDisplay { Answers, Refuses, Silent, Unknown };

/// How the X server at \a display answers the opening of a connection within xAnswerTime. It is sent the
/// first bytes a client sends, without credentials: a server that lets it in answers; one that replies
/// otherwise, closes, or can't be reached at all is left to the X client library, which finds out at once.
XDisplay xDisplayAnswersAtOnce(const QByteArray& display)
{
    const Clock::time_point deadline = Clock::now() + xAnswerTime;
    int fd = -1;
    const Reached reached = connectToX(display, deadline, fd);
    if (reached != Reached::Connected)
        return reached == Reached::Silent ? XDisplay::Silent : XDisplay::Unknown;
    // Byte order, protocol version 11.0, no authorisation protocol and no data.
    const unsigned char setup[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    XDisplay answer = XDisplay::Unknown;
    if (::send(fd, setup, sizeof setup, MSG_NOSIGNAL) == ssize_t(sizeof setup)) {
        unsigned char status = 0;
        if (!readyBefore(fd, POLLIN, deadline))
            answer = XDisplay::Silent;
        else if (::recv(fd, &status, 1, 0) == 1 && status == 1)
            answer = XDisplay::Answers; // "Success"
    }
    ::close(fd);
    return answer;
}

XDisplay xDisplayAnswers()
{
    const QByteArray display = environment("DISPLAY");
    if (display.isEmpty())
        return XDisplay::Refuses;
    // The X client library waits for the server's answer for ever: one that accepts a connection and then
    // says nothing (a stopped server, say) is found out first, with a time limit.
    if (const XDisplay answer = xDisplayAnswersAtOnce(display); answer != XDisplay::Unknown)
        return answer;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers ? XDisplay::Answers : XDisplay::Refuses;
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

/// Whether Qt would find its platform plugin \a fileName (the Wayland ones: the package qt6-wayland), where
/// it looks for it.
bool platformPluginInstalled(const QString& fileName)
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
        if (QFileInfo::exists(folder + QLatin1Char('/') + fileName))
            return true;
    return false;
}

bool waylandPluginInstalled()
{
    return platformPluginInstalled(QStringLiteral("libqwayland-generic.so"));
}

QByteArray xDisplayName()
{
    const QByteArray display = environment("DISPLAY");
    return display.isEmpty() ? QByteArrayLiteral("an X display (DISPLAY is not set)") : "display " + display;
}

QByteArray silentXDisplay()
{
    return xDisplayName() + " (no answer within " + QByteArray::number(xAnswerTime.count()) + " seconds)";
}

std::nullopt_t cannotConnect(const QByteArray& what)
{
    std::fprintf(stderr, "varnok: could not connect to %s\n", what.constData());
    return std::nullopt;
}

/// Why the platform \a name (an entry of QT_QPA_PLATFORM without its options) can't start here, checked as
/// Qt would find it out, but without failing; nothing when it can start. \a silent tells an X display that
/// did not answer.
std::optional<QByteArray> whyNotStarting(const QByteArray& name, bool& silent)
{
    silent = false;
    if (name == "xcb") {
        const XDisplay x = xDisplayAnswers();
        silent = x == XDisplay::Silent;
        if (x == XDisplay::Answers)
            return std::nullopt;
        return silent ? silentXDisplay() : xDisplayName();
    }
    const QByteArray wayland = environment("WAYLAND_DISPLAY");
    const QByteArray waylandName = wayland.isEmpty()
                                       ? QByteArrayLiteral("a Wayland display (WAYLAND_DISPLAY is not set)")
                                       : "Wayland display " + wayland;
    if (!waylandDisplayAnswers())
        return waylandName;
    const QString plugin =
        name == "wayland" ? QStringLiteral("libqwayland-generic.so") : QStringLiteral("libqwayland-egl.so");
    if (!platformPluginInstalled(plugin))
        return waylandName + " (Qt's Wayland platform plugin, package qt6-wayland, is not installed)";
    return std::nullopt;
}

/// The platforms of a QT_QPA_PLATFORM that is set, in Qt's own form: entries separated by ';', each a
/// platform's name with its options after ':', tried in turn. Those this program can check (xcb, wayland,
/// wayland-egl) are checked as each would be alone, and left out when they can't start, so that Qt, which
/// ends the program when the last it tries fails, is never given one of them that fails; the others are
/// left to Qt, in their place. Empty when Qt can read the variable as it is.
std::optional<QByteArray> chooseAmong(const QByteArray& chosen)
{
    const QList<QByteArray> entries = chosen.split(';');
    QList<QByteArray> kept;
    QList<QByteArray> reasons;
    QList<QByteArray> silentOnes;
    for (const QByteArray& entry : entries) {
        const QByteArray name = entry.split(':').front().trimmed().toLower();
        if (name != "xcb" && name != "wayland" && name != "wayland-egl") {
            if (!name.isEmpty())
                kept << entry;
            continue;
        }
        bool silent = false;
        const std::optional<QByteArray> reason = whyNotStarting(name, silent);
        if (!reason) {
            kept << entry;
            break; // Qt starts there and tries no further
        }
        reasons << *reason;
        if (silent)
            silentOnes << *reason;
    }
    if (kept.isEmpty()) {
        if (reasons.isEmpty())
            return QByteArray(); // no platform named at all: Qt's own choice
        return cannotConnect(reasons.join(", nor to "));
    }
    // A display that held the start-up up for seconds is named, even when another platform starts.
    for (const QByteArray& reason : silentOnes)
        cannotConnect(reason);
    return reasons.isEmpty() ? QByteArray() : kept.join(';');
}

} // namespace

std::optional<QByteArray> choosePlatform()
{
    const QByteArray display = environment("DISPLAY");
    const QByteArray wayland = environment("WAYLAND_DISPLAY");
    if (const QByteArray chosen = environment("QT_QPA_PLATFORM"); !chosen.isEmpty())
        return chooseAmong(chosen);

    const XDisplay x = xDisplayAnswers();
    if (x == XDisplay::Answers)
        return QByteArrayLiteral("xcb");
    if (x == XDisplay::Silent)
        cannotConnect(silentXDisplay()); // said at once: the program goes on to Wayland, or ends
    if (waylandDisplayAnswers() && waylandPluginInstalled())
        return QByteArrayLiteral("wayland");
    if (x == XDisplay::Silent)
        return std::nullopt;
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
