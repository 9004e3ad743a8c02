// SPDX-License-Identifier: MIT

#pragma once

#include "failures.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QObject>
#include <QString>

#include <exception>
#include <new>

namespace ui::dispatch {

/// Runs one event handler under its own catch: this is the only place where the program's code is called
/// from Qt, so no exception ever unwinds through a Qt frame. A failed handler stops where it failed, its
/// message goes to the error box, and the program goes on.
template <class F> void guarded(F&& handler) noexcept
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

/// Connects \a signal of \a sender to \a handler of \a receiver, called under guarded(). This is how every
/// signal reaches a handler, so that none is wired without the catch:
///
///     dispatch::connectHandler(ui.BitBtn1, &QPushButton::clicked, this, &TTrovaForm::BitBtn1Click);
template <class Sender, class Signal, class Receiver>
QMetaObject::Connection connectHandler(const Sender* sender, Signal signal, Receiver* receiver,
                                       void (Receiver::*handler)())
{
    return QObject::connect(sender, signal, receiver,
                            [receiver, handler] { guarded([&] { (receiver->*handler)(); }); });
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

} // namespace ui::dispatch
