#pragma once

#include <QStringList>

#include "document/PlayerDocument.h"
#include "document/PlayerDocumentView.h"

// Records every call the document layer makes on its views, one line per call.
class RecordingView : public PlayerDocumentView {
public:
    QStringList calls;

    void clearDocumentViews() override { calls.append(QStringLiteral("clear")); }
    void setSkinId(const QString& skinId) override {
        calls.append(QStringLiteral("skin ") + skinId);
    }
    void showOption(const QString& id, const QString& value) override {
        calls.append(QStringLiteral("option ") + id + QLatin1Char('=') + value);
    }
    void showCaption(const QString& id, const QString& text) override {
        calls.append(QStringLiteral("caption ") + id + QLatin1Char('=') + text);
    }
    void showButton(int number, const QString& text, const QString& link, bool display) override {
        calls.append(
            QStringLiteral("button %1 %2 %3 %4")
                .arg(number)
                .arg(text, link, display ? QStringLiteral("shown") : QStringLiteral("hidden")));
    }
    void requestPreviewRefresh() override { calls.append(QStringLiteral("refresh")); }
    void applySkinType(const QString& type) override {
        calls.append(QStringLiteral("type ") + type);
    }
    void documentChanged() override { calls.append(QStringLiteral("changed")); }

    // Records too what the document announces to the album and song lists.
    void follow(PlayerDocument& document) {
        // The connections use the document as context and end when it is destroyed; until then
        // this view must stay alive, since each lambda appends through this.
        QObject::connect(&document, &PlayerDocument::albumRenamed, &document, [this](int album) {
            calls.append(QStringLiteral("album renamed %1").arg(album));
        });
        QObject::connect(
            &document, &PlayerDocument::songChanged, &document, [this](int album, int song) {
                calls.append(QStringLiteral("song changed %1/%2").arg(album).arg(song));
            });
        QObject::connect(&document, &PlayerDocument::documentReset, &document,
                         [this] { calls.append(QStringLiteral("reset")); });
    }
};
