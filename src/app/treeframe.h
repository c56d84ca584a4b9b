// The model tree beside the 3D view: the loaded model's instances nested as in the space,
// under the file's name and the "Use case view" and "Logical view" categories.
#pragma once

#include <QHash>
#include <QTreeWidget>

#include <deque>

#include "uml/objectinstance.h"

namespace talmo {
struct SpaceEntry;
} // namespace talmo

class CTreeFrame : public QTreeWidget {
    Q_OBJECT

public:
    static constexpr int columnWidth = 200; // at start
    static constexpr int minimumWidth = 60;

    explicit CTreeFrame(QWidget* parent = nullptr);

    void ClearTree();
    // The root item, labelled with the file name of the path.
    void SetRootFromPath(const QString& path);
    // One item per instance of every object, nested as the instances are.
    void FillFromSpace(const std::deque<talmo::SpaceEntry>& entries);
    // Selects the instance's item (none when it is not listed) and takes the focus.
    void SelectInstance(const talmo::ObjectInstance* instance);
    // The instance of the selected item; none for the root, a category or nothing.
    talmo::ObjectInstance* GetSelectedInstance() const;

    // The icon of an instance's owner by its type and, for members, its visibility; -1 for none.
    static int iconIndexFor(int type, int visibility);
    static QIcon icon(int index);

signals:
    // A right click on an item, which it selects: the context menu of the item's instance,
    // at a screen point.
    void objectMenuRequested(talmo::ObjectInstance* instance, const QPoint& globalPosition);
    // Enter on an item: "Show" for its instance.
    void showRequested(talmo::ObjectInstance* instance);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTreeWidgetItem* categoryItem(QTreeWidgetItem*& item, const QString& label);

    QTreeWidgetItem* m_root = nullptr;
    QTreeWidgetItem* m_useCaseCategory = nullptr;
    QTreeWidgetItem* m_logicalCategory = nullptr;
    QHash<const talmo::ObjectInstance*, QTreeWidgetItem*> m_items;
};
