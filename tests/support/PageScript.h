#pragma once

#include <QTest>
#include <QVariant>
#include <QWebEnginePage>

// Runs `script` in a web page and returns its value; invalid after a time-out.
inline QVariant evaluateIn(QWebEnginePage* page, const QString& script) {
    QVariant result;
    bool done = false;
    page->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 5000)) {
        return {};
    }
    return result;
}
