#pragma once

#include <QString>
#include <QTreeWidget>

// A tree of the file system's folders, read synchronously and lazily: a folder's children are
// read when it is first expanded or looked up, and read again on refresh(). Items keep their
// folder's name; a path is made from the names up to the root, so renaming an item's folder only
// needs a new text on that item.
class FolderTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit FolderTree(QWidget* parent = nullptr);

    // The item of `folder` (an absolute path), reading folders on the way; nullptr when the
    // folder does not exist. Hidden folders are found too, though not listed otherwise.
    QTreeWidgetItem* itemForPath(const QString& folder);
    // The child of `item` named `name` (exact), reading the children first if needed.
    QTreeWidgetItem* childNamed(QTreeWidgetItem* item, const QString& name);
    // Reads the children of `item` again when they were read before: new folders appear, gone
    // ones disappear, the others keep their items (and so their selection and expansion).
    void refresh(QTreeWidgetItem* item);

    // Shows the folder `oldPath`, renamed on disk to `newName`, under its new name; returns its
    // item (nullptr when its parent is gone).
    QTreeWidgetItem* showRenamed(const QString& oldPath, const QString& newName);

    // The item's folder path, without a trailing '/' (except for a root such as "/").
    static QString pathOf(const QTreeWidgetItem* item);
    QString pathAt(const QModelIndex& index) const { return pathOf(itemFromIndex(index)); }

private:
    void ensureChildren(QTreeWidgetItem* item);
    QTreeWidgetItem* insertChild(QTreeWidgetItem* parent, const QString& name);
};
