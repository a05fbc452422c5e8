#pragma once

#include <QByteArray>
#include <QString>

#include <pugixml.hpp>

#include "platform/AtomicWrite.h"
#include "platform/Result.h"

class QIODevice;

// An XML file held as a pugixml document. Loading drops text made only of white space and keeps
// CDATA sections, comments, processing instructions, the XML declaration and attribute order.
// Saving writes the tree back in the encoding the file was loaded in, with its declaration and,
// when it had one, its byte order mark.
class XmlFile {
public:
    // Where serialised bytes go on save; tests put a failing writer here.
    using Writer = FileWriter;

    explicit XmlFile(Writer writer = writeFileAtomically);

    // Loads a whole file or device. On failure the document is empty and the message says why.
    // Documents nested more than 64 levels deep, larger than 32 MiB or with more than two
    // million elements are refused: no document of the program comes near, and their cost
    // (memory, time, and depth-squared indentation on save) would be the attacker's to choose.
    Result load(const QString& path);
    Result load(QIODevice& device);
    Result loadBytes(const QByteArray& bytes);
    // How many documents all XmlFile objects of the process have parsed, so tests and
    // benchmarks can count what a command costs.
    static quint64 parseCount();

    Result save(const QString& path);
    Result save(QIODevice& device);
    // The bytes save() writes.
    QByteArray serialize();

    pugi::xml_document& document() { return m_document; }
    const pugi::xml_document& document() const { return m_document; }
    pugi::xml_encoding encoding() const { return m_encoding; }
    bool hasByteOrderMark() const { return m_byteOrderMark; }

private:
    void fallBackToUtf8();

    Writer m_writer;
    pugi::xml_document m_document;
    pugi::xml_encoding m_encoding = pugi::encoding_utf8;
    bool m_byteOrderMark = false;
};
