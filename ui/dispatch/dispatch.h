// SPDX-License-Identifier: MIT

#pragma once

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <new>
#include <string_view>

namespace ui {

/// Reports a failed handler's message: to the reporter that the application installs, the error box, unless
/// a sink is installed; with neither, to standard error. When showing it fails in turn, both messages go to
/// standard error.
void reportFailure(std::string_view message) noexcept;

/// What the box says of an exception that is neither a failure nor a standard exception.
inline constexpr std::string_view unknownError = "Unknown error";

using FailureSink = std::function<void(std::string_view message)>;
/// Where failures are shown: the application installs its error box here at start-up. The controls below
/// it report through the same catch without knowing the box.
void setFailureReporter(FailureSink reporter);
/// Sends failures to \a sink instead of the error box (tests collect them); an empty sink restores the box.
void setFailureSink(FailureSink sink);

/// Runs one event handler under its own catch: this is the only place where the program's code is called
/// from Qt, so no exception ever unwinds through a Qt frame. A failed handler stops where it failed, its
/// message goes to the error box, and the program goes on.
template <class F> void dispatch(F&& handler) noexcept
{
    try {
        handler();
    } catch (const std::bad_alloc&) {
        reportFailure("Out of memory");
    } catch (const std::exception& e) {
        reportFailure(e.what());
    } catch (...) {
        reportFailure(unknownError);
    }
}

/// Connects \a signal of \a sender to \a handler of \a receiver, called under dispatch(). This is how every
/// signal reaches a handler, so that none is wired without the catch:
///
///     ui::connectHandler(ui.BitBtn1, &QPushButton::clicked, this, &TTrovaForm::BitBtn1Click);
template <class Sender, class Signal, class Receiver>
QMetaObject::Connection connectHandler(const Sender* sender, Signal signal, Receiver* receiver,
                                       void (Receiver::*handler)())
{
    return QObject::connect(sender, signal, receiver,
                            [receiver, handler] { dispatch([&] { (receiver->*handler)(); }); });
}

/// Adds the item \a text with \a shortcut to \a menu, its trigger connected to \a handler of \a receiver
/// through connectHandler(): the menu's items and their shortcuts are made only this way.
template <class Receiver>
QAction* addAction(QMenu* menu, const QString& text, const QKeySequence& shortcut, Receiver* receiver,
                   void (Receiver::*handler)())
{
    QAction* action = menu->addAction(text);
    action->setShortcut(shortcut);
    connectHandler(action, &QAction::triggered, receiver, handler);
    return action;
}

} // namespace ui
