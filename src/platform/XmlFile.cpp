#include "platform/XmlFile.h"

#include <QFile>

#include <algorithm>
#include <atomic>

namespace {

// White-space-only text is dropped (pugixml's default); everything else a file holds is kept.
constexpr unsigned kParseFlags = pugi::parse_full;

// What a load may cost. The documents read here (player data, skin descriptors, language
// files) nest a few levels deep and hold a few thousand elements: a player data document is
// musicplayer/station/song/title and its text. Far deeper nesting is never a real document;
// it would make saving with indentation write depth-squared tabs and recursive walks overflow.
constexpr int kMaxDepth = 64;
constexpr qsizetype kMaxBytes = qsizetype(32) << 20;
constexpr qsizetype kMaxMarkup = 2000000;  // '<' characters: an upper bound on the elements

// The nesting depth of the deepest node, counted without recursion; stops early past `limit`.
int deepestLevel(const pugi::xml_document& document, int limit) {
    int depth = 1;
    int deepest = 0;
    pugi::xml_node node = document.first_child();
    while (node && deepest <= limit) {
        deepest = std::max(deepest, depth);
        if (const pugi::xml_node child = node.first_child()) {
            node = child;
            ++depth;
            continue;
        }
        while (node != document && !node.next_sibling()) {
            node = node.parent();
            --depth;
        }
        node = node == document ? pugi::xml_node() : node.next_sibling();
    }
    return deepest;
}

bool startsWithByteOrderMark(const QByteArray& bytes) {
    return bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFE\xFF") ||
           bytes.startsWith("\xFF\xFE") || bytes.startsWith(QByteArray("\x00\x00\xFE\xFF", 4));
}

// UTF-8 lead bytes from 0xC4 on start characters beyond U+00FF, which Latin-1 cannot hold.
bool needsMoreThanLatin1(const QByteArray& utf8) {
    for (const char c : utf8) {
        if (static_cast<unsigned char>(c) >= 0xC4) {
            return true;
        }
    }
    return false;
}

class ByteArrayWriter : public pugi::xml_writer {
public:
    explicit ByteArrayWriter(QByteArray& target) : m_target(target) {}
    void write(const void* data, size_t size) override {
        m_target.append(static_cast<const char*>(data), static_cast<qsizetype>(size));
    }

private:
    QByteArray& m_target;
};

QByteArray serializeAs(const pugi::xml_document& document, pugi::xml_encoding encoding,
                       bool byteOrderMark) {
    // The declaration node loaded with the file is written as it stands; none is invented.
    unsigned flags = pugi::format_indent | pugi::format_no_declaration;
    if (byteOrderMark) {
        flags |= pugi::format_write_bom;
    }
    QByteArray bytes;
    ByteArrayWriter writer(bytes);
    document.save(writer, "\t", flags, encoding);
    return bytes;
}

}  // namespace

XmlFile::XmlFile(Writer writer) : m_writer(std::move(writer)) {}

Result XmlFile::load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_document.reset();
        return Result::failure(file.errorString());
    }
    return load(file);
}

Result XmlFile::load(QIODevice& device) {
    QByteArray bytes;
    char chunk[65536];
    for (;;) {
        const qint64 count = device.read(chunk, sizeof chunk);
        if (count < 0) {
            m_document.reset();
            return Result::failure(device.errorString());
        }
        if (count == 0) {
            break;
        }
        bytes.append(chunk, count);
    }
    return loadBytes(bytes);
}

namespace {
std::atomic<quint64> g_parseCount{0};
}  // namespace

quint64 XmlFile::parseCount() {
    return g_parseCount.load(std::memory_order_relaxed);
}

Result XmlFile::loadBytes(const QByteArray& bytes) {
    g_parseCount.fetch_add(1, std::memory_order_relaxed);
    if (bytes.size() > kMaxBytes || bytes.count('<') > kMaxMarkup) {
        m_document.reset();
        return Result::failure(QStringLiteral("Document too large"));
    }
    const pugi::xml_parse_result parsed = m_document.load_buffer(
        bytes.constData(), static_cast<size_t>(bytes.size()), kParseFlags, pugi::encoding_auto);
    if (!parsed) {
        m_document.reset();
        return Result::failure(QString::fromUtf8(parsed.description()) +
                               QStringLiteral(" at offset %1").arg(parsed.offset));
    }
    if (deepestLevel(m_document, kMaxDepth) > kMaxDepth) {
        m_document.reset();
        return Result::failure(
            QStringLiteral("Document nested deeper than %1 levels").arg(kMaxDepth));
    }
    m_encoding = parsed.encoding;
    m_byteOrderMark = startsWithByteOrderMark(bytes);
    return Result::success();
}

void XmlFile::fallBackToUtf8() {
    for (pugi::xml_node node : m_document.children()) {
        if (node.type() == pugi::node_declaration) {
            pugi::xml_attribute encoding = node.attribute("encoding");
            if (encoding) {
                encoding.set_value("UTF-8");
            }
        }
    }
    m_encoding = pugi::encoding_utf8;
}

QByteArray XmlFile::serialize() {
    if (m_encoding == pugi::encoding_latin1) {
        // A Latin-1 file cannot hold every character a user may type; rather than writing '?'
        // for them, the file becomes UTF-8 and its declaration says so.
        if (needsMoreThanLatin1(serializeAs(m_document, pugi::encoding_utf8, false))) {
            fallBackToUtf8();
        }
    }
    return serializeAs(m_document, m_encoding, m_byteOrderMark);
}

Result XmlFile::save(const QString& path) {
    return m_writer(path, serialize());
}

Result XmlFile::save(QIODevice& device) {
    const QByteArray bytes = serialize();
    if (device.write(bytes) != bytes.size()) {
        return Result::failure(device.errorString());
    }
    return Result::success();
}
