#include "publishing/EmbedCode.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include "publishing/PageFilling.h"

namespace EmbedCode {

namespace {

// The text of template bytes: decoded by their byte-order mark, UTF-8 without one.
QString decodedText(const QByteArray& bytes) {
    struct Mark {
        QByteArrayView bytes;
        QStringConverter::Encoding encoding;
    };
    static const Mark kMarks[] = {
        {QByteArrayView("\xEF\xBB\xBF"), QStringConverter::Utf8},
        {QByteArrayView("\xFF\xFE"), QStringConverter::Utf16LE},
        {QByteArrayView("\xFE\xFF"), QStringConverter::Utf16BE},
    };
    for (const Mark& mark : kMarks) {
        if (bytes.startsWith(mark.bytes)) {
            QStringDecoder decoder(mark.encoding, QStringConverter::Flag::Stateless);
            return decoder.decode(QByteArrayView(bytes).sliced(mark.bytes.size()));
        }
    }
    return QString::fromUtf8(bytes);
}

}  // namespace

QStringList TemplateLines(const QByteArray& bytes) {
    const QString text = decodedText(bytes);
    if (text.isEmpty()) {
        return {};
    }
    static const QRegularExpression kLineBreak(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = text.split(kLineBreak);
    if (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r'))) {
        lines.removeLast();
    }
    return lines;
}

std::optional<QStringList> ReadTemplate(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFile::NoError) {
        return std::nullopt;
    }
    return TemplateLines(bytes);
}

QString AddressPrefix(const QString& address) {
    const QString trimmed = address.trimmed();
    return trimmed.endsWith(QLatin1Char('/')) ? trimmed : trimmed + QLatin1Char('/');
}

QString FillLine(QString line, const PublishResult& result, const QString& addressPrefix) {
    line.replace(QLatin1String(PagePlaceholders::kWidth), result.width);
    line.replace(QLatin1String(PagePlaceholders::kHeight), result.height);
    line.replace(QLatin1String(PagePlaceholders::kBaseFolder), addressPrefix + result.baseFolder);
    return line;
}

QString Build(const QStringList& lines, const PublishResult& result, const QString& addressPrefix) {
    QStringList filled;
    filled.reserve(lines.size());
    for (const QString& line : lines) {
        filled.append(FillLine(line, result, addressPrefix));
    }
    return filled.join(QLatin1Char('\n'));
}

}  // namespace EmbedCode
