/*
 * Builds a tree from the drives and reads each folder's subfolders only on demand. Expansion or a
 * path lookup calls ensureChildren, which marks the item and runs refresh. refresh reconciles the
 * existing children with the disk, and insertChild puts new ones in sorted position, so surviving
 * items keep their state. Child items store no path: pathOf rebuilds it from the root's stored
 * path plus each ancestor's text.
 */
#include "shell/FolderTree.h"

#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QSet>

#include <memory>

#include "platform/FileNames.h"

namespace {

// Marks an item whose children have been read.
constexpr int kChildrenRead = Qt::UserRole + 1;
// A root item's own path ("/", "C:/").
constexpr int kRootPath = Qt::UserRole + 2;

QIcon folderIcon() {
    static const QIcon icon = QFileIconProvider().icon(QFileIconProvider::Folder);
    return icon;
}

QStringList listedFolders(const QString& folder) {
    // Only directories, sorted case-insensitively; hidden folders are left out because
    // QDir::Hidden is not in the filter.
    return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot,
                                  QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
}

bool namesBefore(const QString& a, const QString& b) {
    return QString::localeAwareCompare(a.toCaseFolded(), b.toCaseFolded()) < 0;
}

}  // namespace

FolderTree::FolderTree(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(1);
    setHeaderHidden(true);
    for (const QFileInfo& drive : QDir::drives()) {
        auto* root = new QTreeWidgetItem(this, {drive.absoluteFilePath()});
        root->setData(0, kRootPath, drive.absoluteFilePath());
        root->setIcon(0, folderIcon());
        // Roots show an expand arrow before anything is read, because their children are only read
        // on expansion or lookup.
        root->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
    connect(this, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* item) { ensureChildren(item); });
}

QString FolderTree::pathOf(const QTreeWidgetItem* item) {
    if (item == nullptr) {
        return {};
    }
    if (item->parent() == nullptr) {
        return item->data(0, kRootPath).toString();
    }
    return FileNames::withSeparator(pathOf(item->parent())) + item->text(0);
}

QTreeWidgetItem* FolderTree::itemForPath(const QString& folder) {
    // Example: "C:\Music\" becomes "C:/Music". The path must exist as a directory before any tree
    // item is read.
    const QString clean = QDir::cleanPath(QDir::fromNativeSeparators(folder));
    if (clean.isEmpty() || !QFileInfo(clean).isDir()) {
        return nullptr;
    }
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = topLevelItem(i);
        const QString root = pathOf(item);
        // The first root the path starts with is used. The rest is split on '/' and walked one
        // name at a time: "/home/a" under "/" gives "home", then "a".
        if (!clean.startsWith(root)) {
            continue;
        }
        const QStringList names =
            clean.mid(root.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
        for (const QString& name : names) {
            item = childNamed(item, name);
            if (item == nullptr) {
                return nullptr;
            }
        }
        return item;
    }
    return nullptr;
}

QTreeWidgetItem* FolderTree::childNamed(QTreeWidgetItem* item, const QString& name) {
    ensureChildren(item);
    for (int i = 0; i < item->childCount(); ++i) {
        if (item->child(i)->text(0) == name) {
            return item->child(i);
        }
    }
    // Hidden folders are not listed, but a path through one still leads somewhere.
    if (QFileInfo(FileNames::withSeparator(pathOf(item)) + name).isDir()) {
        return insertChild(item, name);
    }
    return nullptr;
}

void FolderTree::refresh(QTreeWidgetItem* item) {
    // Items never read are left alone; they are read fresh when first expanded or looked up.
    if (item == nullptr || !item->data(0, kChildrenRead).toBool()) {
        return;
    }
    const QString folder = FileNames::withSeparator(pathOf(item));
    QSet<QString> present;
    // Walks backwards so that taking out a child does not shift the indexes still to visit; the
    // unique_ptr deletes the taken item.
    for (int i = item->childCount() - 1; i >= 0; --i) {
        QTreeWidgetItem* child = item->child(i);
        if (QFileInfo(folder + child->text(0)).isDir()) {
            // A hidden folder that childNamed inserted stays here while it is still a directory,
            // even though the listing below never returns it.
            present.insert(child->text(0));
        } else {
            std::unique_ptr<QTreeWidgetItem> gone(item->takeChild(i));
        }
    }
    for (const QString& name : listedFolders(folder)) {
        if (!present.contains(name)) {
            insertChild(item, name);
        }
    }
    // Once read, the arrow only shows when children were found.
    item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

QTreeWidgetItem* FolderTree::showRenamed(const QString& oldPath, const QString& newName) {
    const QFileInfo old(oldPath);
    QTreeWidgetItem* parent = itemForPath(old.path());
    if (parent == nullptr) {
        return nullptr;
    }
    for (int i = 0; i < parent->childCount(); ++i) {
        if (parent->child(i)->text(0) == old.fileName()) {
            parent->child(i)->setText(0, newName);
            return parent->child(i);
        }
    }
    // When the old name is not among the children, the parent is read again (or read for the first
    // time by childNamed) and the new name looked up.
    refresh(parent);
    return childNamed(parent, newName);
}

void FolderTree::ensureChildren(QTreeWidgetItem* item) {
    if (item->data(0, kChildrenRead).toBool()) {
        return;
    }
    item->setData(0, kChildrenRead, true);
    refresh(item);
}

QTreeWidgetItem* FolderTree::insertChild(QTreeWidgetItem* parent, const QString& name) {
    auto* child = new QTreeWidgetItem({name});
    child->setIcon(0, folderIcon());
    // Child items are editable and roots are not.
    child->setFlags(child->flags() | Qt::ItemIsEditable);
    child->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    int row = 0;
    // Linear scan to the first child that does not sort before the name: inserting "b" among "A",
    // "C" gives row 1.
    while (row < parent->childCount() && namesBefore(parent->child(row)->text(0), name)) {
        ++row;
    }
    parent->insertChild(row, child);
    return child;
}
