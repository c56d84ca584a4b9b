/*
 * Builds the view of a figure and adds it to the current diagram. The mode given at construction
 * decides how the header is read: with States the first quoted text selects the form through
 * stateForm and the second is the name, otherwise the form is the fixed one and the first text is
 * the name. Location, label and size come through the helpers of the base class.
 */
#include "reader/rosedatasub/rosedatadiagramfigure.h"

#include <cstring>
#include <string>
#include <string_view>

#include "reader/idocument.h"
#include "reader/rosemdlnode.h"
#include "reader/stringlist.h"

namespace talmo {

namespace {

// The quoted texts of a record header, unescaped, up to `count` of them.
std::size_t headerTexts(const char* header, std::string* texts, std::size_t count)
{
    std::size_t found = 0;
    for (const char* at = header; at && *at && found < count; ++at) {
        if (*at != '"')
            continue;
        std::string& text = texts[found++];
        text.clear();
        for (++at; *at && *at != '"'; ++at) {
            // The backslash is dropped and the character after it kept as it is, so an escaped
            // quote does not end the text.
            if (*at == '\\' && at[1])
                ++at;
            text += *at;
        }
        // An unclosed text still counts as found; leaving here keeps the outer loop from stepping
        // past the terminator.
        if (!*at)
            break;
    }
    return found;
}

// The last part of a qualified name ("Component View::intercom::defines").
std::string_view lastPart(std::string_view name)
{
    const std::size_t last = name.rfind("::");
    return last == std::string_view::npos ? name : name.substr(last + 2);
}

} // namespace

// The first two kinds must match exactly, while the others match anywhere in the text; an empty or
// unknown kind is a plain state.
DiagramView::Figure RoseDataDiagramFigure::stateForm(std::string_view kind)
{
    if (kind == "StartState")
        return DiagramView::FigureInitial;
    if (kind == "EndState")
        return DiagramView::FigureFinal;
    if (kind.find("History") != std::string_view::npos)
        return DiagramView::FigureHistory;
    if (kind.find("Choice") != std::string_view::npos || kind.find("Junction") != std::string_view::npos)
        return DiagramView::FigureChoice;
    return DiagramView::FigureState;
}

int RoseDataDiagramFigure::parse(IDocument& document, const RoseMdlNode& node)
{
    StringList& strings = document.strings();
    DiagramView view;
    view.figure = m_figure;
    const char* header = node.item(0);
    if (std::strchr(header, '@'))
        view.id = atNumber(header);

    // The name is a view into these strings, so they must stay unchanged until the label is
    // interned.
    std::string texts[2];
    const std::size_t quoted = headerTexts(header, texts, 2);
    std::string_view name = quoted > 0 ? std::string_view(texts[0]) : std::string_view();
    if (m_reads == States) {
        view.figure = stateForm(name);
        name = quoted > 1 ? std::string_view(texts[1]) : std::string_view();
    }

    // A swimlane stands where its figures do; the others need a place.
    if (!readLocation(node, view) && view.figure != DiagramView::FigureSwimlane)
        return ViewWithoutLocation;
    // The header name serves only when the ItemLabel child gives no text, and then only its last
    // part is used.
    view.label = itemLabel(document, node);
    if (!view.label)
        view.label = strings.intern(lastPart(name));

    bool horizontal = true;
    for (std::size_t i = 1; i < node.itemCount(); ++i) {
        const char* item = node.items()[i];
        if (startsWith(item, "quidu")) {
            if (const DocText quidu = quotedValue(item))
                view.quidu = strings.intern(*quidu);
        } else if (startsWith(item, "Parent_View")) {
            view.parentId = atNumber(item);
        } else if (startsWith(item, "sync_is_horizontal")) {
            horizontal = std::string_view(item).ends_with("TRUE");
        } else {
            readSize(item, view);
        }
    }
    // Only a bar can be upright, and without a sync_is_horizontal item it counts as horizontal.
    view.upright = view.figure == DiagramView::FigureBar && !horizontal;
    view.object = m_reads == Objects;
    if (Diagram* diagram = document.currentDiagram())
        diagram->addView(view);
    return Handled;
}

} // namespace talmo
