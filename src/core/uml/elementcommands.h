// What the element kinds share in reacting to commands: blinking and toggling the lines
// between an object's instances.
#pragma once

namespace talmo {

class IUObject;
class Scene;
struct ObjectInstance;

// Blinks every instance of the object: yellow for 5 s (logged) when it has several
// instances, red for 2 s (not logged) when it has one.
void blinkInstances(IUObject& object, ObjectInstance* instance, Scene* space, int source);
// The red 2 s flash of an object with a single instance.
void flashRed(IUObject& object, ObjectInstance* instance, Scene* space);
// Adds or removes the lines from the instance, logging the change.
void toggleLines(IUObject& object, ObjectInstance* instance, Scene* space, int source);

} // namespace talmo
