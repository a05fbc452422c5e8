#pragma once

#include <QTest>

#include "TestEnvironment.h"

// Like QTEST_MAIN / QTEST_GUILESS_MAIN, but first points every per-user location (home,
// configuration, data, temporary folder) into a private temporary folder, so a test never
// touches the user's files or another test's. GUI tests may start WebEngine (the preview):
// Chromium's sandbox cannot run as root, as the tests do in CI, and WebEngine wants shared
// OpenGL contexts set before the application exists.
#define BREL_TEST_MAIN_IMPL(TestObject, AppClass)                   \
    int main(int argc, char** argv) {                               \
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");                \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {       \
            qputenv("QT_QPA_PLATFORM", "offscreen");                \
        }                                                           \
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); \
        TestEnvironment environment;                                \
        AppClass app(argc, argv);                                   \
        app.setAttribute(Qt::AA_Use96Dpi, true);                    \
        TestObject tc;                                              \
        QTEST_SET_MAIN_SOURCE_PATH                                  \
        return QTest::qExec(&tc, argc, argv);                       \
    }

#define BREL_TEST_GUILESS_MAIN(TestObject) BREL_TEST_MAIN_IMPL(TestObject, QCoreApplication)
#ifdef QT_WIDGETS_LIB
#include <QApplication>
#define BREL_TEST_MAIN(TestObject) BREL_TEST_MAIN_IMPL(TestObject, QApplication)
#endif
