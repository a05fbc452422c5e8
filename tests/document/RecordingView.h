#pragma once

#include <QStringList>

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
    void showAlbumNames(const QStringList& names) override {
        calls.append(QStringLiteral("albums ") + names.join(QLatin1Char('|')));
    }
    void requestPreviewRefresh() override { calls.append(QStringLiteral("refresh")); }
    void applySkinType(const QString& type) override {
        calls.append(QStringLiteral("type ") + type);
    }
    void replaceAlbumItem(int index, const QString& text) override {
        calls.append(QStringLiteral("album item %1=").arg(index) + text);
    }
    void replaceSongItem(int index, const QString& text) override {
        calls.append(QStringLiteral("song item %1=").arg(index) + text);
    }
    void documentChanged() override { calls.append(QStringLiteral("changed")); }
};
