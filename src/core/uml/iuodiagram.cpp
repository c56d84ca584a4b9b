#include "uml/iuodiagram.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "graphics/camera.h"
#include "graphics/graphics.h"
#include "graphics/textshaper.h"
#include "uml/elementcommands.h"
#include "uml/scene.h"
#include "uml/umlcodes.h"
#include "uml/uousecase.h"

namespace talmo {

namespace {

// Undoes a rotation applied about X, then Y, then Z.
void unrotate(const Vector3& angles)
{
    glRotatef(angles.z, 0, 0, -1);
    glRotatef(angles.y, 0, -1, 0);
    glRotatef(angles.x, -1, 0, 0);
}

// Calls visit(instance) for every sub-diagram instance of every use case standing on the
// diagram instance.
template <typename Visit>
void forEachUseCaseSubDiagram(const ObjectInstance* diagram, const Visit& visit)
{
    if (!diagram)
        return;
    for (const ChildLink& element : diagram->owner->children()) {
        if (element.child->type() != ObjectType::UseCase)
            continue;
        ObjectInstance* useCase = IUObject::findInstance(element, diagram);
        if (!useCase)
            continue;
        for (const ChildLink& sub : element.child->children())
            if (isDiagramType(sub.child->type()))
                if (ObjectInstance* instance = IUObject::findInstance(sub, useCase))
                    visit(sub.child, instance);
    }
}

} // namespace

void startMove(Scene* space, ObjectInstance* instance, Vector3 offset, float duration, bool hideWhenDone)
{
    if (!space || !instance)
        return;
    const Vector3 offsets[2] = {{0, 0, 0}, offset};
    space->addMove(instance, false, offsets, 2, duration, hideWhenDone);
}

void startResize(Scene* space, ObjectInstance* instance, float target, float duration)
{
    if (!space || !instance)
        return;
    const float sizes[2] = {instance->scale, target};
    space->addSize(instance, false, sizes, 2, duration, false);
}

ObjectInstance* topLevelAncestor(ObjectInstance* instance)
{
    while (instance && instance->parent)
        instance = instance->parent;
    return instance;
}

IUODiagram::IUODiagram()
{
    size = 50.0f;
    alpha = 0.2f;
}

void IUODiagram::updateInstance(ObjectInstance* instance)
{
    if (!instance)
        return;
    m_closeHover = instance->closeHover;
    m_minimiseHover = instance->minimiseHover;
    m_minimised = instance->minimised;
    m_maximised = instance->maximised;
    m_maximiseHover = instance->maximiseHover;
    IUObject::updateInstance(instance);
}

void IUODiagram::drawBody()
{
    graphics()->drawSquare(size);
}

std::string IUODiagram::listedName() const
{
    const std::string name = m_name ? m_name : "";
    return m_holder.empty() ? name : name + " (" + m_holder + ")";
}

const char* IUODiagram::titleText() const
{
    if (!m_titleWithHolder || m_holder.empty())
        return m_name;
    auto& listed = const_cast<std::string&>(m_listed);
    if (listed.empty())
        listed = listedName();
    return listed.c_str();
}

float IUODiagram::titleScale() const
{
    const float width = graphics() ? 4.0f * graphics()->textWidth(titleText()) : 0.0f;
    return width > titleRoom ? titleRoom / width : 1.0f;
}

void IUODiagram::draw()
{
    IUObject::draw();
    if (!graphics())
        return;
    Graphics& g = *graphics();
    const float ts = titleScale();

    // The link to the element the sub-diagram hangs from, from the middle of the top edge.
    if (const ObjectInstance* parent = parentInstance()) {
        glEnable(GL_LIGHTING);
        glEnable(GL_BLEND);
        g.setAlpha(0.25f);
        glDepthMask(GL_FALSE);
        g.setColor(0.4f, 0.4f, 0.4f);
        if (parentLinesFlag) {
            const float rx = rotation.x * Vector3::degreesToRadians;
            const Vector3 topEdge = position + Vector3(0, halfSize * std::cos(rx), halfSize * std::sin(rx)) * scale;
            g.drawRod(topEdge, parent->position, scale);
        }
        glDepthMask(GL_TRUE);
    }

    glPushMatrix();
    glEnable(GL_LIGHTING);
    applyTransform();
    glScalef(scale, scale, scale);
    glDepthMask(GL_FALSE);
    g.setColor(color.r, color.g, color.b);
    if (!g.plain) // a picture for a document shows what stands on the plane, on white
        drawBody();
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_LIGHTING);

    // The buttons stand upright at the right end of the title bar. A picture for a document
    // has the name as its heading, without the bar and its boxes.
    if (!g.plain) {
        glPushMatrix();
        glTranslatef(23, 25, 0.1f);
        unrotate(rotation);
        glTranslatef(0, 2, 0);
        if (!closable(currentInstance) || (plainCloseWhenMaximised() && m_maximised))
            g.drawButton(2, {});
        else
            g.drawCrossButton(2, {}, m_closeHover);
        glTranslatef(-4, 0, 0);
        g.drawSquareButton(2, {}, m_maximiseHover, m_maximised);
        glTranslatef(-4, 0, 0);
        g.drawBarButton(2, {}, m_minimiseHover, m_minimised);
        glPopMatrix();
    }

    // The title, shrunk to end before the boxes.
    glTranslatef(0, 25, 0);
    unrotate(rotation);
    glPushMatrix();
    const char* title = titleText();
    const float titleStart =
        title ? titleSpan(4 * ts * g.textWidth(title), TextShaper::readsRightToLeft(title)).first : -21.0f;
    glTranslatef(titleStart, 0.75f, 0);
    glScalef(4 * ts, 4 * ts, 2);
    g.setColor(0, 0, 0);
    if (title)
        g.drawText("%s", title);
    glPopMatrix();
    if (g.plain) {
        glPopMatrix();
        return;
    }

    glEnable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glPushMatrix();
    glTranslatef(-6, 2, 0);
    glScalef(38, 4, 1);
    g.setAlpha(0.75f);
    g.setColor(color.r, color.g, color.b);
    g.drawSquare(1);
    glPopMatrix();
    glPopMatrix();
}

bool IUODiagram::pick(const Vector3& ray)
{
    ObjectInstance* instance = currentInstance;
    if (instance)
        instance->closeHover = instance->maximiseHover = instance->minimiseHover = false;
    if (!camera())
        return false;
    const float s = scale;
    Vector3 d = camera()->position - position;
    Vector3 r = rayToWorld(ray);

    // The title bar faces +z whatever the plane's tilt.
    const Vector3 barCentre = titleBarCentre(s, rotation);
    if (r.z != 0.0f) {
        const Vector3 q = d - barCentre;
        const float k = -q.z / r.z;
        const Vector3 h = q + r * k;
        if (std::abs(h.x) < halfSize * s && std::abs(h.y) < 2 * s) {
            if (instance) {
                instance->closeHover = h.x > 21 * s && h.x < 25 * s;
                instance->maximiseHover = h.x > 17 * s && h.x < 21 * s;
                instance->minimiseHover = h.x > 13 * s && h.x < 17 * s;
            }
            pickPoint = position + barCentre + h;
            drawHitMarker(pickPoint, false, 0.25f * s);
            return true;
        }
    }

    // The plane, in the diagram's frame.
    d = d.unrotatedBy(rotation);
    r = r.unrotatedBy(rotation);
    if (r.z == 0.0f)
        return false;
    const float k = -d.z / r.z;
    const Vector3 h = d + r * k;
    if (std::abs(h.x) < halfSize * s && std::abs(h.y) < halfSize * s) {
        pickPoint = position + h.rotatedBy(rotation);
        drawHitMarker(pickPoint, true, 0.25f * s);
        return true;
    }
    return false;
}

PickSphere IUODiagram::pickSphere(const ObjectInstance& instance) const
{
    if (!camera())
        return {};
    const float s = instance.scale;
    const Vector3 barCentre = titleBarCentre(s, instance.rotation);
    const float bar = std::sqrt(halfSize * halfSize + 4.0f) * s;
    const float plane = std::sqrt(2.0f) * halfSize * s;
    return {instance.position, std::max(plane, barCentre.length() + bar)};
}

void IUODiagram::contentBounds(const ObjectInstance* diagram, Vector3& low, Vector3& high, bool withPlane)
{
    const float s = diagram->scale;
    const float half = halfSize;
    const Vector3 topEdge = diagram->position + Vector3(0, half, 0).rotatedBy(diagram->rotation) * s;
    low = high = withPlane ? diagram->position : topEdge + Vector3(-21 * s, 4 * s, 0);
    auto include = [&](const Vector3& point) {
        low = {std::min(low.x, point.x), std::min(low.y, point.y), std::min(low.z, point.z)};
        high = {std::max(high.x, point.x), std::max(high.y, point.y), std::max(high.z, point.z)};
    };
    if (withPlane) {
        for (const float x : {-half, half})
            for (const float y : {-half, half})
                include(diagram->position + Vector3(x, y, 0).rotatedBy(diagram->rotation) * s);
        // The title bar stands upright above the plane's top edge, 4 high.
        include(topEdge + Vector3(0, 4 * s, 0));
    }
    // The title, where its bar shows it (4 units to the font unit).
    const auto* drawn = dynamic_cast<const IUODiagram*>(diagram->owner);
    if (drawn && drawn->graphics() && drawn->titleText()) {
        const char* title = drawn->titleText();
        const auto [from, to] = titleSpan(4.0f * drawn->titleScale() * drawn->graphics()->textWidth(title),
                                          TextShaper::readsRightToLeft(title));
        include(topEdge + Vector3(to * s, 4 * s, 0));
        include(topEdge + Vector3(from * s, 0, 0));
    }

    // Elements and their members may stand beyond the plane; their labels reach about twice
    // their extent to either side.
    std::vector<const ObjectInstance*> pending{diagram};
    while (!pending.empty()) {
        const ObjectInstance* at = pending.back();
        pending.pop_back();
        for (const ChildLink& link : at->owner->children()) {
            const ObjectInstance* child = IUObject::findInstance(link, at);
            if (!child || !child->visible || !isElementType(link.child->type()))
                continue;
            const float reach = child->extent();
            include(child->position + Vector3(-2 * reach, -reach, 0));
            include(child->position + Vector3(2 * reach, reach, 0));
            pending.push_back(child);
        }
    }
    if (drawn)
        drawn->addContentBounds(diagram, low, high);
}

Vector3 IUODiagram::framedEye(const ObjectInstance* instance, Vector3 shift) const
{
    if (!instance || !camera())
        return {};
    // A picture for a document is framed to what the diagram shows, not to its plane.
    const bool plain = graphics() && graphics()->plain;
    Vector3 low, high;
    contentBounds(instance, low, high, !plain);
    return camera()->framing(low + shift, high + shift, plain ? 0.0f : maximisedDistance * instance->scale);
}

void IUODiagram::handleCommand(ObjectInstance* instance, int command, Scene* target, int source)
{
    if (!instance)
        return;
    const Vector3 eye = camera() ? camera()->position : Vector3();
    const Vector3 view = camera() ? camera()->direction : Vector3(0, 0, -1);

    switch (command) {
    case Command::Click:
        // The boxes look and are used like window buttons.
        if (!instance->closeHover && !instance->minimiseHover && !instance->maximiseHover)
            break;
        [[fallthrough]];
    case Command::Show:
        if (instance->closeHover) {
            // A maximised diagram shows a blank box there: nothing closes, nothing is logged.
            if (closable(instance) && !instance->maximised) {
                close(instance, target);
                logAction(instance, Action::Close, target, source);
            }
        } else if (instance->minimiseHover) {
            if (!instance->minimised)
                return;
            logAction(instance, Action::Minimise, target, source);
            instance->maximised = false;
            swapWithLarge(instance, target);
            startResize(target, instance, 1.0f);
            startMove(target, instance, {0, 0, 0});
            instance->minimised = !instance->minimised;
        } else if (instance->maximiseHover) {
            if (!instance->maximised)
                logAction(instance, Action::Maximise, target, source);
            toggleMaximised(instance, target);
        } else if (source == CommandSource::ContextMenu || source == CommandSource::Tree) {
            // "Show" from the menu or the tree: the whole diagram upright in front of the camera,
            // as maximise shows it. (The picked point below is the mouse's; from here it is stale.)
            if (instance->visible) {
                if (instance->maximised) {
                    if (camera())
                        camera()->flyTo(eye, framedEye(instance), 1.0f, {0, 0, -1});
                } else {
                    toggleMaximised(instance, target);
                }
            }
            logAction(instance, Action::ZoomIn, target, source);
        } else if (camera()) {
            // Zoom in halfway to the picked point's depth.
            const float t = (pickPoint - eye).dot(view);
            camera()->flyTo(eye, pickPoint - view * (0.5f * t), 1.0f);
            logAction(instance, Action::ZoomIn, target, source);
        }
        break;
    case Command::Back:
        if (camera()) {
            camera()->flyTo(eye, eye - view * (1.5f * (pickPoint - eye).length()), 1.0f);
            logAction(instance, Action::ZoomOut, target, source);
        }
        break;
    case Command::Lines:
        toggleLines(*this, instance, target, source);
        break;
    default:
        break;
    }
}

void IUODiagram::toggleMaximised(ObjectInstance* instance, Scene* target)
{
    if (instance->maximised) {
        restore(instance, target);
        instance->maximised = false;
    } else {
        // A small sub-diagram only takes the large place; it is not brought forward.
        const bool swapOnly = instance->minimised;
        maximise(instance, target);
        instance->maximised = !swapOnly;
    }
    // Classes and actors fold their members and lay them out for the new orientation.
    for (const ChildLink& link : children()) {
        const int type = link.child->type();
        if (type != ObjectType::Class && type != ObjectType::Actor)
            continue;
        ObjectInstance* element = IUObject::findInstance(link, instance);
        if (!element)
            continue;
        setInstanceVisible(element, false);
        element->visible = true;
        element->minimised = true;
        link.child->updateInstance(element);
    }
}

void IUODiagram::liftAround(ObjectInstance* instance, Scene* target, float dy)
{
    const bool otherMaximised = otherSubDiagramMaximised(instance);
    if (!otherMaximised)
        startMove(target, topLevelAncestor(instance), {0, dy, 0});
    if (!instance->parent) {
        forEachUseCaseSubDiagram(instance, [&](IUObject*, ObjectInstance* sub) {
            startMove(target, sub, {0, -dy, 0});
        });
    } else if (!otherMaximised) {
        forEachUseCaseSubDiagram(instance->parent->parent, [&](IUObject*, ObjectInstance* sub) {
            if (!sub->minimised)
                startMove(target, sub, {0, -dy, 0});
        });
    }
}

void IUODiagram::restore(ObjectInstance* instance, Scene* target)
{
    instance->rotation = {tilt, 0, 0};
    moveInstance(instance->parent, instance->position);
    liftAround(instance, target, -maximiseLift);
}

void IUODiagram::maximise(ObjectInstance* instance, Scene* target)
{
    if (instance->minimised) {
        instance->minimised = false;
        swapWithLarge(instance, target);
        instance->maximised = false;
        startResize(target, instance, 1.0f);
        return;
    }
    // Upright in front of the camera; the elements turn with it, the sub-diagrams stay. The
    // camera frames the whole diagram, title bar and boxes included, where the lift below
    // brings it.
    instance->rotation = {0, 0, 0};
    moveInstance(instance->parent, instance->position, true);
    // Where liftAround brings it: up with its top-level diagram, unless it is one of the
    // use case sub-diagrams that come down again to stay where they were.
    const bool lifted = !otherSubDiagramMaximised(instance) &&
                        !(instance->parent && instance->parent->parent &&
                          instance->parent->owner->type() == ObjectType::UseCase);
    if (camera())
        camera()->flyTo(camera()->position, framedEye(instance, {0, lifted ? maximiseLift : 0.0f, 0}), 1.0f,
                        {0, 0, -1});
    liftAround(instance, target, maximiseLift);
}

void IUODiagram::swapWithLarge(ObjectInstance* small, Scene* target)
{
    ObjectInstance* element = small->parent;
    if (!element)
        return;
    ObjectInstance* large = nullptr;
    for (const ChildLink& link : element->owner->children()) {
        if (!isDiagramType(link.child->type()))
            continue;
        ObjectInstance* candidate = IUObject::findInstance(link, element);
        if (candidate && !candidate->minimised && candidate != small) {
            large = candidate;
            break;
        }
    }
    if (!large || large->maximised)
        return;
    if (!large->busy)
        startMove(target, large, small->position - large->position);
    large->minimised = true;
    large->maximised = false;
    large->rotation = {tilt, 0, 0};
    const float sizes[2] = {large->scale, small->scale};
    if (target)
        target->addSize(large, false, sizes, 2, 1.0f, false);
    startMove(target, small, large->position - small->position);
}

bool IUODiagram::closable(const ObjectInstance* instance)
{
    return instance && instance->parent && instance->parent->owner &&
           instance->parent->owner->type() == ObjectType::UseCase;
}

void IUODiagram::close(ObjectInstance* sub, Scene* target, bool promoteSibling)
{
    if (!closable(sub) || sub->maximised)
        return;
    ObjectInstance* element = sub->parent;

    // A use case diagram first closes the sub-diagrams its own use cases have open.
    if (m_type == ObjectType::UseCaseDiagram) {
        for (const ChildLink& link : children())
            if (link.child->type() == ObjectType::UseCase)
                if (ObjectInstance* useCase = IUObject::findInstance(link, sub))
                    link.child->handleCommand(useCase, Command::Back, target, CommandSource::Diagram);
    }

    // Closing the large one brings a small sibling to the large place.
    bool promoted = false;
    if (!sub->minimised && promoteSibling) {
        for (const ChildLink& link : element->owner->children()) {
            if (!isDiagramType(link.child->type()))
                continue;
            ObjectInstance* sibling = IUObject::findInstance(link, element);
            if (!sibling || sibling == sub || !sibling->minimised || !sibling->visible)
                continue;
            // Only the minimise button counts, whatever the last pick left on the others.
            sibling->closeHover = sibling->maximiseHover = false;
            sibling->minimiseHover = true;
            sub->busy = true;
            handleCommand(sibling, Command::Show, target, CommandSource::Diagram);
            sub->busy = false;
            promoted = true;
            break;
        }
    }

    // Home: below the element, where the sub-diagram hangs when closed.
    if (const ChildLink* link = element->owner->findChildLink(this)) {
        const Vector3 home = element->position + link->offset.rotatedBy(element->rotation) * element->scale;
        startMove(target, sub, home - sub->position, 0.5f, true);
        startResize(target, sub, element->scale * link->factor, 0.5f);
    }
    if (promoted)
        return;

    bool last = true;
    for (const ChildLink& link : element->owner->children()) {
        if (link.child == this || !isDiagramType(link.child->type()))
            continue;
        const ObjectInstance* other = IUObject::findInstance(link, element);
        if (other && other->visible && !other->busy)
            last = false;
    }
    if (!otherSubDiagramOpen(sub)) {
        // Undo the lift made when the sub-diagrams were opened.
        ObjectInstance* top = element->parent;
        while (top && top->parent && top->parent->parent)
            top = top->parent->parent;
        startMove(target, top, {0, -40, 0});
    }
    if (last) {
        element->subDiagramsOpen = false;
        if (auto* useCase = dynamic_cast<UOUseCase*>(element->owner))
            useCase->shiftNeighbours(element, false, target);
    }
}

bool IUODiagram::otherSubDiagramOpen(const ObjectInstance* instance) const
{
    if (!instance || !instance->parent)
        return false;
    bool open = false;
    forEachUseCaseSubDiagram(instance->parent->parent, [&](IUObject* diagram, ObjectInstance* sub) {
        if (diagram != this && sub->visible && !sub->busy)
            open = true;
    });
    return open;
}

bool IUODiagram::otherSubDiagramMaximised(const ObjectInstance* instance) const
{
    if (!instance || !instance->parent)
        return false;
    bool maximised = false;
    forEachUseCaseSubDiagram(instance->parent->parent, [&](IUObject* diagram, ObjectInstance* sub) {
        if (diagram != this && sub->maximised)
            maximised = true;
    });
    return maximised;
}

} // namespace talmo
