#pragma once

#include <exception>
#include <new>
#include <string_view>

namespace ui {

/// Shows the error box for a failed handler; defined by the application object.
void reportFailure(std::string_view message) noexcept;

/// Runs one event handler under its own catch: this is the only place where the program's code is called
/// from Qt, so no exception ever unwinds through a Qt frame. A failed handler stops where it failed, its
/// message goes to the error box, and the program goes on.
template <class F>
void dispatch(F&& handler) noexcept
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
template <class T>
auto handler(T* object, void (T::*method)())
{
    return [object, method] { dispatch([&] { (object->*method)(); }); };
}

} // namespace ui
