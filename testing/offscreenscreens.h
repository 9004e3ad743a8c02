// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

/// Gives the offscreen platform the screens of \a screens (a JSON array), without window frames, so that
/// placement gives round numbers. Call before the application exists, in the working folder it starts in;
/// the returned folder holds the description and must outlive the application. On another platform it does
/// nothing.
inline std::unique_ptr<QTemporaryDir> useOffscreenScreens(const QByteArray& screens)
{
    if (qgetenv("QT_QPA_PLATFORM") != "offscreen")
        return nullptr;
    // In the working folder, named by a relative path: Qt splits the platform's options at every ':', so
    // a Windows path (C:/…) would not reach it whole.
    auto dir = std::make_unique<QTemporaryDir>(QStringLiteral("offscreen-screens-XXXXXX"));
    const QString name = QDir(dir->path()).dirName() + QStringLiteral("/screens.json");
    QFile config(name);
    if (!dir->isValid() || !config.open(QIODevice::WriteOnly))
        return nullptr;
    config.write(R"({"windowFrameMargins": false, "screens": )" + screens + "}");
    config.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + name.toLocal8Bit());
    return dir;
}
