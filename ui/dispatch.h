// SPDX-License-Identifier: MIT

#pragma once

#include <exception>
#include <functional>
#include <new>
#include <string_view>

namespace ui {

/// Reports a failed handler's message: the error box, unless a sink is installed.
void reportFailure(std::string_view message) noexcept;

using FailureSink = std::function<void(std::string_view message)>;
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
        reportFailure({});
    }
}

/// A slot that calls \a method of \a object under dispatch(), for pointer-to-member connections.
template <class T> auto handler(T* object, void (T::*method)())
{
    return [object, method] { dispatch([&] { (object->*method)(); }); };
}

} // namespace ui
