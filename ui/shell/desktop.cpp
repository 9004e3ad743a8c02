// SPDX-License-Identifier: MIT

#include "desktop.h"

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>

#include <utility>

namespace ui::shell {

namespace {
// Returned by reference so that setBeep() replaces the very object beep() reads; built at first
// use, whatever the order of static initialisation.
std::function<void()>& beepSeam()
{
    static std::function<void()> seam;
    return seam;
}

std::function<void(const QUrl&)>& urlSeam()
{
    static std::function<void(const QUrl&)> seam;
    return seam;
}
} // namespace

void beep()
{
    if (beepSeam())
        beepSeam()();
    else
        QApplication::beep();
}

void setBeep(std::function<void()> beep)
{
    beepSeam() = std::move(beep);
}

void openUrl(const QUrl& url)
{
    // Calling an empty std::function would throw std::bad_function_call, so an unset or cleared
    // seam goes to Qt instead.
    if (urlSeam())
        urlSeam()(url);
    else
        QDesktopServices::openUrl(url);
}

void setUrlOpener(std::function<void(const QUrl&)> opener)
{
    urlSeam() = std::move(opener);
}

} // namespace ui::shell
