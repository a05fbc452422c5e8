#include "playlist/MediaFiles.h"

#include "document/DocumentNodes.h"

namespace MediaFiles {

bool isRemote(const QString& value) {
    const QString address = value.trimmed();
    return address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}


QString comparable(QString path) {
    return path.replace(QLatin1Char('\\'), QLatin1Char('/')).toCaseFolded();
}

QSet<QString> referencedPaths(pugi::xml_node root, const char* field) {
    QSet<QString> paths;
    for (pugi::xml_node station : root.children("station")) {
        for (pugi::xml_node song : station.children("song")) {
            for (pugi::xml_node node : song.children(field)) {
                const QString value = DocumentNodes::elementText(node);
                if (!value.isEmpty() && !isRemote(value)) {
                    paths.insert(comparable(value));
                }
            }
        }
    }
    return paths;
}

}  // namespace MediaFiles
