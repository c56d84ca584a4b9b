// The base of every item of the UML space (objects with a body and the relations between
// them): identity, type, name, colours, and the shared drawing object and camera.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/vector3.h"

namespace talmo {

class Camera;
class Graphics;
class IUObject;
class NameIndex;
class SpaceIndex;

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
    void setType(int type) { m_type = type; }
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
    const char* ownerId() const { return m_ownerId; }
    void setOwnerId(const char* ownerId) { m_ownerId = ownerId; }
    int visibility() const { return m_visibility; }
    void setVisibility(int visibility) { m_visibility = visibility; }
    Graphics* graphics() const { return m_graphics; }
    void setGraphics(Graphics* graphics) { m_graphics = graphics; }
    Camera* camera() const { return m_camera; }
    void setCamera(Camera* camera) { m_camera = camera; }

    // Identifiers from the XMI "specialization" attribute; the space finds objects by them.
    void addSpecializationId(const std::string& id);
    bool hasSpecializationId(const std::string& id) const;
    const std::vector<std::string>& specializationIds() const;
    // Identifiers from the XMI "generalization" attribute.
    void addGeneralizationId(const std::string& id);
    const std::vector<std::string>& generalizationIds() const;

    // The registry that finds this item by name, key and alias; kept up to date by the setters.
    void setIndex(NameIndex* index) { m_index = index; }

    Color color{0.0f, 0.0f, 1.0f}; // main colour

protected:
    int m_type = -1;

private:
    friend class SpaceIndex; // the space's index numbers the items it registers
    friend class IndexBucket; // and keeps them in that order
    friend class Space;      // and the space finds an item's entry by that number
    // Order of registration, for the index; beside the type, where it costs no room.
    std::uint32_t m_registrySequence = 0;

protected:
    int m_visibility = -1; // 1 public, 2 protected, 3 private; beside them for the same reason
    const char* m_name = nullptr;
    const char* m_key = nullptr;
    const char* m_ownerId = nullptr;
    Graphics* m_graphics = nullptr;
    Camera* m_camera = nullptr;
    NameIndex* m_index = nullptr;

private:
    // The XMI identifiers, made when the first is added: nearly every item has none, and a
    // large model has hundreds of thousands of items.
    struct XmiIds {
        std::vector<std::string> specialization;
        std::vector<std::string> generalization;
    };
    XmiIds& xmiIds();

    std::unique_ptr<XmiIds> m_xmiIds;
};

} // namespace talmo
