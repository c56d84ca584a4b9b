/*
 * Builds a tree of the loaded objects' instances and turns menu requests and Enter on it into
 * signals that carry an instance. A new model goes through ClearTree, SetRootFromPath and
 * FillFromSpace in that order, since filling hangs its items under the root or under categories
 * made on demand. m_items leads from an instance to its item, and the address stored in the item
 * leads back, so both must be dropped together. Icons are painted in code, cached by index and
 * chosen by type and visibility.
 */
#include "treeframe.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPolygonF>
#include <QProxyStyle>
#include <QStyleFactory>

#include <memory>
#include <vector>

#include "space/layout.h"
#include "space/space.h"
#include "uml/iuobject.h"
#include "uml/iuodiagram.h"
#include "uml/uofigure.h"
#include "uml/umlcodes.h"

namespace {

// Holds the instance's address as a number; the root and the categories never set it, which is how
// they are told apart.
constexpr int instanceRole = Qt::UserRole;

// The application's style, except for the branches, which are drawn as the classic tree
// control draws them: dotted lines joining each item to its parent and its siblings, and
// a plus or minus box on the items that have children.
class BranchLinesStyle : public QProxyStyle {
public:
    // The factory hands over a style that the caller owns, or null if it has none of that name;
    // drawPrimitive then leaves the branches to the proxied style.
    BranchLinesStyle() : m_lines(QStyleFactory::create(QStringLiteral("Windows"))) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        if (element == PE_IndicatorBranch && m_lines)
            m_lines->drawPrimitive(element, option, painter, widget);
        else
            QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

private:
    std::unique_ptr<QStyle> m_lines;
};

// The 13 item pictures, drawn at 16 by 16 pixels.
QPixmap drawIcon(int index)
{
    // A QPixmap needs the application object, so no icon may be requested before that exists.
    QPixmap pixmap(16, 16);
    // A new pixmap starts with undefined contents, so without this fill stray pixels would
    // surround the shapes.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // With a pen one pixel wide, coordinates ending in .5 centre a line on a pixel row; whole
    // numbers would smear it over two rows under antialiasing.
    p.setPen(QPen(Qt::black, 1));
    // Draws the ball shared by operations and attributes. The visibility here is the offset 0 to 2
    // added by iconIndexFor, not the object's own value; 0 leaves the ball bare.
    auto member = [&](const QColor& colour, int visibility) {
        p.setBrush(colour);
        p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
        if (visibility == 1) { // protected: a key-like bar
            p.drawLine(QPointF(5, 8), QPointF(11, 8));
        } else if (visibility == 2) { // private: a padlock
            p.setBrush(Qt::black);
            p.drawRect(QRectF(6, 7, 4, 4));
        }
    };
    switch (index) {
    case 0: // class: a box with compartments
        p.setBrush(QColor(255, 250, 200));
        p.drawRect(QRectF(1.5, 2.5, 13, 11));
        p.drawLine(QPointF(1.5, 6.5), QPointF(14.5, 6.5));
        p.drawLine(QPointF(1.5, 10), QPointF(14.5, 10));
        break;
    case 1: // actor: a stick figure
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(5.5, 0.5, 5, 5));
        p.drawLine(QPointF(8, 5.5), QPointF(8, 11));
        p.drawLine(QPointF(3, 7.5), QPointF(13, 7.5));
        p.drawLine(QPointF(8, 11), QPointF(4, 15.5));
        p.drawLine(QPointF(8, 11), QPointF(12, 15.5));
        break;
    case 2: // use case: an ellipse
        p.setBrush(QColor(217, 191, 64));
        p.drawEllipse(QRectF(0.5, 3.5, 15, 9));
        break;
    case 3: // class diagram
    case 4: // use case diagram
    case 5: { // sequence diagram
        const QColor colours[3] = {QColor(204, 217, 26), QColor(89, 115, 115), QColor(51, 217, 51)};
        // The colour is found by position, so these cases must stay consecutive: index 5 takes
        // colours[2].
        p.setBrush(colours[index - 3]);
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.setBrush(QColor(230, 230, 230));
        p.drawRect(QRectF(1.5, 1.5, 13, 3));
        if (index == 5) {
            p.drawLine(QPointF(5, 6), QPointF(5, 14));
            p.drawLine(QPointF(11, 6), QPointF(11, 14));
            p.drawLine(QPointF(5, 9), QPointF(11, 9));
        }
        break;
    }
    case 6:
    case 7:
    case 8: member(QColor(217, 115, 179), index - 6); break;  // operations
    case 9:
    case 10:
    case 11: member(QColor(38, 204, 242), index - 9); break; // attributes
    case 12: { // package: a folder
        p.setBrush(QColor(204, 26, 64));
        p.drawPolygon(QPolygonF({{1.5, 4.5}, {6.5, 4.5}, {7.5, 2.5}, {14.5, 2.5}, {14.5, 13.5}, {1.5, 13.5}}));
        break;
    }
    case 13: // state diagram
    case 14: // activity diagram
    case 15: // component diagram
    case 16: { // deployment diagram: planes in their kinds' colours
        const QColor colours[4] = {QColor(77, 140, 217), QColor(77, 179, 140), QColor(230, 140, 51),
                                   QColor(140, 102, 191)};
        p.setBrush(colours[index - 13]);
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.setBrush(QColor(230, 230, 230));
        p.drawRect(QRectF(1.5, 1.5, 13, 3));
        break;
    }
    case 17: // state: a rounded box
        p.setBrush(QColor(204, 224, 255));
        p.drawRoundedRect(QRectF(1.5, 3.5, 13, 9), 3.5, 3.5);
        break;
    case 18: // activity: a rounded box, rounder
        p.setBrush(QColor(204, 242, 217));
        p.drawRoundedRect(QRectF(1.5, 3.5, 13, 9), 4.5, 4.5);
        break;
    case 19: // component: a box with two tabs on its left side
        p.setBrush(QColor(255, 224, 179));
        p.drawRect(QRectF(4.5, 1.5, 10, 13));
        p.drawRect(QRectF(1.5, 4, 6, 3));
        p.drawRect(QRectF(1.5, 9, 6, 3));
        break;
    case 20: { // node: a box in perspective
        p.setBrush(QColor(217, 204, 242));
        p.drawRect(QRectF(1.5, 4.5, 10, 10));
        // One outline covers both the top and the right face; the line drawn after it parts them
        // at the front's upper right corner.
        p.drawPolygon(QPolygonF({{1.5, 4.5}, {4.5, 1.5}, {14.5, 1.5}, {14.5, 11.5}, {11.5, 14.5}, {11.5, 4.5}}));
        p.drawLine(QPointF(11.5, 4.5), QPointF(14.5, 1.5));
        break;
    }
    case 21: { // note: a sheet with a folded corner
        p.setBrush(QColor(255, 255, 204));
        p.drawPolygon(QPolygonF({{2.5, 1.5}, {10.5, 1.5}, {13.5, 4.5}, {13.5, 14.5}, {2.5, 14.5}}));
        p.drawLine(QPointF(10.5, 1.5), QPointF(10.5, 4.5));
        p.drawLine(QPointF(10.5, 4.5), QPointF(13.5, 4.5));
        break;
    }
    default: break;
    }
    return pixmap;
}

} // namespace

CTreeFrame::CTreeFrame(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    auto* style = new BranchLinesStyle;
    // setStyle does not take ownership, so the tree is made the parent and deletes the style with
    // itself.
    style->setParent(this);
    setStyle(style);
    setIconSize(QSize(16, 16));
}

// Selects the item first and then reads the instance back from the selection, so the signal and
// the highlighted row agree. The instance is null when the item is the root or a category.
void CTreeFrame::contextMenuEvent(QContextMenuEvent* event)
{
    // A right click: the menu is for the item under the pointer, which the click selects
    // (acting on the item selected before would log another object than the one clicked).
    // The Menu key: for the current item, beside it.
    const bool byKey = event->reason() == QContextMenuEvent::Keyboard;
    QTreeWidgetItem* item = byKey ? currentItem() : itemAt(event->pos());
    // Empty space below the items gives no item, and a tree without instances has nothing to offer
    // a menu for.
    if (!item || m_items.isEmpty())
        return;
    setCurrentItem(item);
    if (byKey)
        scrollToItem(item);
    // Taken after the scroll, because the rectangle of an item out of view would put the menu
    // outside the tree. Both kinds of point are in viewport coordinates, as the mapping below
    // expects.
    const QPoint at = byKey ? visualItemRect(item).center() : event->pos();
    emit objectMenuRequested(GetSelectedInstance(), viewport()->mapToGlobal(at));
}

void CTreeFrame::keyPressEvent(QKeyEvent* event)
{
    // Enter on the number pad arrives with KeypadModifier set, so it has to count as unmodified
    // too.
    const bool plain = event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        // Shift+F10 does what the Menu key does.
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, {}, {});
        // The event carries an empty position, which is harmless because the keyboard path never
        // reads it.
        contextMenuEvent(&menu);
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && plain) {
        if (talmo::ObjectInstance* instance = GetSelectedInstance())
            emit showRequested(instance);
        // The key is consumed even when no instance is selected, so the base class does not act on
        // it as well.
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

// Paints each picture once and keeps it for the life of the program. An index out of range,
// including the -1 of iconIndexFor, gives an empty icon; a new picture needs both a case in
// drawIcon and a higher iconCount.
QIcon CTreeFrame::icon(int index)
{
    static QHash<int, QIcon> icons;
    constexpr int iconCount = 22; // the last is the note's
    if (index < 0 || index >= iconCount)
        return {};
    auto found = icons.find(index);
    if (found == icons.end())
        found = icons.insert(index, QIcon(drawIcon(index)));
    return *found;
}

int CTreeFrame::iconIndexFor(int type, int visibility)
{
    // Visibility 2 moves one picture on and 3 moves two, while other values stay at the first. An
    // operation with visibility 3 gets 6 + 2 = 8, which drawIcon paints with the padlock.
    const int step = visibility == 2 ? 1 : visibility == 3 ? 2 : 0;
    switch (type) {
    case talmo::ObjectType::Class: return 0;
    case talmo::ObjectType::Actor: return 1;
    case talmo::ObjectType::UseCase: return 2;
    case talmo::ObjectType::ClassDiagram: return 3;
    case talmo::ObjectType::UseCaseDiagram: return 4;
    case talmo::ObjectType::SequenceDiagram: return 5;
    case talmo::ObjectType::Operation: return 6 + step;
    case talmo::ObjectType::Attribute: return 9 + step;
    case talmo::ObjectType::Package: return 12;
    case talmo::ObjectType::StateDiagram: return 13;
    case talmo::ObjectType::ActivityDiagram: return 14;
    case talmo::ObjectType::ComponentDiagram: return 15;
    case talmo::ObjectType::DeploymentDiagram: return 16;
    case talmo::ObjectType::State: return 17;
    case talmo::ObjectType::Activity: return 18;
    case talmo::ObjectType::Component: return 19;
    case talmo::ObjectType::Node: return 20;
    case talmo::ObjectType::Note: return 21;
    default: return -1;
    }
}

// clear() deletes the items, so the map and the three pointers must be reset with it or they would
// dangle. Items hold bare instance addresses, so call this before those instances are destroyed.
void CTreeFrame::ClearTree()
{
    m_items.clear();
    clear();
    m_root = m_useCaseCategory = m_logicalCategory = nullptr;
}

void CTreeFrame::SetRootFromPath(const QString& path)
{
    // The file's name: after the last separator of either kind.
    const int slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    // Without a separator slash is -1 and mid(0) keeps the whole path; "a/b\c" gives "c".
    auto* root = new QTreeWidgetItem(QStringList{path.mid(slash + 1)});
    root->setIcon(0, icon(12));
    addTopLevelItem(root);
    // Deleting the old root also deletes everything below it but leaves m_items and the category
    // pointers as they are, so a filled tree has to go through ClearTree first.
    delete m_root;
    m_root = root;
}

// Takes the member pointer by reference so that the item made on first use is remembered there. A
// category therefore appears only once something belongs in it, and the two stand in order of
// first use.
QTreeWidgetItem* CTreeFrame::categoryItem(QTreeWidgetItem*& item, const QString& label)
{
    if (!item) {
        item = new QTreeWidgetItem(QStringList{label});
        item->setIcon(0, icon(12));
        if (m_root)
            m_root->addChild(item);
        else
            addTopLevelItem(item);
    }
    return item;
}

// Adds items for instances that are not yet listed, whatever order the entries come in. Items
// already present are skipped with their text and icon unchanged, so a renamed object shows its
// new name only after ClearTree and a fresh fill.
void CTreeFrame::FillFromSpace(const std::deque<talmo::SpaceEntry>& entries)
{
    std::vector<talmo::ObjectInstance*> chain;
    for (const talmo::SpaceEntry& entry : entries) {
        talmo::IUObject* object = entry.object->asObject();
        if (!object)
            continue;
        for (talmo::ObjectInstance* instance : object->instances()) {
            chain.clear();
            // Collects the path from the instance up to its outermost holder. For C inside B
            // inside A the chain is C, B, A, and the reverse walk below creates A, then B, then C.
            for (talmo::ObjectInstance* at = instance; at; at = at->parent)
                chain.push_back(at);
            for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
                talmo::ObjectInstance* current = *it;
                if (m_items.contains(current))
                    continue;
                const talmo::IUObject* owner = current->owner;
                QTreeWidgetItem* parent = nullptr;
                if (current->parent)
                    parent = m_items.value(current->parent);
                else if (talmo::layout::inUseCaseRow(owner->type()))
                    parent = categoryItem(m_useCaseCategory, tr("Use case view"));
                else if (talmo::isPlacedDiagramType(owner->type()) || owner->type() == talmo::ObjectType::Package)
                    parent = categoryItem(m_logicalCategory, tr("Logical view"));
                else
                    parent = m_root;
                // A diagram in the row of unheld ones is told by who holds it.
                const auto* diagram = dynamic_cast<const talmo::IUODiagram*>(owner);
                // An unnamed figure (an initial state, a decision, a fork) by its form.
                const auto* figure = dynamic_cast<const talmo::UOFigure*>(owner);
                const std::string text = diagram                                  ? diagram->listedName()
                                         : figure && owner->shownName()[0] == '\0' ? talmo::UOFigure::formText(figure->form())
                                                                                  : std::string(owner->shownName());
                auto* item = new QTreeWidgetItem(QStringList{QString::fromStdString(text)});
                item->setIcon(0, icon(iconIndexFor(owner->type(), owner->visibility())));
                item->setData(0, instanceRole, QVariant::fromValue(reinterpret_cast<quintptr>(current)));
                if (parent)
                    parent->addChild(item);
                else
                    addTopLevelItem(item);
                m_items.insert(current, item);
            }
        }
    }
}

// An unlisted or null instance clears the selection but leaves the current item in place, so
// GetSelectedInstance returns null while the Menu key still works from the current item.
void CTreeFrame::SelectInstance(const talmo::ObjectInstance* instance)
{
    if (QTreeWidgetItem* item = instance ? m_items.value(instance) : nullptr) {
        setCurrentItem(item);
        scrollToItem(item);
    } else {
        clearSelection();
    }
    setFocus();
}

talmo::ObjectInstance* CTreeFrame::GetSelectedInstance() const
{
    const QList<QTreeWidgetItem*> selected = selectedItems();
    if (selected.isEmpty())
        return nullptr;
    // An item without the role yields an invalid QVariant, which converts to 0 and so to a null
    // pointer.
    return reinterpret_cast<talmo::ObjectInstance*>(selected.first()->data(0, instanceRole).value<quintptr>());
}
