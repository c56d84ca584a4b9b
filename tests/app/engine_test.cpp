// The 3D view in a real window: loading a model, keys, double-clicks, the tooltip and a
// cancelled File Open.
#include <QCursor>
#include <QDialog>
#include <QRegularExpression>
#include <QFile>
#include <QJsonObject>
#include <QJsonDocument>
#include <QJsonArray>
#include <QFileDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QtTest>

#include <cmath>
#include <filesystem>
#include <functional>
#include <vector>

#include "commands.h"
#include "mainframe.h"
#include "qtmessagebox.h"
#include "openglengine.h"
#include "treeframe.h"
#include "uml/umlcodes.h"
#include "platform/logdirectory.h"
#include "platform/messagebox.h"
#include "support/tempdir.h"
#include "uml/uoclass.h"
#include "uml/uodclass.h"

namespace {

// The entries of the view's action log so far, without their time prefixes.
QStringList logEntries(talmo::SceneEngine& scene)
{
    scene.actionLog().flush();
    QStringList entries;
    const QString all = QString::fromStdString(talmo::test::readFile(scene.actionLog().fileName()));
    for (const QString& line : all.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        entries << line.mid(line.indexOf(QStringLiteral(" - ")) + 3);
    return entries;
}

// Counts the popup menus that open and closes each, until it is destroyed.
class MenuWatch {
public:
    MenuWatch()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                ++opened;
                menu->close();
            }
        });
        m_timer.start(20);
    }
    int opened = 0;

private:
    QTimer m_timer;
};

// A class diagram with one class, standing at the origin in front of the camera.
talmo::UOClass* addClassAtTheOrigin(talmo::Space& space, const char* name)
{
    auto* diagram = static_cast<talmo::UODClass*>(space.add(std::make_unique<talmo::UODClass>()));
    diagram->setName("Luokat");
    auto* cls = static_cast<talmo::UOClass*>(space.add(std::make_unique<talmo::UOClass>()));
    cls->setName(name);
    space.attach(cls, diagram, {0, 0, 10}, {});
    space.placeTopLevel(diagram, {0, 0, 0}, {});
    cls->instanceAt(0)->scale = 2;
    return cls;
}

// Where a point in front of the home camera shows in the view, in the view's own pixels.
QPoint projected(const QWidget* view, talmo::Vector3 point)
{
    const double spread = std::tan(22.5 * 3.14159265358979323846 / 180.0);
    const double depth = 200.0 - point.z;
    const double aspect = double(view->width()) / view->height();
    const double x = (point.x / (depth * spread * aspect) + 1) * 0.5 * view->width();
    const double y = (1 - point.y / (depth * spread)) * 0.5 * view->height();
    return {int(std::lround(x)), int(std::lround(y))};
}

// Moves the pointer onto a point of the view; from elsewhere first, since a move to where the
// pointer already is reaches no widget.
void pointAt(QWidget* view, const QPoint& point)
{
    QTest::mouseMove(view, point + QPoint(7, 7));
    QTest::mouseMove(view, point);
}

// Waits until the scene stands still: the warm-up over, no flight, no animation.
void waitUntilStill(COpenGLEngine* view)
{
    const talmo::SceneEngine& scene = view->scene();
    QTRY_VERIFY_WITH_TIMEOUT(!scene.warmingUp() && !view->scene().space().camera().flying &&
                                 view->scene().space().manipulator().empty(),
                             10000);
}

// The pixels of two pictures of one size whose colours differ by more than rounding (the sum
// of the channels' differences over 24).
int differingPixels(const QImage& a, const QImage& b)
{
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            differing += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) > 24;
        }
    return differing;
}

// A double click as the window system delivers it: press, release, press, double click, release.
void doubleClick(QWidget* view, Qt::MouseButton button, const QPoint& point)
{
    QTest::mousePress(view, button, {}, point);
    QTest::mouseRelease(view, button, {}, point);
    QTest::mousePress(view, button, {}, point);
    QTest::mouseDClick(view, button, {}, point);
    QTest::mouseRelease(view, button, {}, point);
}

} // namespace

class EngineTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Stored settings go to a test location, not the user's.
        QStandardPaths::setTestModeEnabled(true);
        QSettings(QStringLiteral("Local AppWizard-Generated Applications"), QStringLiteral("TALMO")).clear();
    }

    void init()
    {
        m_logDir = std::make_unique<talmo::test::TempDir>();
        talmo::platform::setLogDirectory(m_logDir->path().string());
        // The real pointer waits outside the window: a window shown under it is told it entered
        // there, and that news may come after a test's first moves and undo them.
        QCursor::setPos(QGuiApplication::primaryScreen()->geometry().bottomRight());
        QCoreApplication::processEvents();
        m_frame = std::make_unique<CMainFrame>();
        m_frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
        m_frame->activateWindow(); // the tooltip shows only while the application is active
        QVERIFY(QTest::qWaitForWindowActive(m_frame.get()));
        // Qt drops a move to where it last saw the pointer; a test's synthetic moves must not
        // leave that where the next test points.
        QTest::mouseMove(m_frame->windowHandle(), QPoint(0, 0));
        QTRY_VERIFY(m_frame->view()->scene().sceneReady());
    }
    void cleanup()
    {
        m_frame.reset();
        talmo::platform::setMessageBoxHandler({}); // also after a test that failed half-way
        talmo::platform::setLogDirectory("");
        m_logDir.reset();
    }

    void loadsAModelAndDrawsIt()
    {
        COpenGLEngine* view = m_frame->view();
        view->openFile(QStringLiteral(TALMO_TEST_DATA "/diagram_rows.mdl"));
        QVERIFY(!view->scene().space().entries().empty());
        QVERIFY(view->frameLoopRunning());
        waitUntilStill(view);
        const QImage image = view->grabFramebuffer();
        int other = 0;
        for (int y = 0; y < image.height(); y += 5)
            for (int x = 0; x < image.width(); x += 5) {
                const QColor c = image.pixelColor(x, y);
                other += qAbs(c.red() - 166) > 12 || qAbs(c.blue() - 140) > 12;
            }
        QVERIFY2(other > 100, qPrintable(QString::number(other)));
        QVERIFY(logEntries(view->scene()).contains(
            QStringLiteral("Tiedosto " TALMO_TEST_DATA "/diagram_rows.mdl otettu käsittelyyn")));
        // The loading dialog kept the log of this load.
        const std::string loading = talmo::test::readFile(m_logDir->file("TiedostonAvaus.log"));
        QVERIFY(loading.find("Logi avattu") != std::string::npos);
        QVERIFY(loading.find("Logitiedosto suljettu") != std::string::npos);
    }

    void aboutPausesTheFrameLoop()
    {
        COpenGLEngine* view = m_frame->view();
        QString caption, text;
        QTimer::singleShot(300, [&] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                caption = dialog->windowTitle();
                for (QLabel* label : dialog->findChildren<QLabel*>())
                    text += label->text();
                QVERIFY(!view->frameLoopRunning());
                dialog->accept();
            }
        });
        view->OnAppAbout();
        QCOMPARE(caption, QStringLiteral("About TALMO"));
        QCOMPARE(text, QStringLiteral("TALMO Version 0.xx alpha"));
        QVERIFY(view->frameLoopRunning());
    }

    void treeOfALoadedModel()
    {
        COpenGLEngine* view = m_frame->view();
        CTreeFrame* tree = m_frame->tree();
        view->openFile(QStringLiteral(TALMO_TEST_DATA "/diagram_rows.mdl"));
        QCOMPARE(tree->topLevelItemCount(), 1);
        QTreeWidgetItem* root = tree->topLevelItem(0);
        QCOMPARE(root->text(0), QStringLiteral("diagram_rows.mdl"));
        // The newest object (a class diagram) comes first, so "Logical view" is created first.
        QCOMPARE(root->childCount(), 2);
        QCOMPARE(root->child(0)->text(0), QStringLiteral("Logical view"));
        QCOMPARE(root->child(1)->text(0), QStringLiteral("Use case view"));
        QTreeWidgetItem* logical = root->child(0);
        QCOMPARE(logical->childCount(), 3);
        // Class A stands twice on "Classes 1" and twice on "Classes 2": four items.
        int aItems = 0;
        for (int d = 0; d < logical->childCount(); ++d)
            for (int c = 0; c < logical->child(d)->childCount(); ++c)
                aItems += logical->child(d)->child(c)->text(0) == QLatin1String("A");
        QCOMPARE(aItems, 4);

        // "Show in tree" selects the instance's item; "Draw lines" from the tree says so.
        talmo::IUObject* a = view->scene().space().findObject("A", talmo::ObjectType::Class);
        view->scene().OpenObjectMenu(a->instanceAt(0), true);
        view->OnShowInTree();
        QCOMPARE(tree->GetSelectedInstance(), a->instanceAt(0));
        view->scene().OnDrawLines();
        QVERIFY(logEntries(view->scene()).contains(QStringLiteral("A<luokka> - piirrä viivat - puun komento")));
        QVERIFY(logEntries(view->scene()).contains(QStringLiteral("A<luokka> - näytä puussa - puun komento")));

        // The icons by type and visibility.
        struct Case {
            int type, visibility, icon;
        };
        for (const Case& k : {Case{5, -1, 0}, Case{8, -1, 1}, Case{9, -1, 2}, Case{10, -1, 3}, Case{11, -1, 4},
                              Case{12, -1, 5}, Case{6, 1, 6}, Case{6, 2, 7}, Case{6, 3, 8}, Case{7, -1, 9},
                              Case{7, 2, 10}, Case{7, 3, 11}, Case{13, -1, 12}, Case{14, -1, -1}, Case{60, -1, 13},
                              Case{61, -1, 14}, Case{62, -1, 15}, Case{63, -1, 16}, Case{64, -1, 17},
                              Case{65, -1, 18}, Case{66, -1, 19}, Case{67, -1, 20}, Case{68, -1, 21},
                              Case{69, -1, -1}})
            QCOMPARE(CTreeFrame::iconIndexFor(k.type, k.visibility), k.icon);
        QCOMPARE(tree->width(), CTreeFrame::columnWidth);
    }

    void recentFilesKeepTheLatestFour()
    {
        COpenGLEngine* view = m_frame->view();
        for (int i = 0; i < 5; ++i)
            view->openFile(QStringLiteral(TALMO_TEST_DATA "/diagram_rows.mdl"));
        view->openFile(QStringLiteral(TALMO_TEST_DATA "/sequence_two_lifelines.mdl"));
        const QStringList recent = CMainFrame::recentFiles();
        QCOMPARE(recent, (QStringList{QStringLiteral(TALMO_TEST_DATA "/sequence_two_lifelines.mdl"),
                                      QStringLiteral(TALMO_TEST_DATA "/diagram_rows.mdl")}));
        // Relative names are stored absolute.
        for (const char* name : {"a.mdl", "b.mdl", "c.mdl", "d.mdl"})
            CMainFrame::addRecentFile(QString::fromLatin1(name));
        const QString here = QDir::currentPath() + QLatin1Char('/');
        QCOMPARE(CMainFrame::recentFiles(), (QStringList{here + "d.mdl", here + "c.mdl", here + "b.mdl", here + "a.mdl"}));
    }

    // State and activity diagrams are listed under "Use case view", component and deployment
    // diagrams under "Logical view", every item with its kind's icon, an unnamed figure by its
    // form; their elements answer the menus as classes do.
    void treeOfTheOtherDiagramKinds()
    {
        COpenGLEngine* view = m_frame->view();
        CTreeFrame* tree = m_frame->tree();
        view->openFile(QStringLiteral(TALMO_TEST_DATA "/behaviour_diagrams.mdl"));
        QCOMPARE(tree->topLevelItemCount(), 1);
        QTreeWidgetItem* root = tree->topLevelItem(0);
        QMap<QString, QTreeWidgetItem*> categories;
        for (int i = 0; i < root->childCount(); ++i)
            categories[root->child(i)->text(0)] = root->child(i);
        QVERIFY(categories.contains(QStringLiteral("Use case view")));
        QVERIFY(categories.contains(QStringLiteral("Logical view")));
        QStringList useCaseView, logicalView;
        for (int i = 0; i < categories["Use case view"]->childCount(); ++i)
            useCaseView << categories["Use case view"]->child(i)->text(0);
        for (int i = 0; i < categories["Logical view"]->childCount(); ++i)
            logicalView << categories["Logical view"]->child(i)->text(0);
        QVERIFY(useCaseView.contains(QStringLiteral("Opening")));
        QVERIFY(logicalView.contains(QStringLiteral("Parts")));
        QVERIFY(logicalView.contains(QStringLiteral("Site")));
        QStringList texts;
        std::function<void(QTreeWidgetItem*)> visit = [&](QTreeWidgetItem* item) {
            QVERIFY2(!item->icon(0).isNull(), qPrintable(item->text(0)));
            texts << item->text(0);
            for (int i = 0; i < item->childCount(); ++i)
                visit(item->child(i));
        };
        visit(root);
        for (const char* text : {"Door states", "(initial state)", "(final state)", "(decision)", "(fork or join)",
                                 "Visitor", "Knock twice", "lock", "Motor", "front : Door"})
            QVERIFY2(texts.contains(QString::fromUtf8(text)), text);

        talmo::IUML* knock = view->scene().space().findByKey("A1");
        QVERIFY(knock && knock->asObject());
        view->scene().OpenObjectMenu(knock->asObject()->instanceAt(0), true);
        view->scene().OnDrawLines();
        QVERIFY(logEntries(view->scene()).contains(QStringLiteral("Knock<aktiviteetti> - piirrä viivat - puun komento")));
    }

    // A file that cannot be opened or holds no model is said so with the error icon, naming
    // the file and the reason; the model shown before stays, with its tree, and the log says
    // that the file could not be opened.
    void failedOpenKeepsTheShownModel()
    {
        const std::string empty = m_logDir->file("empty.mdl"), binary = m_logDir->file("picture.xmi"),
                          prose = m_logDir->file("notes.mdl"), markup = m_logDir->file("lt.xmi"),
                          folder = m_logDir->file("folder.mdl"), missing = m_logDir->file("no_such_model.mdl");
        talmo::test::writeFile(empty, "");
        talmo::test::writeFile(binary, std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 20));
        talmo::test::writeFile(prose, "Shopping list: milk, bread.\n");
        talmo::test::writeFile(markup, "< 3 is less than four\n");
        std::filesystem::create_directory(folder);
        struct Case {
            std::string file, message;
        };
        const Case cases[] = {
            {empty, empty + " is not a Rose or XMI model: the file is empty."},
            {binary, binary + " is not a Rose or XMI model: the file is binary."},
            {prose, prose + " is not a Rose or XMI model: the file is neither Rose petal text nor XML."},
            {markup, markup + " is not a Rose or XMI model: the file is neither Rose petal text nor XML."},
            {folder, "File not found.\n" + folder + " is a folder."},
            {missing, "File not found.\n" + missing + " does not exist."},
        };
        COpenGLEngine* view = m_frame->view();
        view->openFile(QStringLiteral(TALMO_TEST_DATA "/diagram_rows.mdl"));
        const std::size_t objects = view->scene().space().entries().size();
        const int items = m_frame->tree()->topLevelItemCount();
        QVERIFY(objects > 0 && items > 0);
        for (const Case& c : cases) {
            QStringList messages;
            talmo::platform::MessageIcon icon = talmo::platform::MessageIcon::None;
            talmo::platform::setMessageBoxHandler(
                [&](const std::string& caption, const std::string& text, talmo::platform::MessageIcon shown) {
                    messages << QString::fromStdString(caption + ": " + text);
                    icon = shown;
                });
            view->openFile(QString::fromStdString(c.file));
            talmo::platform::setMessageBoxHandler({});
            QCOMPARE(messages, QStringList{QString::fromStdString("File load error: " + c.message)});
            QVERIFY(icon == talmo::platform::MessageIcon::Error);
            QCOMPARE(view->scene().space().entries().size(), objects);
            QCOMPARE(m_frame->tree()->topLevelItemCount(), items);
            QVERIFY(view->frameLoopRunning());
            const QStringList entries = logEntries(view->scene());
            QCOMPARE(entries.last(), QString::fromStdString("Tiedostoa " + c.file + " ei voitu avata"));
            QVERIFY(!entries.contains(QString::fromStdString("Tiedosto " + c.file + " otettu käsittelyyn")));
        }
        QCOMPARE(CMainFrame::recentFiles().first(), QStringLiteral(TALMO_TEST_DATA "/diagram_rows.mdl"));
    }

    void keysMoveTheCameraAndAreLogged()
    {
        COpenGLEngine* view = m_frame->view();
        waitUntilStill(view);
        view->setFocus();
        const talmo::Vector3 before = view->scene().space().camera().position;
        QTest::keyClick(view, Qt::Key_Up);
        QVERIFY(view->scene().space().camera().position.z < before.z);
        QCOMPARE(logEntries(view->scene()).last(), QStringLiteral("Näppäimistö : Zoom in"));
    }

    // The scene is drawn in a native window inside the view: what the pointer and the keys do
    // there reaches the view, a click there gives the view the focus, and a paused loop keeps
    // showing its last frame.
    void theGlWindowHandsItsInputToTheView()
    {
        COpenGLEngine* view = m_frame->view();
        talmo::UOClass* cls = addClassAtTheOrigin(view->scene().space(), "Asiakas");
        waitUntilStill(view);
        QWindow* surface = view->surface();
        QWidget other;
        other.show();
        other.activateWindow();
        QTRY_VERIFY(other.isActiveWindow());
        m_frame->tree()->setFocus();
        QVERIFY(!view->hasFocus());
        QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(20, 20));
        QTRY_VERIFY(m_frame->isActiveWindow());
        QTRY_VERIFY(view->hasFocus());
        QTest::keyClick(surface, Qt::Key_Up);
        QCOMPARE(logEntries(view->scene()).last(), QStringLiteral("Näppäimistö : Zoom in"));
        waitUntilStill(view);

        const QPoint box = projected(view, {0, 2.25f, 10});
        QTest::mouseMove(surface, box + QPoint(7, 7));
        QTest::mouseMove(surface, box);
        QTRY_COMPARE_WITH_TIMEOUT(view->scene().hoverInstance(), cls->instanceAt(0), 2000);

        const QImage running = view->grabFramebuffer();
        QImage paused;
        view->runPaused([&] { paused = view->grabFramebuffer(); });
        QCOMPARE(paused.size(), running.size());
        int differing = 0;
        for (int y = 0; y < running.height(); ++y)
            for (int x = 0; x < running.width(); ++x)
                differing += running.pixel(x, y) != paused.pixel(x, y);
        QVERIFY2(differing < running.width() * running.height() / 100, qPrintable(QString::number(differing)));
    }

    void doubleClickZoomsAndTooltipNames()
    {
        COpenGLEngine* view = m_frame->view();
        talmo::Space& space = view->scene().space();
        talmo::UOClass* cls = addClassAtTheOrigin(space, "Asiakas");
        waitUntilStill(view);

        // The class's name box stands just above its position, at the centre of the view.
        const QPoint box = projected(view, {0, 2.25f, 10});
        pointAt(view, box);
        QTRY_COMPARE_WITH_TIMEOUT(view->scene().hoverInstance(), cls->instanceAt(0), 2000);
        QTRY_VERIFY_WITH_TIMEOUT(view->scene().hoverTip().shown(), 3000);
        QLabel* tip = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("hoverTip"))
                tip = qobject_cast<QLabel*>(w);
        QVERIFY(tip && tip->isVisible());
        QCOMPARE(tip->text(), QStringLiteral("Asiakas"));
        // 100 pixels right of and below the pointer, on the screen.
        QCOMPARE(tip->pos(), view->mapToGlobal(box + QPoint(100, 100)));
        // The pointer leaving the view takes the tooltip away; back over the class, it comes again.
        QTest::mouseMove(m_frame->tree(), m_frame->tree()->rect().center());
        QTRY_VERIFY_WITH_TIMEOUT(!tip->isVisible(), 1000);
        QVERIFY(view->scene().hoverInstance() == nullptr);
        pointAt(view, box);
        QTRY_COMPARE_WITH_TIMEOUT(view->scene().hoverInstance(), cls->instanceAt(0), 2000);
        QTRY_VERIFY_WITH_TIMEOUT(tip->isVisible(), 3000);

        // A right click opens the class's menu; "Draw lines" goes to the class from the menu.
        QStringList items;
        QTimer watch;
        connect(&watch, &QTimer::timeout, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (QAction* action : menu->actions())
                    items << action->text();
                menu->actions().at(2)->trigger();
                menu->close();
            }
        });
        watch.start(50);
        QTest::mouseClick(view, Qt::RightButton, {}, box);
        QTRY_VERIFY_WITH_TIMEOUT(!items.isEmpty(), 3000);
        watch.stop();
        QCOMPARE(items, (QStringList{QStringLiteral("Show"), QStringLiteral("Show in tree"), QStringLiteral("Draw lines")}));
        QVERIFY(logEntries(view->scene()).contains(QStringLiteral("Asiakas<luokka> - piirrä viivat - contextmenu komento")));

        doubleClick(view, Qt::LeftButton, box);
        QTRY_VERIFY_WITH_TIMEOUT(logEntries(view->scene()).contains(
                                     QStringLiteral("Asiakas<luokka> - zoom in - hiiren komento")),
                                 2000);
        QVERIFY(space.camera().flying || space.camera().position.z < 200);
    }

    // The title-bar boxes answer a single click, as window buttons do; a double click on a
    // box acts once.
    void titleBarBoxesAnswerASingleClick()
    {
        COpenGLEngine* view = m_frame->view();
        talmo::Space& space = view->scene().space();
        addClassAtTheOrigin(space, "Asiakas");
        auto* diagram = space.findObject("Luokat", talmo::ObjectType::ClassDiagram);
        QVERIFY(diagram);
        talmo::ObjectInstance* shown = diagram->instanceAt(0);
        waitUntilStill(view);
        // The maximise box: 19 right of the middle, 2 above the plane's top edge.
        const QPoint box = projected(view, {19, 27, 0});
        pointAt(view, box);
        QTest::mouseClick(view, Qt::LeftButton, {}, box);
        QTRY_VERIFY_WITH_TIMEOUT(shown->maximised, 2000);
        const auto maximised = [&] {
            return logEntries(view->scene()).filter(QStringLiteral("Luokat<luokkakaavio> - maximoi - hiiren komento")).size();
        };
        QCOMPARE(maximised(), 1);

        // A double click on the box of a diagram not maximised: maximised once, not restored.
        space.clear();
        addClassAtTheOrigin(space, "Tilaus");
        diagram = space.findObject("Luokat", talmo::ObjectType::ClassDiagram);
        shown = diagram->instanceAt(0);
        space.camera().position = {0, 0, 200};
        space.camera().flying = false;
        pointAt(view, box);
        QTest::qWait(100);
        doubleClick(view, Qt::LeftButton, box);
        QTRY_VERIFY_WITH_TIMEOUT(shown->maximised, 2000);
        QTest::qWait(600);
        QVERIFY(shown->maximised);
        QCOMPARE(maximised(), 2);
    }

    void cancelledFileOpenChangesNothing()
    {
        COpenGLEngine* view = m_frame->view();
        view->openFile(QStringLiteral(TALMO_TEST_DATA "/diagram_rows.mdl"));
        const std::size_t objects = view->scene().space().entries().size();
        const QStringList before = logEntries(view->scene());
        QTimer::singleShot(500, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        view->OnFileOpen();
        QCOMPARE(view->scene().space().entries().size(), objects);
        QCOMPARE(logEntries(view->scene()), before);
        QVERIFY(view->frameLoopRunning());
    }

    // A session in the window is recorded: camera samples every tenth of a second while it
    // flies, an event for every line of the action log with its text; played again with
    // --replay --frames, its last frame shows what the window showed last.
    void aRecordedSessionReplaysToTheSameView()
    {
        COpenGLEngine* view = m_frame->view();
        talmo::SceneEngine& scene = view->scene();
        view->openFile(QStringLiteral(TALMO_EXAMPLES "/library.mdl"));
        waitUntilStill(view);
        QVERIFY(scene.sessionRecord().active());
        const std::string record = scene.sessionRecord().fileName();

        // Fly to the overview and home again (the keys), double-click a use case there, and
        // show its sub-diagram maximised from its menu.
        QTest::keyClick(view, Qt::Key_O);
        waitUntilStill(view);
        QTest::keyClick(view, Qt::Key_R);
        waitUntilStill(view);
        talmo::IUObject* borrow = scene.space().findObject("Borrow Item", talmo::ObjectType::UseCase);
        talmo::IUObject* flow = scene.space().findObject("Borrow Item - Basic Flow", talmo::ObjectType::SequenceDiagram);
        QVERIFY(borrow && flow);
        talmo::ObjectInstance* useCase = borrow->instanceAt(0);
        const QPoint disc = projected(view, useCase->position);
        pointAt(view, disc);
        QTest::qWait(100);
        doubleClick(view, Qt::LeftButton, disc);
        talmo::ObjectInstance* subDiagram = flow->findInstance(useCase);
        QVERIFY(subDiagram);
        QTRY_VERIFY_WITH_TIMEOUT(subDiagram->visible, 3000);
        waitUntilStill(view);
        QVERIFY(scene.OpenObjectMenu(subDiagram, false));
        scene.OnShow();
        QTRY_VERIFY_WITH_TIMEOUT(subDiagram->maximised, 3000);
        waitUntilStill(view);
        QTest::mouseMove(view, QPoint(view->width() - 2, view->height() - 2));
        QTest::qWait(400);
        const QImage window = view->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
        const QStringList logged = logEntries(scene).filter(QRegularExpression(QStringLiteral("^(?!Logi avattu)")));
        m_frame.reset(); // the window closes: the session ends

        QStringList texts;
        std::vector<double> times; // of the camera samples
        {
            QFile file(QString::fromStdString(record));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QList<QByteArray> lines = file.readAll().split('\n');
            QVERIFY(QJsonDocument::fromJson(lines.first()).object().value(QStringLiteral("format")) ==
                    QStringLiteral("talmo-session/1"));
            for (const QByteArray& line : lines.mid(1)) {
                const QJsonObject object = QJsonDocument::fromJson(line).object();
                if (object.contains(QStringLiteral("event"))) {
                    if (object.value(QStringLiteral("event")).toString() != QStringLiteral("window"))
                        texts << object.value(QStringLiteral("text")).toString();
                } else if (object.contains(QStringLiteral("cam"))) {
                    times.push_back(object.value(QStringLiteral("t")).toDouble());
                }
            }
        }
        QCOMPARE(texts, logged);
        // While the camera flies, the samples come a tenth of a second apart. A run of samples
        // less than 0.3 s apart is a flight; its first gap may follow a rest before it and its
        // last ends where it came to rest, whenever that was: the gaps between are checked. A
        // frame late on a busy machine makes a late sample, a pause of a frame one early: nine
        // in ten are on time.
        int checked = 0, onTime = 0;
        std::size_t start = 0;
        for (std::size_t end = 1; end <= times.size(); ++end) {
            if (end < times.size() && times[end] - times[end - 1] < 0.3)
                continue;
            for (std::size_t i = start + 2; i + 1 < end; ++i) {
                const double gap = times[i] - times[i - 1];
                onTime += gap >= 0.05 - 1e-6 && gap <= 0.15 + 1e-6;
                ++checked;
            }
            start = end;
        }
        QVERIFY2(checked >= 5, qPrintable(QString::number(checked)));
        QVERIFY2(onTime * 10 >= checked * 9, qPrintable(QStringLiteral("%1 of %2").arg(onTime).arg(checked)));

        // The replay's frames, at the window's size: the last one is the window's last frame.
        const QString frames = QString::fromStdString(m_logDir->path().string()) + QStringLiteral("/frames");
        QProcess replay;
        replay.start(QStringLiteral(TALMO_SNAPSHOT),
                     {QStringLiteral("--replay"), QString::fromStdString(record), QStringLiteral("--frames"), frames,
                      QStringLiteral("--size"), QStringLiteral("%1x%2").arg(window.width()).arg(window.height())});
        QVERIFY(replay.waitForFinished(120000));
        QCOMPARE(replay.exitCode(), 0);
        QStringList written = QDir(frames).entryList({QStringLiteral("frame_*.png")}, QDir::Files, QDir::Name);
        QVERIFY(!written.isEmpty());
        const QImage last = QImage(frames + QLatin1Char('/') + written.last()).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(last.size(), window.size());
        const int differing = differingPixels(last, window);
        QVERIFY2(differing < last.width() * last.height() * 3 / 100, qPrintable(QString::number(differing)));
    }

    void snapshotShowsWhatTheWindowShows()
    {
        COpenGLEngine* view = m_frame->view();
        view->openFile(QStringLiteral(TALMO_TEST_DATA "/diagram_rows.mdl"));
        waitUntilStill(view);
        const QImage window = view->grabFramebuffer().convertToFormat(QImage::Format_RGB32);

        const QString picture = QString::fromStdString(m_logDir->path().string()) + QStringLiteral("/rows.png");
        QProcess snapshot;
        snapshot.start(QStringLiteral(TALMO_SNAPSHOT),
                       {QStringLiteral("--snapshot"), picture, QStringLiteral(TALMO_TEST_DATA "/diagram_rows.mdl"),
                        QStringLiteral("--size"), QStringLiteral("%1x%2").arg(window.width()).arg(window.height()),
                        QStringLiteral("--log-dir"), QString::fromStdString(m_logDir->path().string())});
        QVERIFY(snapshot.waitForFinished(60000));
        QCOMPARE(snapshot.exitCode(), 0);
        const QImage image = QImage(picture).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(image.size(), window.size());
        // The same scene: pixels may differ by rounding, and a few along edges.
        const int differing = differingPixels(image, window);
        QVERIFY2(differing < image.width() * image.height() / 200, qPrintable(QString::number(differing)));
    }

    // "Show" from the tree arrives where --snapshot --show does, and so does the overview.
    void showAndOverviewArriveWhereTheSnapshotDoes()
    {
        COpenGLEngine* view = m_frame->view();
        view->openFile(QStringLiteral(TALMO_TEST_DATA "/diagram_rows.mdl"));
        waitUntilStill(view);
        talmo::SceneEngine& scene = view->scene();
        const auto compare = [&](const QStringList& option) {
            QTRY_VERIFY_WITH_TIMEOUT(!scene.space().camera().flying && scene.space().manipulator().empty(), 5000);
            QTest::qWait(300);
            const QImage window = view->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
            const QString picture = QString::fromStdString(m_logDir->path().string()) + QStringLiteral("/shown.png");
            QProcess snapshot;
            snapshot.start(QStringLiteral(TALMO_SNAPSHOT),
                           QStringList{QStringLiteral("--snapshot"), picture, QStringLiteral(TALMO_TEST_DATA "/diagram_rows.mdl"),
                                       QStringLiteral("--size"), QStringLiteral("%1x%2").arg(window.width()).arg(window.height()),
                                       QStringLiteral("--log-dir"), QString::fromStdString(m_logDir->path().string())} +
                               option);
            QVERIFY(snapshot.waitForFinished(60000));
            QCOMPARE(snapshot.exitCode(), 0);
            const QImage image = QImage(picture).convertToFormat(QImage::Format_RGB32);
            QCOMPARE(image.size(), window.size());
            const int differing = differingPixels(image, window);
            QVERIFY2(differing < image.width() * image.height() * 3 / 100, qPrintable(QString::number(differing)));
        };
        talmo::IUObject* diagram = scene.space().findObject("Classes 2", talmo::ObjectType::ClassDiagram);
        QVERIFY(diagram);
        scene.OpenObjectMenu(diagram->instanceAt(0), true);
        scene.OnShow();
        compare({QStringLiteral("--show"), QStringLiteral("Classes 2")});

        QTest::keyClick(view, Qt::Key_O);
        QTRY_VERIFY_WITH_TIMEOUT(logEntries(scene).contains(QStringLiteral("Näppäimistö : Yleiskuva")), 2000);
        // The snapshot starts from home, the window from the shown diagram: both end framing
        // the whole model, but the shown diagram stays maximised in the window.
        QTRY_VERIFY_WITH_TIMEOUT(!scene.space().camera().flying, 5000);
        QVERIFY(scene.space().camera().position.z > 200);
    }

    void exitWithAnUnwritableLogTellsAndEndsWhole()
    {
        // A frame whose log cannot be written, with the real message box, answered by a timer.
        m_frame.reset();
        talmo::platform::setLogDirectory(m_logDir->file("missing"));
        installQtMessageBoxHandler();
        QStringList shown;
        QTimer answer;
        connect(&answer, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown << box->text();
                box->accept();
            }
        });
        answer.start(50);
        auto frame = std::make_unique<CMainFrame>();
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
        QTRY_VERIFY(frame->view()->scene().sceneReady());
        QTest::qWait(600); // the lock indicators poll meanwhile

        frame->commandAction(commands::AppExit)->trigger();
        // The message came while the window was closing, and the scene is released.
        QCOMPARE(shown, QStringList{QStringLiteral("Logitiedostoa ei voi käsitellä!")});
        QVERIFY(!frame->view()->scene().sceneReady());
        QVERIFY(!frame->view()->frameLoopRunning());
        frame.reset();
        QCOMPARE(shown.size(), 1);
        talmo::platform::setMessageBoxHandler({});
    }

    // The pointer on a class away from the centre of a wide view picks that class (run again
    // with QT_SCALE_FACTOR=2, where the view's framebuffer has twice the window's pixels).
    void picksTheObjectUnderThePointer()
    {
        m_frame.reset();
        m_frame = std::make_unique<CMainFrame>();
        // A wide window that fits the screen at any scale factor.
        const qreal scale = m_frame->devicePixelRatioF();
        m_frame->resize(int(1240 / scale), int(600 / scale));
        m_frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
        COpenGLEngine* view = m_frame->view();
        QTRY_VERIFY(view->scene().sceneReady());
        QVERIFY(view->width() > view->height());
        talmo::Space& space = view->scene().space();
        const talmo::Vector3 places[] = {{-70, 35, 0}, {75, 30, 0}, {-60, -40, 0}, {80, -30, 20}};
        std::vector<talmo::UOClass*> classes;
        for (const talmo::Vector3& place : places) {
            auto* cls = static_cast<talmo::UOClass*>(space.add(std::make_unique<talmo::UOClass>()));
            cls->setName("Laina");
            space.placeTopLevel(cls, place, {});
            cls->instanceAt(0)->scale = 2;
            classes.push_back(cls);
        }
        waitUntilStill(view);
        for (std::size_t i = 0; i < classes.size(); ++i) {
            // The name box stands 1.125 times the scale above the class's place.
            pointAt(view, projected(view, places[i] + talmo::Vector3(0, 2.25f, 0)));
            QTRY_COMPARE_WITH_TIMEOUT(view->scene().hoverInstance(), classes[i]->instanceAt(0), 1000);
        }
    }

    void rightDoubleClickReachesAnObjectWithAMenu()
    {
        COpenGLEngine* view = m_frame->view();
        talmo::UOClass* cls = addClassAtTheOrigin(view->scene().space(), "Asiakas");
        waitUntilStill(view);
        const QPoint box = projected(view, {0, 2.25f, 10});
        pointAt(view, box);
        QTRY_COMPARE_WITH_TIMEOUT(view->scene().hoverInstance(), cls->instanceAt(0), 2000);

        MenuWatch menus;
        doubleClick(view, Qt::RightButton, box);
        QTRY_VERIFY_WITH_TIMEOUT(logEntries(view->scene()).contains(
                                     QStringLiteral("Asiakas<luokka> - zoom out - hiiren komento")),
                                 2000);
        QTest::qWait(QApplication::doubleClickInterval() + 300);
        QCOMPARE(menus.opened, 0);

        // A single right click opens the menu once the double-click interval has passed.
        QTest::mouseClick(view, Qt::RightButton, {}, box);
        QVERIFY(view->contextMenuPending());
        QTRY_COMPARE_WITH_TIMEOUT(menus.opened, 1, 3000);
    }

    void dialogsShowTheLastFrameBehindThem()
    {
        COpenGLEngine* view = m_frame->view();
        addClassAtTheOrigin(view->scene().space(), "Asiakas");
        waitUntilStill(view);
        const QImage before = view->grabFramebuffer();
        QImage during;
        QTimer::singleShot(300, [&] {
            during = view->grabFramebuffer();
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->accept();
        });
        view->OnAppAbout();
        QCOMPARE(during.size(), before.size());
        int differing = 0;
        for (int y = 0; y < before.height(); y += 3)
            for (int x = 0; x < before.width(); x += 3)
                differing += before.pixel(x, y) != during.pixel(x, y);
        QVERIFY2(differing < 20, qPrintable(QString::number(differing)));
    }

    void ctrlAndAltKeysAreShortcutsNotFlight()
    {
        COpenGLEngine* view = m_frame->view();
        waitUntilStill(view);
        view->setFocus();
        const talmo::Vector3 before = view->scene().space().camera().position;
        const qsizetype entries = logEntries(view->scene()).size();
        for (const Qt::KeyboardModifier modifier : {Qt::ControlModifier, Qt::AltModifier})
            for (const Qt::Key key : {Qt::Key_Z, Qt::Key_Up, Qt::Key_F})
                QTest::keyClick(view, key, modifier);
        QCOMPARE(view->scene().space().camera().position, before);
        QCOMPARE(logEntries(view->scene()).size(), entries);
    }

    void fileOpenStartsInTheLastModelsFolder()
    {
        COpenGLEngine* view = m_frame->view();
        view->openFile(QStringLiteral(TALMO_TEST_DATA "/diagram_rows.mdl"));
        QString folder, filter;
        QTimer::singleShot(500, [&] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                folder = dialog->directory().absolutePath();
                filter = dialog->selectedNameFilter();
                dialog->reject();
            }
        });
        view->OnFileOpen();
        QCOMPARE(folder, QDir(QStringLiteral(TALMO_TEST_DATA)).absolutePath());
        QVERIFY2(filter.contains(QLatin1String("*.mdl")) && filter.contains(QLatin1String("*.xml")), qPrintable(filter));
    }

    // A model opened is looked at from home after the warm-up; a file that fails leaves the
    // camera where the user had it.
    void aModelOpenedRestartsTheWarmUp()
    {
        COpenGLEngine* view = m_frame->view();
        waitUntilStill(view);
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Up);
        const talmo::Vector3 moved = view->scene().space().camera().position;
        QVERIFY(moved.z < 200);
        talmo::platform::setMessageBoxHandler([](const std::string&, const std::string&, talmo::platform::MessageIcon) {});
        view->openFile(QStringLiteral("/no/such/model.mdl"));
        talmo::platform::setMessageBoxHandler({});
        QCOMPARE(view->scene().space().camera().position, moved);
        view->openFile(QStringLiteral(TALMO_TEST_DATA "/diagram_rows.mdl"));
        // The camera is held at home again, and the keys move nothing for a moment.
        QTRY_COMPARE_WITH_TIMEOUT(view->scene().space().camera().position, talmo::Vector3(0, 0, 200), 1000);
        QTest::keyClick(view, Qt::Key_Up);
        QCOMPARE(view->scene().space().camera().position, talmo::Vector3(0, 0, 200));
    }

    void treeRightClickActsOnTheClickedItem()
    {
        COpenGLEngine* view = m_frame->view();
        CTreeFrame* tree = m_frame->tree();
        view->openFile(QStringLiteral(TALMO_TEST_DATA "/diagram_rows.mdl"));
        QTreeWidgetItem* logical = tree->topLevelItem(0)->child(0);
        tree->expandAll();
        // Select one item, then right-click another: the menu acts on the clicked one.
        QTreeWidgetItem* first = logical->child(0);
        QTreeWidgetItem* clicked = logical->child(1);
        tree->setCurrentItem(first);
        QTimer::singleShot(300, [] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                menu->actions().at(2)->trigger(); // "Draw lines"
                menu->close();
            }
        });
        const QPoint at = tree->visualItemRect(clicked).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
        QApplication::sendEvent(tree->viewport(), &event);
        QCOMPARE(tree->currentItem(), clicked);
        const QString expected = clicked->text(0) + QStringLiteral("<luokkakaavio> - piirrä viivat - puun komento");
        QVERIFY2(logEntries(view->scene()).contains(expected), qPrintable(logEntries(view->scene()).join('\n')));
    }

    // From the keyboard: the Menu key and Shift+F10 open the current item's menu, Enter shows
    // the item; in the view, the keys open the menu of the object under the pointer.
    void keyboardOpensMenusAndShows()
    {
        COpenGLEngine* view = m_frame->view();
        CTreeFrame* tree = m_frame->tree();
        const auto drawLinesFromTheMenu = [] {
            QTimer::singleShot(300, [] {
                if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                    menu->actions().at(2)->trigger(); // "Draw lines"
                    menu->close();
                }
            });
        };
        // The Menu key reaches the focused widget as a keyboard context menu event.
        QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, {}, {});

        // In the view: the class under the pointer.
        talmo::UOClass* cls = addClassAtTheOrigin(view->scene().space(), "Asiakas");
        waitUntilStill(view);
        const QPoint box = projected(view, {0, 2.25f, 10});
        pointAt(view, box);
        QTRY_COMPARE_WITH_TIMEOUT(view->scene().hoverInstance(), cls->instanceAt(0), 2000);
        view->setFocus();
        const QString drawn = QStringLiteral("Asiakas<luokka> - piirrä viivat - contextmenu komento");
        drawLinesFromTheMenu();
        QTest::keyClick(view, Qt::Key_F10, Qt::ShiftModifier);
        QCOMPARE(logEntries(view->scene()).count(drawn), 1);
        pointAt(view, box);
        QTRY_COMPARE_WITH_TIMEOUT(view->scene().hoverInstance(), cls->instanceAt(0), 2000);
        drawLinesFromTheMenu();
        QApplication::sendEvent(view, &menuKey);
        // The lines drawn before are taken away.
        QCOMPARE(logEntries(view->scene()).last(), QStringLiteral("Asiakas<luokka> - piilota viivat - contextmenu komento"));

        // In the tree: the current item.
        view->openFile(QStringLiteral(TALMO_TEST_DATA "/diagram_rows.mdl"));
        tree->expandAll();
        QTreeWidgetItem* logical = tree->topLevelItem(0)->child(0);
        tree->setFocus();
        tree->setCurrentItem(logical->child(0));
        drawLinesFromTheMenu();
        QApplication::sendEvent(tree, &menuKey);
        QCOMPARE(logEntries(view->scene()).last(),
                 logical->child(0)->text(0) + QStringLiteral("<luokkakaavio> - piirrä viivat - puun komento"));

        tree->setCurrentItem(logical->child(1));
        drawLinesFromTheMenu();
        QTest::keyClick(tree, Qt::Key_F10, Qt::ShiftModifier);
        QCOMPARE(logEntries(view->scene()).last(),
                 logical->child(1)->text(0) + QStringLiteral("<luokkakaavio> - piirrä viivat - puun komento"));

        QTest::keyClick(tree, Qt::Key_Return);
        QCOMPARE(logEntries(view->scene()).last(),
                 logical->child(1)->text(0) + QStringLiteral("<luokkakaavio> - zoom in - puun komento"));
    }

    void treeDrawsItsLinesAndMayBeWidened()
    {
        COpenGLEngine* view = m_frame->view();
        CTreeFrame* tree = m_frame->tree();
        view->openFile(QStringLiteral(TALMO_TEST_DATA "/diagram_rows.mdl"));
        tree->expandAll();
        QApplication::processEvents();

        // Left of a leaf item (which has no expand button) only the branch lines can be drawn.
        QTreeWidgetItem* leaf = tree->topLevelItem(0)->child(0)->child(0);
        while (leaf->childCount() > 0)
            leaf = leaf->child(0);
        const QRect row = tree->visualItemRect(leaf);
        const QImage image = tree->viewport()->grab().toImage();
        const QRgb base = image.pixel(row.left() - 2, row.top());
        int linePixels = 0;
        for (int y = row.top(); y <= row.bottom(); ++y)
            for (int x = 0; x < row.left() - 4; ++x)
                linePixels += image.pixel(x, y) != base;
        QVERIFY2(linePixels > row.height(), qPrintable(QString::number(linePixels)));

        // 200 pixels at start; the splitter, dragged, widens the tree, and the window's
        // width goes to the view.
        QCOMPARE(tree->width(), CTreeFrame::columnWidth);
        auto* splitter = qobject_cast<QSplitter*>(m_frame->centralWidget());
        QVERIFY(splitter);
        QSplitterHandle* handle = splitter->handle(1);
        const QPoint grip(handle->width() / 2, handle->height() / 2);
        QTest::mousePress(handle, Qt::LeftButton, {}, grip);
        QMouseEvent move(QEvent::MouseMove, QPointF(grip + QPoint(150, 0)), handle->mapToGlobal(QPointF(grip + QPoint(150, 0))),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(handle, &move);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(150, 0));
        QCOMPARE(tree->width(), CTreeFrame::columnWidth + 150);
        m_frame->resize(m_frame->width() - 100, m_frame->height());
        QApplication::processEvents();
        QCOMPARE(tree->width(), CTreeFrame::columnWidth + 150);
    }

    void objectMenuItemsShowTheirPromptsInTheStatusBar()
    {
        COpenGLEngine* view = m_frame->view();
        talmo::UOClass* cls = addClassAtTheOrigin(view->scene().space(), "Asiakas");
        QStringList prompts;
        QTimer::singleShot(300, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                // Made current as the pointer does when it comes over the item: a move onto
                // the first item may bring no event when the pointer already stands there.
                for (QAction* action : menu->actions()) {
                    menu->setActiveAction(action);
                    QApplication::processEvents();
                    prompts << m_frame->statusBar()->currentMessage();
                }
                menu->close();
            }
        });
        view->openObjectMenu(cls->instanceAt(0), view->mapToGlobal(QPoint(20, 20)), false);
        QCOMPARE(prompts, (QStringList{commands::statusPrompt(commands::Show), commands::statusPrompt(commands::ShowInTree),
                                       commands::statusPrompt(commands::DrawLines)}));
        QVERIFY(!prompts.first().isEmpty());
    }

    void commandLineAndDroppedFilesLoadIntoTheView()
    {
        // A file named on the command line: loaded once the scene is set up.
        m_frame.reset();
        m_frame = std::make_unique<CMainFrame>();
        m_frame->view()->openWhenReady(QStringLiteral(TALMO_TEST_DATA "/diagram_rows.mdl"));
        m_frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
        QTRY_VERIFY(!m_frame->view()->scene().space().entries().empty());
        QCOMPARE(m_frame->tree()->topLevelItem(0)->text(0), QStringLiteral("diagram_rows.mdl"));

        // A file dropped on the window.
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QStringLiteral(TALMO_TEST_DATA "/sequence_two_lifelines.mdl"))});
        QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(m_frame.get(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(300, 300), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(m_frame.get(), &drop);
        QVERIFY(drop.isAccepted());
        QCOMPARE(m_frame->tree()->topLevelItem(0)->text(0), QStringLiteral("sequence_two_lifelines.mdl"));
        QVERIFY(logEntries(m_frame->view()->scene())
                    .contains(QStringLiteral("Tiedosto " TALMO_TEST_DATA "/sequence_two_lifelines.mdl otettu käsittelyyn")));
        QCOMPARE(CMainFrame::recentFiles().first(), QStringLiteral(TALMO_TEST_DATA "/sequence_two_lifelines.mdl"));
    }

    // What a load left out is said in the status bar: missing units, and a model read in part,
    // which the loading log keeps too.
    void missingUnitsAreNamedInTheStatusBar()
    {
        m_frame->view()->openFile(QStringLiteral(TALMO_TEST_DATA "/diagram_rows_cut_short.mdl"));
        const QString cut = QStringLiteral("Model read only in part: the file ends inside an open object or list.");
        QCOMPARE(m_frame->statusBar()->currentMessage(), cut);
        QVERIFY(QString::fromStdString(talmo::test::readFile(m_logDir->file("TiedostonAvaus.log"))).contains(cut));

        m_frame->view()->openFile(QStringLiteral(TALMO_TEST_DATA "/model_with_units.mdl"));
        QVERIFY(m_frame->view()->scene().space().findObject("Circle", talmo::ObjectType::Class));
        QCOMPARE(m_frame->statusBar()->currentMessage(),
                 QStringLiteral("1 unit of the model was not found: Missing.cat. The rest of the model is shown."));
        // A model that names no unit leaves the status bar as it is.
        m_frame->statusBar()->clearMessage();
        m_frame->view()->openFile(QStringLiteral(TALMO_TEST_DATA "/diagram_rows.mdl"));
        QVERIFY(m_frame->statusBar()->currentMessage().isEmpty());
    }

    void emptyingTheSpaceClearsTheTreeAndThePickedInstances()
    {
        COpenGLEngine* view = m_frame->view();
        view->openFile(QStringLiteral(TALMO_TEST_DATA "/diagram_rows.mdl"));
        QVERIFY(m_frame->tree()->topLevelItemCount() > 0);
        talmo::IUObject* a = view->scene().space().findObject("A", talmo::ObjectType::Class);
        view->scene().OpenObjectMenu(a->instanceAt(0), false);
        // Another model replaces this one: the tree shows only the new one.
        view->openFile(QStringLiteral(TALMO_TEST_DATA "/sequence_two_lifelines.mdl"));
        QCOMPARE(m_frame->tree()->topLevelItemCount(), 1);
        QVERIFY(m_frame->tree()->findItems(QStringLiteral("A"), Qt::MatchExactly | Qt::MatchRecursive).isEmpty());
        QVERIFY(view->scene().contextInstance() == nullptr);
        QVERIFY(view->scene().hoverInstance() == nullptr);
        // The menu commands on the forgotten instance do nothing.
        view->scene().OnShow();
        view->scene().OnDrawLines();
    }

    // Without a usable GL context the scene is never set up; input, commands and loading must
    // then do nothing harmful.
    void withoutAUsableGlContextNothingHarmfulHappens()
    {
        m_frame.reset();
        QStringList messages;
        talmo::platform::setMessageBoxHandler(
            [&](const std::string& caption, const std::string& text, talmo::platform::MessageIcon) {
                messages << QString::fromStdString(caption + ": " + text);
            });
        auto frame = std::make_unique<CMainFrame>();
        // A core-profile context cannot draw the scene.
        QSurfaceFormat core = frame->view()->format();
        core.setVersion(3, 3);
        core.setProfile(QSurfaceFormat::CoreProfile);
        frame->view()->setFormat(core);
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
        QTest::qWait(300);
        COpenGLEngine* view = frame->view();
        QVERIFY(!view->scene().sceneReady());
        QCOMPARE(messages, QStringList{QStringLiteral("ERROR: Can't Create A GL Rendering Context.")});

        view->openFile(QStringLiteral(TALMO_TEST_DATA "/diagram_rows.mdl"));
        QVERIFY(view->scene().space().entries().empty());
        QTest::keyClick(view, Qt::Key_Up);
        pointAt(view, QPoint(50, 50));
        doubleClick(view, Qt::LeftButton, QPoint(50, 50));
        doubleClick(view, Qt::RightButton, QPoint(50, 50));
        QTest::mouseClick(view, Qt::RightButton, {}, QPoint(50, 50));
        QTest::qWait(QApplication::doubleClickInterval() + 200);
        for (const int command : {commands::FatherChildLines, commands::DrawAllLines, commands::HideAllLines})
            frame->commandAction(command)->trigger();
        QTimer::singleShot(300, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        view->OnFileOpen();
        frame.reset();
        talmo::platform::setMessageBoxHandler({});
    }

private:
    std::unique_ptr<talmo::test::TempDir> m_logDir;
    std::unique_ptr<CMainFrame> m_frame;
};

QTEST_MAIN(EngineTest)
#include "engine_test.moc"
