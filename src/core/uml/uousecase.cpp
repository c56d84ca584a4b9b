/*
 * Draws a use case as a disc with a count and a name panel, and opens or closes its sub-diagrams
 * on command. The work is done on appearances: opening finds each sub-diagram's instance below
 * this use case, starts its move and resize on the scene, then shifts the neighbours' open
 * sub-diagrams aside. Neither command takes effect while a sub-diagram of a use case on the same
 * diagram is busy.
 */
#include "uml/uousecase.h"

#include <GL/gl.h>

#include <string>

#include "graphics/graphics.h"
#include "uml/elementcommands.h"
#include "uml/iuodiagram.h"
#include "uml/scene.h"
#include "uml/umlcodes.h"

namespace talmo {

UOUseCase::UOUseCase()
{
    setType(ObjectType::UseCase);
    size = 10.0f;
}

void UOUseCase::draw()
{
    IUObject::draw();
    if (!graphics())
        return;
    Graphics& g = *graphics();
    const float w = g.textWidth(m_name) * 0.5f + 0.5f;
    glPushMatrix();
    applyTransform();
    glScalef(scale, scale, scale);
    glTranslatef(0, 0, 0.5f);

    // The disc with the number of sub-diagrams ("-" for none) on it.
    glPushMatrix();
    const Color body = defaultBodyColor();
    g.setColor(body.r, body.g, body.b);
    glPushMatrix();
    // Unequal factors flatten the disc to an ellipse, 5 wide to 3 high.
    glScalef(1.125f, 0.675f, 0.1f);
    g.drawDisc(size);
    glPopMatrix();
    glTranslatef(0, 0, 0.5f);
    glScalef(3, 3, 1);
    const int count = subDiagramCount();
    const std::string countText = count > 0 ? std::to_string(count) : "-";
    glTranslatef(-g.textWidth(countText) * 0.5f, -0.375f, 0);
    g.setColor(0, 0, 0);
    if (count == 0) {
        // The alpha belongs to the shared graphics object, so it is put back after the faint "-".
        const float previousAlpha = g.alpha;
        g.setAlpha(0.5f);
        glEnable(GL_BLEND);
        g.drawString(countText);
        glDisable(GL_BLEND);
        g.setAlpha(previousAlpha);
    } else {
        g.drawString(countText);
    }
    glPopMatrix();

    // The name above the disc, upright.
    glPushMatrix();
    // With an alpha other than 1 the name is drawn at half size and higher: for size 10 it rises
    // 5, then 5 halved units, 7.5 in all instead of 5.
    if (alpha != 1.0f) {
        glTranslatef(0, size * 0.5f, 0);
        glScalef(0.5f, 0.5f, 1);
    }
    glTranslatef(0, size * 0.5f, 0);
    g.setColor(0, 0, 0);
    // The negative axes turn the name back by the object's own x and z angles.
    glRotatef(rotation.x, -1, 0, 0);
    glRotatef(rotation.z, 0, 0, -1);
    glTranslatef(0, 1.5f, 0);
    g.drawPanel(2 * w, 1.5f, color.r, color.g, color.b, 0.5f);
    glScalef(2, 2, 1);
    glTranslatef(0, -0.25f, 0);
    if (m_name) {
        g.centerText(m_name);
        g.drawString(m_name);
    }
    glPopMatrix();

    if (highlighted) {
        glPushMatrix();
        glScalef(1, 1, scale);
        g.beginHighlight(0.25f);
        glScalef(1.125f, 0.675f, 0.1f);
        g.drawDisc(size * 1.1f);
        g.endHighlight();
        glPopMatrix();
    }
    glPopMatrix();
}

void UOUseCase::handleCommand(ObjectInstance* instance, int command, Scene* target, int source)
{
    if (!instance)
        return;
    switch (command) {
    case Command::Show:
        openSubDiagrams(instance, target, source);
        break;
    case Command::Back:
        closeSubDiagrams(instance, target, source);
        break;
    case Command::Lines:
        toggleLines(*this, instance, target, source);
        break;
    default:
        break;
    }
}

void UOUseCase::openSubDiagrams(ObjectInstance* instance, Scene* target, int source)
{
    if (instance->subDiagramsOpen) {
        logAction(instance, Action::OpenSubDiagramsAlreadyOpen, target, source);
        return;
    }
    const int subDiagrams = subDiagramCount();
    if (subDiagrams == 0) {
        logAction(instance, Action::OpenSubDiagramsNone, target, source);
        return;
    }
    // The offsets below are differences from the present positions, which a running move would
    // make stale. This refusal is logged as already open, too.
    if (anySubDiagramBusy(instance)) {
        logAction(instance, Action::OpenSubDiagramsAlreadyOpen, target, source);
        return;
    }
    logAction(instance, Action::OpenSubDiagrams, target, source);
    // With an odd number of use cases open on the diagram, this one opens to the side.
    const Vector3 side = openSiblingCount(instance->parent) % 2 == 1 ? Vector3(31, 0, 0) : Vector3();
    // Set only after the open siblings are counted, or this use case would count itself and always
    // change the side.
    instance->subDiagramsOpen = true;

    // The grid of the small sub-diagrams: q rows of w + 1, some one shorter. In integers:
    // the remainder taken from a float quotient came out one short (10 / 3 gave 0).
    const int k = subDiagrams - 1;
    // q is the largest whole number whose square is at most k, and w is k / q rounded up: k = 10
    // gives q = 3, w = 4, rem = 1. A single sub-diagram means k = 0, where the guard avoids a
    // division by zero.
    int q = 0, w = 0, rem = 0;
    if (k > 0) {
        while ((q + 1) * (q + 1) <= k)
            ++q;
        w = k / q;
        rem = k % q;
        if (rem != 0)
            ++w;
    }
    int column = 0, row = 0;
    bool first = true;
    ObjectInstance* diagram = instance->parent;
    // The places are reckoned from the parent diagram, so they do not depend on where the use case
    // stands on it.
    const Vector3 base = diagram ? diagram->position : instance->position;
    for (const ChildLink& link : children()) {
        if (!isDiagramType(link.child->type()))
            continue;
        // A link without an instance here takes no cell and leaves `first` alone, so the large
        // place goes to the next one that has an instance.
        ObjectInstance* sub = IUObject::findInstance(link, instance);
        if (!sub)
            continue;
        sub->maximised = false;
        sub->rotation = {IUODiagram::tilt, 0, 0};
        setInstanceVisible(sub, true);
        Vector3 offset;
        float targetScale;
        if (first) {
            sub->minimised = false;
            // The goal minus the present position, since startMove takes a distance to travel and
            // not a place.
            offset = base + Vector3(0, -40, 0) + side - sub->position;
            targetScale = 1.0f;
        } else {
            sub->minimised = true;
            // Small sub-diagrams stand at a quarter of the 56 by 52 spacing. With w = 4 the first
            // row starts at x = -21 and steps by 14; with q = 3 each row lies 39 further back.
            const Vector3 cell((static_cast<float>(column) * 56 - static_cast<float>(w - 1) * 28) * 0.25f, -15,
                               -static_cast<float>(row) * static_cast<float>(q) * 52 * 0.25f);
            offset = base + cell + side - sub->position;
            targetScale = 0.25f;
            // A row ends after w + 1 cells. The first rem rows keep that width and the later ones
            // are a cell narrower: w = 4 and rem = 1 give a row of 5, then rows of up to 4.
            if (++column == w + 1) {
                if (rem != 0) {
                    --w;
                    --rem;
                }
                if (rem != 0)
                    ++w;
                column = 0;
                ++row;
            }
        }
        if (diagram && diagram->maximised)
            offset.y -= 25;
        startMove(target, sub, offset);
        startResize(target, sub, targetScale);
        if (first) {
            // Lift the whole diagram tree so the opened sub-diagram has room below it.
            auto* subDiagram = dynamic_cast<IUODiagram*>(link.child);
            if (!subDiagram || !subDiagram->otherSubDiagramOpen(sub))
                startMove(target, topLevelAncestor(instance), {0, 40, 0});
            first = false;
        }
    }
    shiftNeighbours(instance, true, target);
}

void UOUseCase::closeSubDiagrams(ObjectInstance* instance, Scene* target, int source)
{
    // Unlike opening, a refused close leaves no entry in the log.
    if (!instance->subDiagramsOpen || anySubDiagramBusy(instance))
        return;
    logAction(instance, Action::CloseAllSubDiagrams, target, source);
    // Cleared before the loop, so anything that runs during the closes already counts this use
    // case as closed.
    instance->subDiagramsOpen = false;
    for (const ChildLink& link : children()) {
        auto* diagram = dynamic_cast<IUODiagram*>(link.child);
        if (!diagram)
            continue;
        ObjectInstance* sub = diagram->findInstance(instance);
        // All close: none of them takes the large place on the way.
        if (sub && sub->visible && !sub->busy)
            diagram->close(sub, target, false);
    }
}

void UOUseCase::shiftNeighbours(ObjectInstance* instance, bool opening, Scene* target)
{
    ObjectInstance* diagram = instance ? instance->parent : nullptr;
    if (!diagram)
        return;
    // Opening divides the neighbours about the diagram's own x. Closing divides them about this
    // use case's large sub-diagram, if one is visible, because it may have opened to the side.
    float reference = diagram->position.x;
    if (!opening) {
        for (const ChildLink& link : children()) {
            if (!isDiagramType(link.child->type()))
                continue;
            const ObjectInstance* sub = IUObject::findInstance(link, instance);
            if (sub && sub->visible && !sub->minimised) {
                reference = sub->position.x;
                break;
            }
        }
    }
    for (const ChildLink& element : diagram->owner->children()) {
        if (element.child->type() != ObjectType::UseCase)
            continue;
        ObjectInstance* neighbour = IUObject::findInstance(element, diagram);
        if (!neighbour || neighbour == instance)
            continue;
        for (const ChildLink& link : element.child->children()) {
            if (!isDiagramType(link.child->type()))
                continue;
            ObjectInstance* sub = IUObject::findInstance(link, neighbour);
            // A sub-diagram already on its way is left to finish its move.
            if (!sub || !sub->visible || sub->busy)
                continue;
            // What lies left of reference + 30 goes 31 left, the rest 31 right, and closing
            // reverses this. A neighbour at 0 moves to -31 when a second use case opens at 31;
            // when that one closes, the reference is 31 and the neighbour returns to 0.
            float dx = reference + 30 > sub->position.x ? -31.0f : 31.0f;
            if (!opening)
                dx = -dx;
            startMove(target, sub, {dx, 0, 0});
        }
    }
}

int UOUseCase::openSiblingCount(const ObjectInstance* diagram)
{
    if (!diagram)
        return 0;
    int open = 0;
    for (const ChildLink& element : diagram->owner->children()) {
        if (element.child->type() != ObjectType::UseCase)
            continue;
        // The flag is read from the instance below this diagram, so the same use case open on
        // another diagram does not count.
        const ObjectInstance* useCase = IUObject::findInstance(element, diagram);
        if (useCase && useCase->subDiagramsOpen)
            ++open;
    }
    return open;
}

bool UOUseCase::anySubDiagramBusy(const ObjectInstance* instance)
{
    // Without a parent diagram nothing is searched, so such a use case is not held back even by
    // its own moving sub-diagrams.
    const ObjectInstance* diagram = instance ? instance->parent : nullptr;
    if (!diagram)
        return false;
    for (const ChildLink& element : diagram->owner->children()) {
        if (element.child->type() != ObjectType::UseCase)
            continue;
        const ObjectInstance* useCase = IUObject::findInstance(element, diagram);
        if (!useCase)
            continue;
        for (const ChildLink& link : element.child->children())
            if (isDiagramType(link.child->type()))
                if (const ObjectInstance* sub = IUObject::findInstance(link, useCase); sub && sub->busy)
                    return true;
    }
    return false;
}

} // namespace talmo
