#include "shell/MainCaption.h"

#include <QFileInfo>

QString MainCaption(const QString& programCaption, bool projectOpen, const QString& projectFile) {
    if (!projectOpen) {
        return programCaption;
    }
    QString name =
        projectFile.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(projectFile).fileName();
    // A literal "[*]" in a file name would be taken for the placeholder; Qt reads "[*][*]" as
    // the text "[*]".
    name.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    return name + QStringLiteral("[*] \u2014 ") + programCaption;
}
