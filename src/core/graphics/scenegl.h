// The OpenGL state the scene is drawn in: the view's settings, the scene's light, material
// and fog, and the projection. Shared by the window, the snapshot renderer and the tests.
#pragma once

namespace talmo {

// Clear colour of the scene and of its fog.
constexpr float sceneClearColor[4] = {0.65f, 0.65f, 0.55f, 1.0f};

// Smooth shading, depth test (less or equal), clockwise front faces with back faces
// culled, normals normalised; clear colour black until the first frame clears.
void setupViewState();
// Light 0 with colour-tracking material, front-face shininess and specular colour, and the
// linear fog parameters (fog itself is switched by the drawing code).
void setupSceneLighting();
// The projection's vertical field of view, in degrees.
constexpr double verticalFieldOfView = 45.0;

// The far plane's distance, and where the fog ends, when nothing asks for more.
constexpr float defaultViewReach = 1000.0f;
// The radius of the wire sphere round the scene, when nothing asks for more.
constexpr float defaultSkyRadius = 450.0f;

// Viewport and a 45 degree perspective from 1 to the reach; a height of 0 counts as 1.
void setupProjection(int width, int height, float reach = defaultViewReach);
// The fog from half the reach to the reach.
void setupFog(float reach);

} // namespace talmo
