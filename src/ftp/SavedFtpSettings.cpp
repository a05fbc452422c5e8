/*
 * Copies the saved default FTP values into client settings field by field, reading the protocol
 * from its stored key and keeping the key file only for SFTP.
 */
#include "ftp/SavedFtpSettings.h"

#include "app/AppSettings.h"

FtpSettings SavedFtpSettings(const AppSettings& settings) {
    FtpSettings ftp;
    ftp.host = settings.defFtpHost;
    ftp.login = settings.defFtpUser;
    ftp.password = settings.defFtpPass;
    ftp.portText = settings.defFtpPort;
    ftp.transferMode = settings.defTransferMode;
    ftp.protocol = ProtocolFromKey(settings.defFtpProtocol);
    if (ftp.protocol == FtpProtocol::Sftp) {
        ftp.sshKeyFile = settings.defFtpKeyFile;
    }
    return ftp;
}
