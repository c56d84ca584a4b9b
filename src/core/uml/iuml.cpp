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
    // The nodes of the set stay where they are as it grows.
    static std::unordered_set<Surroundings, SurroundingsHash> made;
    return &*made.insert(wanted).first;
}

namespace {

// The last change of one of the four: a space gives all its items the same few sets, each
// item passing through them in the same order, so the change made last is nearly always the
// one asked for again.
struct Step {
    const Surroundings* from = nullptr;
    const void* value = nullptr;
    const Surroundings* to = nullptr;
};

// The set like from but for the one field; one last change is kept for each field.
template <auto field, typename T>
const Surroundings* changed(const Surroundings* from, T value)
{
    static Step last;
    if (from->*field == value)
        return from;
    if (last.to && last.from == from && last.value == value)
        return last.to;
    Surroundings wanted = *from;
    wanted.*field = value;
    last = {from, value, Surroundings::shared(wanted)};
    return last.to;
}

} // namespace

IUML::~IUML() = default;

bool IUML::pick(const Vector3&)
{
    return false;
}

void IUML::releaseLinks() {}

void IUML::changeGraphics(Graphics* graphics)
{
    m_around = changed<&Surroundings::graphics>(m_around, graphics);
}

void IUML::changeCamera(Camera* camera)
{
    m_around = changed<&Surroundings::camera>(m_around, camera);
}

void IUML::setGraphicsAndCameraOf(const IUML& other)
{
    setGraphics(other.graphics());
    setCamera(other.camera());
}

void IUML::changeIndex(NameIndex* index)
{
    m_around = changed<&Surroundings::index>(m_around, index);
}

void IUML::setScene(Scene* scene)
{
    m_around = changed<&Surroundings::scene>(m_around, scene);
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
