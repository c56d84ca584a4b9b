/*
 * Sets fixed-function OpenGL state directly, so a context must be current before any of these
 * functions is called.
 */
#include "graphics/scenegl.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace talmo {

void setupViewState()
{
    glShadeModel(GL_SMOOTH);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glFrontFace(GL_CW);
    glEnable(GL_CULL_FACE);
    glEnable(GL_NORMALIZE);
}

void setupSceneLighting()
{
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHTING);
    // Colour tracking covers ambient and diffuse by default, so the shininess and specular colour
    // set below stay as given.
    glEnable(GL_COLOR_MATERIAL);
    glMaterialf(GL_FRONT, GL_SHININESS, 15.0f);
    const GLfloat specular[4] = {0.45f, 0.45f, 0.45f, 1.0f};
    glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    setupFog(defaultViewReach);
    glFogfv(GL_FOG_COLOR, sceneClearColor);
}

void setupFog(float reach)
{
    glFogf(GL_FOG_START, 0.5f * reach);
    glFogf(GL_FOG_END, reach);
}

void setupProjection(int width, int height, float reach)
{
    if (height == 0)
        height = 1;
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The far plane lies where a fog of the same reach ends, so with fog on, what is cut off there
    // has already faded out.
    gluPerspective(verticalFieldOfView, static_cast<double>(width) / static_cast<double>(height), 1.0, reach);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

} // namespace talmo
