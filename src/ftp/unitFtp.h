#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <functional>
#include <memory>

#include "ftp/AddressSuggestion.h"
#include "ftp/FtpUpload.h"
#include "ftp/TransferMeter.h"
#include "platform/FtpClient.h"
#include "platform/FtpListing.h"
#include "platform/QtUserDialogs.h"

struct AppSettings;
class FtpUpload;
class RemoteBrowser;
class QTreeWidgetItem;

namespace Ui {
class TfrmFtpModule;
}

// The upload window "Publish To FTP": shows where the publish folder goes, lets the user pick
// the folder on the server in a small remote browser, sends the folder there with progress,
// and suggests the web address of the uploaded page. One window serves one upload.
class TfrmFtpModule : public QDialog {
    Q_OBJECT
public:
    using UrlOpener = std::function<bool(const QString& address)>;

    explicit TfrmFtpModule(QWidget* parent = nullptr);
    ~TfrmFtpModule() override;

    // Makes a window for the publish folder with the current FTP settings, shows it modally and
    // releases it when it closes.
    static void StartUpload(QWidget* parent, const AppSettings& settings,
                            const QString& publishFolder, UserDialogs& dialogs);

    // What the window uploads and where; set once before it is shown. Showing the window scans
    // the publish folder and connects.
    void prepare(const FtpSettings& settings, const QString& hostDirectory,
                 const QString& publishFolder, const FtpTimeouts& timeouts = {});
    // The message boxes go through `dialogs` (kept, not owned); Qt's own boxes until set.
    void setDialogs(UserDialogs* dialogs);
    // Opens a web address; the desktop's browser unless a test sets another.
    void setUrlOpener(UrlOpener opener);

    // The two addresses of the "Complete" page.
    const PublishedAddress& address() const { return m_address; }

public Q_SLOTS:
    // Leaving the window (Cancel, Close, Esc, the close box): asks first while an upload runs.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void openConnection();
    void scanLocalFolder();
    void fillInformation();
    void showPage(const QString& name);
    void showRemote();
    void fillRemoteList(const QList<FtpEntry>& entries);
    void setRemoteEnabled(bool enabled);
    void showFailure(const QString& message);
    void identityRefused(int issue, const HostIdentity& presented, const QString& message);
    UploadOptions chosenOptions() const;
    void showChangesClicked();
    void suggestAddress(const QString& start, bool derive);

    void remoteItemActivated(QTreeWidgetItem* item);
    void createDirectoryClicked();
    void clickHere();
    void startClicked();
    void fileStarted(int index, int total, const QString& localPath, const QString& remotePath);
    void bytesSent(qint64 fileSent, qint64 fileSize, qint64 allSent, qint64 allBytes);
    void uploadCompleted(const QList<FtpEntry>& entries);

    std::unique_ptr<Ui::TfrmFtpModule> ui;
    QtUserDialogs m_qtDialogs;
    UserDialogs* m_dialogs = &m_qtDialogs;
    UrlOpener m_urlOpener;

    FtpSettings m_settings;
    FtpTimeouts m_timeouts;
    QString m_localRoot;  // the publish folder, ending with "/"
    QString m_remoteFolder = QStringLiteral("/");
    int m_localFileCount = 0;
    bool m_opened = false;
    bool m_canClose = true;
    PublishedAddress m_address;
    TransferMeter m_meter;
    QElapsedTimer m_clock;

    std::unique_ptr<RemoteBrowser> m_browser;
    FtpUpload* m_upload = nullptr;  // a child, made by "&Upload"
};
