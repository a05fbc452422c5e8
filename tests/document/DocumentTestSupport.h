#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "TestEnvironment.h"
#include "document/PlayerDocument.h"
#include "platform/XmlFile.h"

// Copies tests/fixtures/document/<name> into `folder` as mp3player.xml; returns its path.
inline QString copyDocumentFixture(const ScratchFolder& folder, const QString& name) {
    return folder.write(QStringLiteral("mp3player.xml"),
                        readAll(fixturePath(QStringLiteral("document/") + name)));
}

// The file as pugixml writes it, so two files that differ only in layout compare equal.
inline QByteArray canonicalXml(const QByteArray& bytes) {
    XmlFile file;
    return file.loadBytes(bytes) ? file.serialize() : QByteArray("<not well-formed>");
}

// A writer that refuses every save, standing in for a disk that fails.
inline Result refuseToWrite(const QString&, const QByteArray&) {
    return Result::failure(QStringLiteral("No space left on device"));
}

// One line per child element of the root: its name, its attributes in stored order, and its
// content when it is text ("text:...") or CDATA ("cdata:...").
inline QStringList describeRootChildren(const QString& path) {
    XmlFile file;
    QStringList lines;
    if (!file.load(path)) {
        return lines;
    }
    for (pugi::xml_node child : file.document().document_element().children()) {
        if (child.type() != pugi::node_element) {
            continue;
        }
        QString line = QString::fromUtf8(child.name());
        for (pugi::xml_attribute attribute : child.attributes()) {
            line += QLatin1Char(' ') + QString::fromUtf8(attribute.name()) + QLatin1Char('=') +
                    QString::fromUtf8(attribute.value());
        }
        for (pugi::xml_node content : child.children()) {
            if (content.type() == pugi::node_cdata) {
                line += QStringLiteral(" cdata:") + QString::fromUtf8(content.value());
            } else if (content.type() == pugi::node_pcdata) {
                line += QStringLiteral(" text:") + QString::fromUtf8(content.value());
            }
        }
        lines.append(line);
    }
    return lines;
}
