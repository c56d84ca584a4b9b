// Builds a small space by hand (a class diagram with a generalization, a use case diagram
// with an actor and an opened use case, a sequence diagram) and writes what the home camera
// sees to the PNG file named on the command line, for a person to look at.
#include <QImage>

#include <GL/gl.h>

#include <cstdio>

#include "graphics/scenegl.h"
#include "graphics/space.h"
#include "support/osmesacontext.h"
#include "uml/uoactor.h"
#include "uml/uoclass.h"
#include "uml/uodclass.h"
#include "uml/uodsequence.h"
#include "uml/uodusecase.h"
#include "uml/uomember.h"
#include "uml/uousecase.h"
#include "uml/umlcodes.h"
#include "uml/urgeneralization.h"

using namespace talmo;

namespace {

template <typename Kind, typename... Args>
Kind* make(Space& space, const char* name, Args... args)
{
    auto object = std::make_unique<Kind>(args...);
    object->setName(name);
    return static_cast<Kind*>(space.add(std::move(object)));
}

void buildSpace(Space& space)
{
    const Vector3 tilted(-55, 0, 0);

    auto* classes = make<UODClass>(space, "Luokat");
    auto* customer = make<UOClass>(space, "Asiakas");
    auto* vip = make<UOClass>(space, "Kanta-asiakas");
    space.attach(customer, classes, {-10, 8, 0}, {});
    space.attach(vip, classes, {8, -10, 0}, {});
    for (auto [name, type] : {std::pair{"nimi", ObjectType::Attribute}, std::pair{"osoite", ObjectType::Attribute},
                              std::pair{"tilaa", ObjectType::Operation}})
        space.attach(make<UOMember>(space, name, type), customer, {}, {});
    auto* inherits = new URGeneralization;
    inherits->setFrom(vip);
    inherits->setTo(customer);
    inherits->connect();
    space.placeTopLevel(classes, {-32, -25, 0}, tilted);

    auto* useCases = make<UODUseCase>(space, "Käyttötapaukset");
    auto* actor = make<UOActor>(space, "Myyjä");
    auto* order = make<UOUseCase>(space, "Tilaa");
    space.attach(actor, useCases, {-15, 0, 0}, {});
    space.attach(order, useCases, {8, 0, 0}, {});
    for (const char* name : {"Tilauksen kulku", "Maksu"}) {
        auto* sub = make<UODClass>(space, name);
        space.attach(sub, order, {0, -10, 0}, {});
        space.attach(make<UOClass>(space, "Tilaus"), sub, {0, 0, 0}, {});
    }
    space.placeTopLevel(useCases, {32, -25, 0}, tilted);
    order->handleCommand(order->instanceAt(0), Command::Show, &space, CommandSource::Mouse);

    auto* sequence = make<UODSequence>(space, "Tilausjakso");
    const char* names[3] = {"Asiakas", "Kassa", "Varasto"};
    const char* objects[3] = {"a:Asiakas", "k:Kassa", "v:Varasto"};
    UOClass* participants[3];
    for (int i = 0; i < 3; ++i) {
        participants[i] = make<UOClass>(space, names[i]);
        sequence->addChild(participants[i], {-16.0f + 16.0f * static_cast<float>(i), 16, 0}, {});
        sequence->setLastLifelineName(objects[i]);
    }
    sequence->addMessage(objects[0], participants[0], objects[1], participants[1], "maksa()", "ok", 2, false);
    sequence->addMessage(objects[1], participants[1], objects[2], participants[2], "varaa()", "", 1, true);
    space.placeTopLevel(sequence, {0, 45, -40}, tilted);
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s OUT.png [NEAR.png]\n", argv[0]);
        return 2;
    }
    const int width = 1280, height = 800;
    test::OsMesaContext gl(width, height);
    if (!gl.valid()) {
        std::fprintf(stderr, "objects_picture: no OSMesa context\n");
        return 1;
    }
    setupViewState();
    setupSceneLighting();
    setupProjection(width, height);
    Space space;
    space.init();
    buildSpace(space);

    // Let the opening animations run, then draw from the home pose; and, when asked, from
    // near the class diagram, where the members unfold.
    const Vector3 eyes[2] = {{0, 0, 200}, {-32, -12, 60}};
    for (int view = 0; view + 1 < argc; ++view) {
        for (int frame = 0; frame < 60; ++frame) {
            glClearColor(sceneClearColor[0], sceneClearColor[1], sceneClearColor[2], sceneClearColor[3]);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glLoadIdentity();
            space.camera().position = eyes[view];
            space.camera().direction = {0, 0, -1};
            space.camera().flying = false;
            space.viewAndPick({0, 1, 0}, Command::None);
            space.update(0.05f);
            space.drawScene();
        }
        // The window shows colours only: the alpha left in the buffer is not part of the picture.
        const auto& pixels = gl.pixels();
        QImage image(pixels.data(), width, height, width * 4, QImage::Format_RGBX8888);
        if (!image.mirrored().save(QString::fromLocal8Bit(argv[view + 1]))) {
            std::fprintf(stderr, "objects_picture: cannot write %s\n", argv[view + 1]);
            return 1;
        }
    }
    space.shutdown();
    return 0;
}
