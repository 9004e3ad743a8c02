// SPDX-License-Identifier: MIT

#include "windowstest.h"

#include "dispatch/failures.h"
#include "shell/desktop.h"
#include "startup/startup.h"

#include <QApplication>

#include <string_view>

namespace ui::test {

// Sets the application up once per class, then gives each test an empty failure list and, if
// m_eachTest asks, a collection and program of its own.
WindowsTest::WindowsTest(EachTest eachTest)
    : m_eachTest(eachTest)
{
}

void WindowsTest::initTestCase()
{
    app::startup::setUpApplication(*qApp);
    ui::shell::setBeep([] {});
    recordFailures();
}

void WindowsTest::init()
{
    m_failures.clear();
    recordFailures(); // again: a test may have put a sink of its own in its place
    if (m_eachTest == EachTest::CollectionAndProgram) {
        // Before the program, so that relative paths already resolve in the scratch folder when
        // the windows are made.
        m_collection = std::make_unique<Collection>();
        makeProgram();
    }
}

void WindowsTest::cleanup()
{
    if (m_eachTest == EachTest::CollectionAndProgram) {
        // Reverse order of init: the program goes while its working folder still exists.
        destroyProgram();
        m_collection.reset();
    }
}

void WindowsTest::cleanupTestCase()
{
    destroyProgram();
    m_collection.reset();
    // The sink captures this, so it must not stay set once the test object is gone.
    ui::dispatch::setFailureSink({});
}

void WindowsTest::recordFailures()
{
    ui::dispatch::setFailureSink(
        [this](std::string_view m) { m_failures << QString::fromUtf8(m.data(), qsizetype(m.size())); });
}

} // namespace ui::test
