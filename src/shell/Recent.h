#pragma once

#include <QIcon>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/Result.h"

class QComboBox;
class QMenu;
class QSettings;

// The project files the user opened or saved last, most recent first. Offered in the File menu,
// the Open button's drop-down and the start wizard; kept in the per-user settings between runs.
class TRecentItems : public QObject {
    Q_OBJECT
public:
    static constexpr int DefaultMaxCount = 5;

    explicit TRecentItems(QObject* parent = nullptr);

    // Where the list lives between runs: the per-user settings file in the user's configuration
    // folder, and the group inside it.
    static std::unique_ptr<QSettings> userStore();
    static QString storeKey();

    int MaxCount() const { return m_maxCount; }
    // Takes effect at once: entries beyond the new maximum fall off the bottom.
    void SetMaxCount(int maxCount);

    // Puts `path` at the top; an entry naming the same file (letter case aside) is replaced, so
    // the spelling just used is the one kept.
    void Add(const QString& path);
    QString Entry(int position) const;
    int Count() const { return static_cast<int>(m_items.size()); }

    // Replaces the list with the one stored under `key`. A store without a usable "Count" gives
    // an empty list; never more than the maximum count are read.
    void Load(QSettings& store, const QString& key);
    // Replaces everything under `key` with "Count" and "Item0", "Item1", ...
    Result Save(QSettings& store, const QString& key) const;

    // Replaces the items of `menu` with one per entry; an empty list leaves the menu as it is
    // (so a menu never loses what it showed for want of a list).
    void FillMenu(QMenu* menu, const QIcon& icon = QIcon());
    // Lists every entry in order and selects the last one.
    void FillComboBox(QComboBox* combo) const;

    // The caption of the menu item for the entry at `position`.
    static QString menuCaption(int position, const QString& path);

Q_SIGNALS:
    // A menu item made by FillMenu was chosen; `position` is its entry's position (see Entry).
    void entryClicked(int position);

private:
    void trimToMaxCount();

    QStringList m_items;
    int m_maxCount = DefaultMaxCount;
};
