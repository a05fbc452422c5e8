#pragma once

#include <QTest>

#include "TestEnvironment.h"

// Like QTEST_MAIN / QTEST_GUILESS_MAIN, but first points every per-user location (home,
// configuration, data, temporary folder) into a private temporary folder, so a test never
// touches the user's files or another test's.
#define BREL_TEST_MAIN_IMPL(TestObject, AppClass)                  \
    int main(int argc, char** argv) {                              \
        TestEnvironment environment;                               \
        AppClass app(argc, argv);                                  \
        app.setAttribute(Qt::AA_Use96Dpi, true);                   \
        TestObject tc;                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                 \
        return QTest::qExec(&tc, argc, argv);                      \
    }

#define BREL_TEST_GUILESS_MAIN(TestObject) BREL_TEST_MAIN_IMPL(TestObject, QCoreApplication)
#ifdef QT_WIDGETS_LIB
#include <QApplication>
#define BREL_TEST_MAIN(TestObject) BREL_TEST_MAIN_IMPL(TestObject, QApplication)
#endif
