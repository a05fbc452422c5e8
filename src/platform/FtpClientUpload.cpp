// FtpClient: sending files.

#include <QDir>
#include <QFile>
#include <memory>

#include "platform/FtpClient.h"
#include "platform/FtpSession.h"

namespace {

struct UploadState {
    QFile* file = nullptr;
    qint64 size = 0;  // asked once: QFile::size() asks the system each time
    const FtpClient::Progress* progress = nullptr;
    const std::atomic<bool>* abandoned = nullptr;
    qint64 offset = 0;  // bytes the server had before this transfer
    qint64 read = 0;    // bytes handed to libcurl in this transfer
    bool readFailed = false;
    bool cancelled = false;
};

size_t readChunk(char* buffer, size_t size, size_t count, void* userData) {
    auto* state = static_cast<UploadState*>(userData);
    const qint64 read = state->file->read(buffer, qint64(size * count));
    if (read < 0) {
        state->readFailed = true;
        return CURL_READFUNC_ABORT;
    }
    state->read += read;
    return size_t(read);
}

// libcurl moves to the resume point by seeking; without this it would read and drop every
// byte before it.
int seekFile(void* userData, curl_off_t offset, int origin) {
    auto* state = static_cast<UploadState*>(userData);
    if (origin != SEEK_SET || !state->file->seek(qint64(offset))) {
        return CURL_SEEKFUNC_CANTSEEK;
    }
    return CURL_SEEKFUNC_OK;
}

int reportProgress(void* userData, curl_off_t, curl_off_t, curl_off_t, curl_off_t sent) {
    auto* state = static_cast<UploadState*>(userData);
    if (state->abandoned->load() ||
        (*state->progress && !(*state->progress)(state->offset + qint64(sent), state->size))) {
        state->cancelled = true;
        return 1;
    }
    return 0;
}

}  // namespace

Result CheckStoredSize(qint64 stored, qint64 expected) {
    if (stored >= 0 && stored != expected) {
        return Result::failure(
            QStringLiteral("The server kept %1 of the %2 bytes sent.").arg(stored).arg(expected));
    }
    return Result::success();
}

Result FtpClient::uploadFile(const QString& localPath, const QString& remotePath,
                             const Progress& progress, UploadStart start, SizeCheck check) {
    m_lastUpload = {};
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly)) {
        return Result::failure(QStringLiteral("Cannot open %1: %2")
                                   .arg(QDir::toNativeSeparators(localPath), file.errorString()));
    }
    const ResultOf<QString> connected = connectedPath(remotePath);
    if (!connected) {
        return connected.status();
    }
    const QString& absolute = connected.value();
    UploadState state{&file, file.size(), &progress, &m_abandoned};
    if (start == UploadStart::Resume) {
        state.offset = resumeOffset(absolute, state.size);
    }
    CURL* curl = m_session->begin(urlFor(absolute, false));
    if (curl != nullptr) {
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        // Fewer, larger writes than the default 64 KB for the large media files.
        curl_easy_setopt(curl, CURLOPT_UPLOAD_BUFFERSIZE, 512L * 1024L);
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, &readChunk);
        curl_easy_setopt(curl, CURLOPT_READDATA, &state);
        curl_easy_setopt(curl, CURLOPT_SEEKFUNCTION, &seekFile);
        curl_easy_setopt(curl, CURLOPT_SEEKDATA, &state);
        curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(state.size));
        curl_easy_setopt(curl, CURLOPT_RESUME_FROM_LARGE, curl_off_t(state.offset));
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &reportProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &state);
    }
    // FTP asks for the size right after the transfer, in the same exchange; "*" keeps a server
    // without SIZE from failing the upload.
    const bool checkNow = check == SizeCheck::Now;
    const std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> sizeQuery(
        sftp() || !checkNow
            ? nullptr
            : curl_slist_append(nullptr, QByteArray("*SIZE " + absolute.toUtf8()).constData()),
        &curl_slist_free_all);
    if (curl != nullptr && sizeQuery) {
        curl_easy_setopt(curl, CURLOPT_POSTQUOTE, sizeQuery.get());
    }
    const Result sent = m_session->perform();
    m_lastUpload = {state.offset, state.read};
    if (state.readFailed) {
        return Result::failure(QStringLiteral("Cannot read %1: %2")
                                   .arg(QDir::toNativeSeparators(localPath), file.errorString()));
    }
    if (state.cancelled) {
        return Result::failure(QStringLiteral("The upload was cancelled."));
    }
    if (!sent) {
        return sent;
    }
    if (!checkNow) {
        return sent;
    }
    return sftp() ? checkStoredSize(absolute, state.size) : checkSizeReply(state.size);
}

Result FtpClient::checkSizeReply(qint64 expected) {
    const int code = m_session->lastReplyCode();
    if (code == 550) {
        return Result::failure(QStringLiteral("The server does not have the file it received: %1")
                                   .arg(QString::fromUtf8(m_session->lastReplyText())));
    }
    bool number = false;
    const qint64 stored = m_session->lastReplyText().trimmed().toLongLong(&number);
    // 213 with the size, or a server that cannot tell
    return CheckStoredSize(code == 213 && number ? stored : -1, expected);
}

qint64 FtpClient::resumeOffset(const QString& absolute, qint64 size) {
    const qint64 held = remoteSize(absolute).valueOr(-1);
    if (held < 0 || held > size) {
        return 0;  // nothing there, or not a part of this file
    }
    return held;
}

// A server whose disk is full may keep part of a file and still report success; its own count
// of the bytes it holds is the proof.
Result FtpClient::checkStoredSize(const QString& absolute, qint64 expected) {
    const ResultOf<qint64> asked = remoteSize(absolute);
    if (!asked) {
        return Result::failure(
            QStringLiteral("The server cannot tell the size of the file it received: %1")
                .arg(asked.message()));
    }
    return CheckStoredSize(asked.value(), expected);
}
