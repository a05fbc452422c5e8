#pragma once

#include <QString>
#include <QStringList>

// `stem` followed directly by the smallest n from 1 for which no entry of `taken` equals the
// result exactly (letter case counts): "New Album1", "New Song2".
inline QString NextNumberedName(const QString& stem, const QStringList& taken) {
    for (int n = 1;; ++n) {
        const QString name = stem + QString::number(n);
        if (!taken.contains(name, Qt::CaseSensitive)) {
            return name;
        }
    }
}
