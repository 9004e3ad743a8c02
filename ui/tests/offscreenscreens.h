// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

/// Gives the offscreen platform the screens of \a screens (a JSON array), without window frames, so that
/// placement gives round numbers. Call before the application exists; the returned folder holds the
/// description and must outlive the application. On another platform it does nothing.
inline std::unique_ptr<QTemporaryDir> useOffscreenScreens(const QByteArray& screens)
{
    if (qgetenv("QT_QPA_PLATFORM") != "offscreen")
        return nullptr;
    auto dir = std::make_unique<QTemporaryDir>();
    QFile config(dir->filePath(QStringLiteral("screens.json")));
    if (!dir->isValid() || !config.open(QIODevice::WriteOnly))
        return nullptr;
    config.write(R"({"windowFrameMargins": false, "screens": )" + screens + "}");
    config.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
    return dir;
}
