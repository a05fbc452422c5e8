#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include "TestEnvironment.h"
#include "platform/XmlFile.h"

// Shared by the album and song editing tests: a project in `work/` below a scratch folder, so
// that files beside `work/` stand for everything outside the working folder.
namespace PlaylistFixtures {

inline QString s(const char* text) {
    return QString::fromUtf8(text);
}

inline QStringList list(std::initializer_list<const char*> texts) {
    QStringList result;
    for (const char* text : texts) {
        result.append(s(text));
    }
    return result;
}

// A player document whose root holds its options, then `stations` (markup).
inline QByteArray playerDocument(const QString& stations) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<musicplayer type=\"1\" id=\"blue\">\n"
           "<config id=\"show_song_url\" value=\"no\" enable=\"no\"/>\n" +
           stations.toUtf8() + "\n</musicplayer>\n";
}

// A song whose title is `title` and whose music file is "radio/<title>.mp3".
inline QString song(const QString& title) {
    return s("<song><title>%1</title><file>radio/%1.mp3</file></song>").arg(title);
}

// An album `name` holding a song per title.
inline QString album(const QString& name, const QStringList& titles = {}) {
    QString songs;
    for (const QString& title : titles) {
        songs += song(title);
    }
    return s("<station name=\"%1\">%2</station>").arg(name, songs);
}

// One line per album: "name: title title ..." with a song's title, or "?" for an element child
// without one, so a line shows what the song list would show.
inline QStringList describeAlbums(const QString& path) {
    XmlFile file;
    QStringList lines;
    if (!file.load(path)) {
        return {s("<unreadable>")};
    }
    for (pugi::xml_node station : file.document().document_element().children("station")) {
        QString line = QString::fromUtf8(station.attribute("name").value()) + QLatin1Char(':');
        for (pugi::xml_node child : station.children()) {
            if (child.type() == pugi::node_element) {
                const pugi::xml_node title = child.child("title");
                line += QLatin1Char(' ') +
                        (title ? QString::fromUtf8(title.text().get()) : QStringLiteral("?"));
            }
        }
        lines.append(line);
    }
    return lines;
}

// A scratch folder holding `work/mp3player.xml` with `document` and a one-byte file for each of
// `files` (paths relative to the scratch folder).
struct Project {
    ScratchFolder dir;
    QString workDir;
    QString documentPath;

    explicit Project(const QByteArray& document, const QStringList& files = {}) {
        workDir = dir.path() + s("work/");
        documentPath = dir.write(s("work/mp3player.xml"), document);
        for (const QString& file : files) {
            dir.write(file, "x");
        }
    }
    // Every file below the scratch folder but the document, sorted.
    QStringList files() const {
        QStringList result = filesBelow(dir.path());
        result.removeAll(s("work/mp3player.xml"));
        return result;
    }
    // A symbolic link `link` (relative to the scratch folder) to `target`.
    bool link(const QString& target, const QString& link) const {
        return QFile::link(target, dir.path() + link);
    }
};

inline QStringList sorted(QStringList list) {
    list.sort();
    return list;
}

}  // namespace PlaylistFixtures
