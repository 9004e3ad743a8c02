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

class QWidget;

namespace ui::dispatch {

namespace detail {
/// Runs \a body, handing what it throws to \a report as a message; nothing escapes.
template <class F, class Report> void runCaught(F&& body, Report&& report) noexcept
{
    try {
        body();
    } catch (const std::bad_alloc&) {
        report("Out of memory");
    } catch (const std::exception& e) {
        report(e.what());
    } catch (...) {
        report(unknownError);
    }
}
} // namespace detail

/// Runs one event handler under its own catch, so that no exception unwinds through a Qt frame: the
/// signals' handlers (connectHandler(), addAction()) and the bodies of the controls' and windows' own
/// overrides of Qt's event handlers run under it, their paint events under guardedPaint(). A failed handler
/// stops where it failed, its message goes to the error box, and the program goes on. Where Qt asks for an
/// answer instead (the list's model and geometry, what screen readers read), the program's code runs
/// outside the catch: it throws nothing there but running out of memory, which still ends the program.
///
/// \a from is the name of the function that calls it, without its class (what the tests' probe sees):
/// std::source_location would give the class too, but clang 14 with GCC 12's standard library lacks it.
template <class F> void guarded(F&& handler, const char* from = __builtin_FUNCTION()) noexcept
{
    detail::runCaught(
        [&] {
            enteringHandler(from);
            handler();
        },
        [](std::string_view message) { reportFailure(message); });
}

/// Runs the body of \a widget's paintEvent() under the catch, as guarded() does a handler, but reports a
/// failure once and after the paint event: see reportPaintFailure().
template <class F>
void guardedPaint(QWidget& widget, F&& paint, const char* from = __builtin_FUNCTION()) noexcept
{
    bool painted = false;
    detail::runCaught(
        [&] {
            enteringHandler(from, &widget);
            paint();
            painted = true;
        },
        [&widget](std::string_view message) { reportPaintFailure(widget, message); });
    if (painted)
        paintSucceeded(widget);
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
