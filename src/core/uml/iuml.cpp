#include "uml/iuml.h"

#include <functional>
#include <unordered_set>

#include "uml/scene.h"

namespace talmo {

namespace {

struct SurroundingsHash {
    std::size_t operator()(const Surroundings& s) const
    {
        const std::hash<const void*> h;
        return h(s.graphics) ^ (h(s.camera) << 1) ^ (h(s.index) << 2) ^ (h(s.scene) << 3);
    }
};

} // namespace

constinit const Surroundings Surroundings::none{};

const Surroundings* Surroundings::shared(const Surroundings& wanted)
{
    if (wanted == none)
        return &none;
    // A space sets the same few sets on all its items, one after another: the last one
    // answers nearly every call. The set's nodes stay where they are as it grows.
    static std::unordered_set<Surroundings, SurroundingsHash> made;
    static const Surroundings* last = nullptr;
    if (last && *last == wanted)
        return last;
    last = &*made.insert(wanted).first;
    return last;
}

IUML::~IUML() = default;

bool IUML::pick(const Vector3&)
{
    return false;
}

void IUML::releaseLinks() {}

void IUML::setSurroundings(const Surroundings& wanted)
{
    if (!(*m_around == wanted))
        m_around = Surroundings::shared(wanted);
}

void IUML::setGraphics(Graphics* graphics)
{
    setAround(&Surroundings::graphics, graphics);
}

void IUML::setCamera(Camera* camera)
{
    setAround(&Surroundings::camera, camera);
}

void IUML::setGraphicsAndCameraOf(const IUML& other)
{
    Surroundings wanted = *m_around;
    wanted.graphics = other.graphics();
    wanted.camera = other.camera();
    setSurroundings(wanted);
}

void IUML::setIndex(NameIndex* index)
{
    setAround(&Surroundings::index, index);
}

void IUML::setScene(Scene* scene)
{
    setAround(&Surroundings::scene, scene);
}

void IUML::setName(const char* name)
{
    const char* previous = m_name;
    m_name = name;
    if (NameIndex* names = index())
        names->renamed(this, previous);
}

void IUML::setKey(const char* key)
{
    const char* previous = m_key;
    m_key = key;
    if (NameIndex* names = index())
        names->rekeyed(this, previous);
}

} // namespace talmo
