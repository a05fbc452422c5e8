#pragma once

#include <QApplication>
#include <QTest>

#include "TestEnvironment.h"

// A test main for tests that start WebEngine: Chromium's sandbox cannot run as root (as the
// tests do in CI), without a display the offscreen platform is used, and WebEngine wants
// shared OpenGL contexts set before the application exists.
#define BREL_WEBENGINE_TEST_MAIN(TestObject)                        \
    int main(int argc, char** argv) {                               \
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");                \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {       \
            qputenv("QT_QPA_PLATFORM", "offscreen");                \
        }                                                           \
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); \
        TestEnvironment environment;                                \
        QApplication app(argc, argv);                               \
        app.setAttribute(Qt::AA_Use96Dpi, true);                    \
        TestObject tc;                                              \
        QTEST_SET_MAIN_SOURCE_PATH                                  \
        return QTest::qExec(&tc, argc, argv);                       \
    }
