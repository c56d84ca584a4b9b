// The base of every item of the UML space (objects with a body and the relations between
// them): identity, type, name, colours, and the shared drawing object, camera, index and
// scene.
#pragma once

#include <cstdint>
#include <string_view>

#include "graphics/vector3.h"

namespace talmo {

class Camera;
class Graphics;
class IUObject;
class NameIndex;
class Scene;
class SpaceIndex;

// What an item draws with, looks through and is commanded from. Every item of a space has
// the same few, so an item points to one shared set of them rather than holding its own
// copies: a large model has hundreds of thousands of items. Sets are made once for each
// combination and kept for the life of the program (a handful in a viewer's run).
struct Surroundings {
    Graphics* graphics = nullptr;
    Camera* camera = nullptr;
    NameIndex* index = nullptr;
    Scene* scene = nullptr;

    bool operator==(const Surroundings&) const = default;
    // The shared set equal to wanted; the empty set for the default one.
    static const Surroundings* shared(const Surroundings& wanted);
    static const Surroundings none;
};

class IUML {
public:
    IUML() = default;
    virtual ~IUML();
    IUML(const IUML&) = delete;
    IUML& operator=(const IUML&) = delete;

    // Draws the item for its current instance.
    virtual void draw() = 0;
    // Ray hit test of the current instance (ray in camera coordinates); on a hit the marker
    // has been drawn.
    virtual bool pick(const Vector3& ray);
    // Drops every link to other items before the item is deleted.
    virtual void releaseLinks();
    // This item as an object with a body; null for relations.
    virtual IUObject* asObject() { return nullptr; }

    int type() const { return m_type; }
    void setType(int type) { m_type = static_cast<std::int16_t>(type); }
    // Texts are not owned: they live in the string pool or the document.
    const char* name() const { return m_name; }
    // The name as the user sees it: empty for the placeholder "$UNNAMED$n" that Rose gives
    // what nobody named (the name still joins the model's records), and for no name.
    const char* shownName() const { return isPlaceholderName(m_name) ? "" : m_name ? m_name : ""; }
    static bool isPlaceholderName(const char* name)
    {
        return name && std::string_view(name).starts_with("$UNNAMED$");
    }
    // Whether an instance's label (a lifeline's object name) is shown: not null, not empty,
    // not "$"-prefixed.
    static bool showsLabel(const char* label) { return label && label[0] != '\0' && label[0] != '$'; }
    void setName(const char* name);
    const char* key() const { return m_key; }
    void setKey(const char* key);
    int visibility() const { return m_visibility; }
    void setVisibility(int visibility) { m_visibility = static_cast<std::int8_t>(visibility); }
    // Whether the space that holds the item placed it at the top level.
    bool placedAtTopLevel() const { return m_placedAtTopLevel; }
    Graphics* graphics() const { return m_around->graphics; }
    void setGraphics(Graphics* graphics)
    {
        if (graphics != m_around->graphics)
            changeGraphics(graphics);
    }
    Camera* camera() const { return m_around->camera; }
    void setCamera(Camera* camera)
    {
        if (camera != m_around->camera)
            changeCamera(camera);
    }
    // Graphics and camera of other, as addChild hands them on.
    void setGraphicsAndCameraOf(const IUML& other);
    // The scene of the last command handled (objects keep it to draw their lines).
    Scene* scene() const { return m_around->scene; }
    void setScene(Scene* scene);

    // The registry that finds this item by name, key and alias; kept up to date by the setters.
    NameIndex* index() const { return m_around->index; }
    void setIndex(NameIndex* index)
    {
        if (index != m_around->index)
            changeIndex(index);
    }

    // The fields are laid out so that an item has no holes and its last bytes are the
    // small ones: an object's own first fields (IUObject) then fill the room after them, and
    // a member of a class, of which a large model has hundreds of thousands, is 112 bytes.
protected:
    const char* m_name = nullptr;
    const char* m_key = nullptr;

private:
    void changeGraphics(Graphics* graphics);
    void changeCamera(Camera* camera);
    void changeIndex(NameIndex* index);

    const Surroundings* m_around = &Surroundings::none;

public:
    Color color{0.0f, 0.0f, 1.0f}; // main colour

private:
    friend class SpaceIndex; // the space's index numbers the items it registers
    friend class IndexBucket; // and keeps them in that order
    friend class Space;      // and the space finds an item's entry by that number
    // Order of registration, for the index.
    std::uint32_t m_registrySequence = 0;

protected:
    std::int16_t m_type = -1;
    std::int8_t m_visibility = -1; // 1 public, 2 protected, 3 private

private:
    bool m_placedAtTopLevel : 1 = false;

public:
    // An object's marks (IUObject), kept in the bits beside the space's mark.
    bool highlighted : 1 = false;
    bool linesDrawnThisFrame : 1 = false;
    bool parentLinesFlag : 1 = true;
};

} // namespace talmo
