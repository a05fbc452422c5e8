#pragma once

#include <QDialog>

#include <functional>
#include <memory>

#include "publishing/PublishPipeline.h"

namespace Ui {
class TfrmPublishing;
}
struct AppSettings;

// The publishing dialog shown after a publish: where the result is, a preview of it, the embed
// code for the user's own pages, and the ways on to the embed wizard, the FTP settings and the
// upload. Created once at start-up and filled anew for every publish.
class TfrmPublishing : public QDialog {
    Q_OBJECT
public:
    // Opens a page; returns whether something accepted it.
    using PageOpener = std::function<bool(const QString& pagePath)>;

    explicit TfrmPublishing(QWidget* parent = nullptr);
    ~TfrmPublishing() override;

    // The settings whose FTP host and login decide whether "Upload" can start an upload.
    // Not owned; without settings "Upload" asks for the FTP settings.
    void setSettings(const AppSettings* settings);
    // How the published page is previewed; OpenUrl on the page file unless set.
    void setPageOpener(PageOpener opener);

    // Fills the dialog from a publish: the folder shown and the embed code built afresh.
    void setPublishResult(const PublishResult& result);
    const PublishResult& publishResult() const { return m_result; }
    // setPublishResult, then shows the dialog modally until it is closed.
    int showPublishResult(const PublishResult& result);

    // The embed code as shown.
    QString embedCode() const;
    // The address typed for full paths while that option is on: where the page will be seen.
    QString siteAddress() const;

Q_SIGNALS:
    // The caller shows the embed wizard modally for these values.
    void embedWizardRequested(const PublishResult& result);
    // The caller shows the FTP settings dialog and stores what it returns.
    void ftpSettingsRequested();
    // The caller uploads the folder and returns when the upload window is closed.
    void uploadRequested(const QString& publishFolder);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void connectControls();
    void buildEmbedCode();
    void updateAddressPrefix();
    void onFullPathToggled(bool on);
    void copyToClipboard();
    void previewPage();
    void openPublishFolder();
    void upload();

    std::unique_ptr<Ui::TfrmPublishing> ui;
    const AppSettings* m_settings = nullptr;
    PageOpener m_pageOpener;
    PublishResult m_result;
    QString m_addressPrefix;
};
