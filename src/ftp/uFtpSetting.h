#pragma once

#include <QDialog>
#include <memory>

#include "platform/FtpClient.h"
#include "platform/QtUserDialogs.h"
#include "platform/Result.h"

struct AppSettings;

namespace Ui {
class TfrmFtpSetting;
}

// The FTP settings dialog: host, login, password, host directory, port and transfer mode, with
// a connection test that uses the values as typed. Created once at start-up and reused; every
// opening starts from the current settings.
class TfrmFtpSetting : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFtpSetting(QWidget* parent = nullptr);
    ~TfrmFtpSetting() override;

    // The message boxes go through `dialogs` (kept, not owned); Qt's own boxes until set.
    void setDialogs(UserDialogs* dialogs);

    // Fills the dialog from `settings` and shows it modally. On OK the FTP values it holds
    // replace those of `settings` and true is returned; otherwise `settings` is left alone.
    // Writing them to the settings file is the caller's part.
    bool execFor(AppSettings& settings);

    // Where accepted server fingerprints are kept; empty: the user's configuration folder.
    void setTrustFile(const QString& path) { m_trustFile = path; }

    // The two halves of execFor, for callers that show the dialog themselves.
    void fillFrom(const AppSettings& settings);
    void storeInto(AppSettings& settings) const;

private:
    void okClicked();
    void testConnectionClicked();
    void protocolChanged(int index);
    void chooseSshKey();
    void showProtocol();
    // Refuses a host with a scheme in it, saying so; true when the host may be used.
    bool hostAccepted();
    void inform(const QString& text);
    void showTestResult(const ResultOf<QString>& loginFolder);

    std::unique_ptr<Ui::TfrmFtpSetting> ui;
    QtUserDialogs m_qtDialogs;
    UserDialogs* m_dialogs = &m_qtDialogs;
    int m_testGeneration = 0;                   // which connection test the result label waits for
    FtpProtocol m_protocol = FtpProtocol::Ftp;  // the protocol the port text was chosen for
    QString m_trustFile;
};
