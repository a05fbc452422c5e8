#pragma once

#include <QString>
#include <QStringList>

// What the player data document hands to the main window's editors: they are filled from the
// file on load. The album and song lists follow the document's signals through their models.
class PlayerDocumentView {
public:
    virtual ~PlayerDocumentView() = default;

    // Clears the album name and song editors (the hidden comment box too) and forgets the
    // pending edit.
    virtual void clearDocumentViews() = 0;
    // The `id` of the document root: the skin the project uses.
    virtual void setSkinId(const QString& skinId) = 0;
    // One player option (`config` value) for its control.
    virtual void showOption(const QString& id, const QString& value) = 0;
    // One label text (`caption`) for its edit in the options dialog.
    virtual void showCaption(const QString& id, const QString& text) = 0;
    // Link button 1 to 3; filling these edits is not a user edit.
    virtual void showButton(int number, const QString& text, const QString& link, bool display) = 0;
    // Asks for the preview to reread the file.
    virtual void requestPreviewRefresh() = 0;
    // The root's `type` for the skin-type handling (enable flags, player size).
    virtual void applySkinType(const QString& type) = 0;
    // A change reached the file: mark the project modified.
    virtual void documentChanged() = 0;
};

// A view that shows nothing: for work on a document without a window (the command line,
// benchmarks).
class SilentDocumentView : public PlayerDocumentView {
public:
    void clearDocumentViews() override {}
    void setSkinId(const QString&) override {}
    void showOption(const QString&, const QString&) override {}
    void showCaption(const QString&, const QString&) override {}
    void showButton(int, const QString&, const QString&, bool) override {}
    void requestPreviewRefresh() override {}
    void applySkinType(const QString&) override {}
    void documentChanged() override {}
};
