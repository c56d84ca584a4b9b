// The UML space: the registry of every object of the loaded model, the placement of their
// instances in 3D, and the per-frame work of viewing, picking, animating and drawing.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <utility>
#include <vector>


#include "graphics/camera.h"
#include "graphics/graphics.h"
#include "graphics/scenegl.h"
#include "manipulator/manipulator.h"
#include "space/depthorder.h"
#include "space/qtree.h"
#include "space/spaceindex.h"
#include "uml/diagramfit.h"
#include "uml/iuml.h"
#include "uml/scene.h"

namespace talmo {

class ActionLog;
class Frustum;
class IUObject;
struct ObjectInstance;

struct SpaceEntry {
    std::unique_ptr<IUML> object;
    // placeTopLevel has placed the object
    bool placed() const { return object->placedAtTopLevel(); }
};

class Space final : public Scene {
public:
    Space();
    ~Space();
    Space(const Space&) = delete;
    Space& operator=(const Space&) = delete;

    // Creates the drawing object (needs a current GL context) and puts the camera at
    // (0, 0, 200) looking along -Z. fontConfig: see Graphics::init.
    void init(FcConfig* fontConfig = nullptr);
    // Releases the drawing resources, then empties the space.
    void shutdown();
    // Releases and deletes every object, and empties the quad tree, the animations and the
    // draw list.
    void clear();

    // Registers an object (the space owns it from now on); a null object is ignored.
    // Objects are found by the name, key and aliases they have, also when set later.
    IUML* add(std::unique_ptr<IUML> object);
    // The registry, the most recently added object first.
    const std::deque<SpaceEntry>& entries() const { return m_entries; }
    // The most recently added object with this name and type (ObjectType::Any: any type).
    IUML* find(const char* name, int type) const;
    IUObject* findObject(const char* name, int type) const override;
    IUML* findByKey(const char* key) const;
    // The most recently added object with a key that lists the alias among its specialization ids.
    IUML* findByAlias(const char* alias) const;

    // Makes child a child of parent and gives it an instance under every instance the
    // parent already has, placed in that instance's rotated and scaled frame.
    void attach(IUObject* child, IUObject* parent, Vector3 offset, Vector3 rotation);
    void attachByName(const char* childName, IUObject* parent, Vector3 offset, Vector3 rotation);
    // Creates the object's top-level instance with its whole subtree.
    void placeTopLevel(IUObject* object, Vector3 position, Vector3 rotation);
    long dumpIndex(const ObjectInstance* instance) const override;
    // The appearance with that index (as dumpIndex counts); null past the end.
    ObjectInstance* instanceAtDumpIndex(long index) const;
    bool isPlaced(const IUML* object) const;
    // Lays the placed diagrams out in two rows (XMI models): use case, state and activity
    // diagrams above, class, component and deployment diagrams below.
    void arrangeDiagrams();
    // A row of top-level diagrams longer than wrapLength continues in further rows, each set of
    // rows behind and above the one before, so that a large model can be seen whole; models
    // with shorter rows keep their rows. Once a load has placed everything.
    void wrapRows();
    static constexpr std::size_t wrapLength = 12;
    // A model may make this many instances for each of its objects, beyond the bound on all.
    static constexpr std::size_t instancesPerObject = 8;
    static constexpr float wrapRise = 200.0f;
    static constexpr float wrapDepth = 100.0f;
    // The box round the planes and title bars of the top-level diagrams; false when none.
    bool modelBounds(Vector3& low, Vector3& high) const;
    // How far from the origin the model reaches, measured by the last wrapRows.
    float modelRadius() const { return m_modelRadius; }
    // How far the view reaches (the far plane's distance, the quad tree's reach) and the
    // radius of the sky round the scene, which holds the model and the camera.
    void setViewReach(float reach, float skyRadius)
    {
        m_tree.setReach(reach);
        m_skyRadius = skyRadius;
    }

    // Gives each class, use case and sequence diagram its own scale where its elements would
    // cover each other or leave the plane, and lays out its appearances anew. Once a load
    // has attached everything.
    void fitDiagrams();
    // The file's boxes of the elements on the diagrams, noted by the loaders.
    DiagramFit& diagramFit() { return m_fit; }
    const DiagramFit& diagramFit() const { return m_fit; }

    // The frame, in this order.
    void viewAndPick(const Vector3& ray, int command);
    void update(float dt);
    void drawScene();
    // A frame that nobody sees: what drawScene does to the instances (visibility passed down,
    // picks and hover cleared, every instance counted as drawn) without drawing anything.
    void passScene();
    ObjectInstance* pickedInstance() const { return m_picked; }

    // For the quad tree: a visible instance near the eye, to be drawn this frame.
    void insertVisible(ObjectInstance* instance);
    // This frame's visible instances, nearest (smallest depth key) first.
    const std::vector<ObjectInstance*>& drawList() const { return m_drawList; }
    // Depth key: the distance to the eye less half the instance's extent.
    static float depthKey(const ObjectInstance* instance);
    // The radius about the instance's position within which it draws itself.
    static float shownRadius(const ObjectInstance* instance);

    // The animations, for the objects.
    void addMove(ObjectInstance* instance, bool applyToAll, const Vector3* offsets, int count,
                 float duration, bool hideWhenDone) override
    {
        m_manipulator.addMove(instance, applyToAll, offsets, count, duration, hideWhenDone);
    }
    void addColor(ObjectInstance* instance, bool applyToAll, const Color* colors, int count,
                  float duration, bool hideWhenDone) override
    {
        m_manipulator.addColor(instance, applyToAll, colors, count, duration, hideWhenDone);
    }
    void addSize(ObjectInstance* instance, bool applyToAll, const float* sizes, int count,
                 float duration, bool hideWhenDone) override
    {
        m_manipulator.addSize(instance, applyToAll, sizes, count, duration, hideWhenDone);
    }

    Camera& camera() { return m_camera; }
    Graphics* graphics() { return m_graphics.get(); }
    QTree& tree() { return m_tree; }
    Manipulator& manipulator() { return m_manipulator; }

    // Whether the mouse pointer is over the view; when it is not, nothing is picked.
    bool pointerInView = true;
    bool showParentLinks = true;

private:
    void sceneFrame(bool draw);
    // Whether the instance may show in the view (its generous bounds or its parent's).
    static bool mayShow(const Frustum& frustum, const ObjectInstance* instance);

    Camera m_camera;
    std::unique_ptr<Graphics> m_graphics;
    std::deque<SpaceEntry> m_entries; // newest first
    // Where the entry of an object the space holds stands, found by the number the index gave
    // it as it was added (the n-th added stands n-th from the back); the end for another's.
    std::size_t entryIndex(const IUML* object) const;
    DiagramFit m_fit;
    float m_modelRadius = 0.0f;
    float m_skyRadius = defaultSkyRadius;
    SpaceIndex m_index;
    QTree m_tree;
    UnitCulling m_culling;
    std::vector<ObjectInstance*> m_lit; // picked or with a lit box, maybe in a unit left alone
    Manipulator m_manipulator;
    // A gathered instance, and whether the mouse ray may hit it (its pick sphere meets the
    // ray, or it shows a hover the exact test must clear).
    struct Gathered {
        ObjectInstance* instance;
        bool mayPick;
    };
    std::vector<std::pair<float, Gathered>> m_visible; // reused every frame
    DepthOrder<Gathered> m_depthOrder;
    Vector3 m_rayFrom, m_rayAlong; // this frame's mouse ray in the world
    std::vector<ObjectInstance*> m_drawList;                  // reused every frame
    ObjectInstance* m_picked = nullptr;
};

} // namespace talmo
