// SPDX-License-Identifier: MIT

#pragma once

#include "collection.h"
#include "programfixture.h"

#include <QObject>
#include <QStringList>

#include <memory>

namespace ui::test {

/// The base of the windows' test classes. The application is set up as start-up sets it up, with the
/// desktop's beep silent, and every failure the guarded calls catch is recorded in m_failures, cleared
/// before each test: an error box would wait for a click that never comes. A test may put a sink of its
/// own in place; the next test records into m_failures again. With EachTest::CollectionAndProgram, each
/// test also gets a collection of its own and the five windows afresh, as at start-up. A class that needs
/// more calls these slots from its own.
class WindowsTest : public QObject, protected ProgramFixture {
    Q_OBJECT

public:
    /// What each test gets afresh besides an empty list of failures.
    enum class EachTest { FailuresOnly, CollectionAndProgram };

protected:
    explicit WindowsTest(EachTest eachTest = EachTest::FailuresOnly);

protected slots:
    // Not private: Qt Test runs a class's private slots as its test functions.
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

protected:
    std::unique_ptr<Collection> m_collection;
    QStringList m_failures;

private:
    void recordFailures();

    EachTest m_eachTest;
};

} // namespace ui::test
