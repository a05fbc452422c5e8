#pragma once

#include <QDialog>

#include <functional>
#include <memory>

#include "platform/UserDialogs.h"
#include "publishing/EmbedInsertion.h"
#include "publishing/PublishPipeline.h"

namespace Ui {
class TfrmEmbedWizard;
}

// The embed wizard: in four steps it puts the embed code into one of the user's own pages at
// the embed symbol they pasted in, and writes the finished page into the publish folder. Created
// once at start-up, parented to the main window, and reused: a page chosen in an earlier run
// stays chosen until the user browses again.
class TfrmEmbedWizard : public QDialog {
    Q_OBJECT
public:
    using PageOpener = std::function<bool(const QString& pagePath)>;

    explicit TfrmEmbedWizard(QWidget* parent = nullptr);
    ~TfrmEmbedWizard() override;

    // Message boxes and the file dialog go through `dialogs` (not owned; must outlive the
    // wizard). Without it, nothing is shown and no page can be chosen.
    void setDialogs(UserDialogs* dialogs);
    // How the finished page is previewed; OpenUrl on the page file unless set.
    void setPageOpener(PageOpener opener);

    // Takes the values of the latest publish and starts over at step 1.
    void prepare(const PublishResult& result);
    // prepare(), then shows the wizard modally; returns the dialog's result code.
    int runFor(const PublishResult& result);

private:
    void connectControls();
    void showStep(int step);
    void copySymbol();
    void browsePage();
    void rejectPage(UserDialogs::Kind kind, const QString& text);
    void previewCoding();
    void showCoding();
    void processPage();
    void fillSampleTrees();
    void previewPage();
    void tell(UserDialogs::Kind kind, const QString& text);

    std::unique_ptr<Ui::TfrmEmbedWizard> ui;
    UserDialogs* m_dialogs = nullptr;
    PageOpener m_pageOpener;
    PublishResult m_result;
    QString m_pageName;
    QString m_pageExtension;
    QString m_writtenPath;
    EmbedInsertion::SplitPage m_page;
    QStringList m_embed;
};
