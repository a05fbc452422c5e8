/*
 * Keeps the recent project list as a string list capped at m_maxCount. Add moves a path to the top
 * and trims the bottom. Load and Save map the list to "Count" and "ItemN" values under a settings
 * key, while FillMenu and FillComboBox show it. Each menu item carries its position, so a click
 * emits entryClicked with it and the receiver reads the path back through Entry.
 */
#include "shell/Recent.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QSettings>
#include <algorithm>
#include <limits>

#include "platform/FileNames.h"

namespace {

const QString kCount = QStringLiteral("Count");

QString itemName(int position) {
    return QStringLiteral("Item") + QString::number(position);
}

QString valuePath(const QString& key, const QString& name) {
    return key + QLatin1Char('/') + name;
}

bool isDigits(const QString& text) {
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

// The number of entries the store announces; 0 when the value is missing, not a whole number or
// negative (a damaged store then reads as an empty list). Too large a number is only a bound:
// the caller reads no more than its maximum anyway.
int storedCount(QSettings& store, const QString& key) {
    const QVariant value = store.value(valuePath(key, kCount));
    bool ok = false;
    const qlonglong count = value.toLongLong(&ok);
    // A value too big for 64 bits fails the conversion but still counts if it is all digits.
    // Examples: "7" gives 7, "-3" gives 0, "abc" gives 0, and a 25-digit number gives the int
    // maximum, which Load then cuts to m_maxCount.
    if (!ok) {
        return isDigits(value.toString().trimmed()) ? std::numeric_limits<int>::max() : 0;
    }
    if (count < 0) {
        return 0;
    }
    return static_cast<int>(std::min<qlonglong>(count, std::numeric_limits<int>::max()));
}

}  // namespace

TRecentItems::TRecentItems(QObject* parent) : QObject(parent) {}

std::unique_ptr<QSettings> TRecentItems::userStore() {
    return std::make_unique<QSettings>(QSettings::UserScope,
                                       QStringLiteral("Brellin Durud Ridad Player"),
                                       QStringLiteral("brelplayer"));
}

QString TRecentItems::storeKey() {
    return QStringLiteral("Software/Brellin Durud Ridad Player/Recent");
}

void TRecentItems::SetMaxCount(int maxCount) {
    // A negative maximum counts as 0, which empties the list.
    m_maxCount = std::max(0, maxCount);
    trimToMaxCount();
}

void TRecentItems::Add(const QString& path) {
    if (path.isEmpty()) {
        return;
    }
    // Every entry FileNames::sameName matches is removed, and the new spelling goes first; with
    // the list full, the oldest entry falls off.
    m_items.removeIf([&path](const QString& entry) { return FileNames::sameName(entry, path); });
    m_items.prepend(path);
    trimToMaxCount();
}

QString TRecentItems::Entry(int position) const {
    // Out of range gives an empty string.
    return m_items.value(position);
}

void TRecentItems::Load(QSettings& store, const QString& key) {
    m_items.clear();
    // Items are read in order from Item0; a missing item reads as an empty string.
    const int count = std::min(storedCount(store, key), m_maxCount);
    for (int i = 0; i < count; ++i) {
        m_items.append(store.value(valuePath(key, itemName(i))).toString());
    }
}

Result TRecentItems::Save(QSettings& store, const QString& key) const {
    if (!store.isWritable()) {
        return Result::failure(
            QStringLiteral("Cannot write the recent projects to \"%1\".").arg(store.fileName()));
    }
    // Everything under the key goes first: saving 3 entries after 5 leaves no Item3 or Item4.
    store.remove(key);
    store.setValue(valuePath(key, kCount), Count());
    for (int i = 0; i < Count(); ++i) {
        store.setValue(valuePath(key, itemName(i)), m_items.at(i));
    }
    store.sync();
    // Checked after sync, so a failure to write to disk is reported too.
    if (store.status() != QSettings::NoError) {
        return Result::failure(
            QStringLiteral("Cannot write the recent projects to \"%1\".").arg(store.fileName()));
    }
    return Result::success();
}

QString TRecentItems::menuCaption(int position, const QString& path) {
    // A single '&' would make the next letter of the path the item's accelerator.
    QString shown = path;
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    // Example: position 3 and path a&b.ppl give "[&3]  a&&b.ppl"; position 37 gives "[&1]".
    return QStringLiteral("[&") + QString::number(position % 36) + QStringLiteral("]  ") + shown;
}

void TRecentItems::FillMenu(QMenu* menu, const QIcon& icon) {
    if (menu == nullptr || m_items.isEmpty()) {
        return;
    }
    menu->clear();
    for (int i = 0; i < Count(); ++i) {
        QAction* action = menu->addAction(icon, menuCaption(i, m_items.at(i)));
        // Each action emits the position captured when the menu was filled; clear deletes the old
        // actions along with their connections.
        action->setData(i);
        connect(action, &QAction::triggered, this, [this, i] { Q_EMIT entryClicked(i); });
    }
}

void TRecentItems::FillComboBox(QComboBox* combo) const {
    if (combo == nullptr) {
        return;
    }
    combo->clear();
    combo->addItems(m_items);
    // An empty list gives index -1, so nothing is selected.
    combo->setCurrentIndex(combo->count() - 1);
}

void TRecentItems::trimToMaxCount() {
    while (Count() > m_maxCount) {
        m_items.removeLast();
    }
}
