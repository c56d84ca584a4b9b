// The 3D view in a real window: loading a model, keys, double-clicks, the tooltip and a
// cancelled File Open.
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

#include "mainframe.h"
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
        m_frame = std::make_unique<CMainFrame>();
        // The mouse ray's fixed factors match a view of this shape.
        m_frame->view()->setFixedSize(900, 700);
        m_frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
        m_frame->activateWindow(); // the tooltip shows only while the application is active
        QVERIFY(QTest::qWaitForWindowActive(m_frame.get()));
        QTRY_VERIFY(m_frame->view()->scene().sceneReady());
    }
    void cleanup()
    {
        m_frame.reset();
        talmo::platform::setLogDirectory("");
        m_logDir.reset();
    }

    void loadsAModelAndDrawsIt()
    {
        COpenGLEngine* view = m_frame->view();
        view->openFile(QStringLiteral(TALMO_TEST_DATA "/diagram_rows.mdl"));
        QVERIFY(!view->scene().space().entries().empty());
        QVERIFY(view->frameLoopRunning());
        QTest::qWait(1500);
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
                              Case{7, 2, 10}, Case{7, 3, 11}, Case{13, -1, 12}, Case{14, -1, -1}})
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

    void missingFileSaysSo()
    {
        QStringList messages;
        talmo::platform::setMessageBoxHandler([&](const std::string& caption, const std::string& text, talmo::platform::MessageIcon) {
            messages << QString::fromStdString(caption + ": " + text);
        });
        m_frame->view()->openFile(QStringLiteral("/no/such/model.mdl"));
        talmo::platform::setMessageBoxHandler({});
        QCOMPARE(messages, QStringList{QStringLiteral("File load error: File not found.")});
        QVERIFY(m_frame->view()->scene().space().entries().empty());
        QVERIFY(m_frame->view()->frameLoopRunning());
    }

    void keysMoveTheCameraAndAreLogged()
    {
        COpenGLEngine* view = m_frame->view();
        QTest::qWait(1200); // past the warm-up
        view->setFocus();
        const talmo::Vector3 before = view->scene().space().camera().position;
        QTest::keyClick(view, Qt::Key_Up);
        QVERIFY(view->scene().space().camera().position.z < before.z);
        QCOMPARE(logEntries(view->scene()).last(), QStringLiteral("Näppäimistö : Zoom in"));
    }

    void doubleClickZoomsAndTooltipNames()
    {
        COpenGLEngine* view = m_frame->view();
        talmo::Space& space = view->scene().space();
        auto* diagram = static_cast<talmo::UODClass*>(space.add(std::make_unique<talmo::UODClass>()));
        diagram->setName("Luokat");
        auto* cls = static_cast<talmo::UOClass*>(space.add(std::make_unique<talmo::UOClass>()));
        cls->setName("Asiakas");
        space.attach(cls, diagram, {0, 0, 10}, {});
        space.placeTopLevel(diagram, {0, 0, 0}, {});
        cls->instanceAt(0)->scale = 2;
        QTest::qWait(1200);

        // The class's name box stands just above its position, at the centre of the view.
        const QPoint box(450, 350 - 10);
        QTest::mouseMove(view, box);
        QTRY_COMPARE_WITH_TIMEOUT(view->scene().hoverInstance(), cls->instanceAt(0), 2000);
        QTRY_VERIFY_WITH_TIMEOUT(view->scene().hoverTip().shown(), 3000);
        QLabel* tip = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("hoverTip"))
                tip = qobject_cast<QLabel*>(w);
        QVERIFY(tip && tip->isVisible());
        QCOMPARE(tip->text(), QStringLiteral("Asiakas"));

        // A right click opens the class's menu; "Draw lines" goes to the class from the menu.
        QStringList items;
        QTimer::singleShot(300, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (QAction* action : menu->actions())
                    items << action->text();
                menu->actions().at(2)->trigger();
                menu->close();
            }
        });
        QTest::mouseRelease(view, Qt::RightButton, {}, box);
        QCOMPARE(items, (QStringList{QStringLiteral("Show"), QStringLiteral("Show in tree"), QStringLiteral("Draw lines")}));
        QVERIFY(logEntries(view->scene()).contains(QStringLiteral("Asiakas<luokka> - piirrä viivat - contextmenu komento")));

        QTest::mouseDClick(view, Qt::LeftButton, {}, box);
        QTRY_VERIFY_WITH_TIMEOUT(logEntries(view->scene()).contains(
                                     QStringLiteral("Asiakas<luokka> - zoom in - hiiren komento")),
                                 2000);
        QVERIFY(space.camera().flying || space.camera().position.z < 200);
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

    void snapshotShowsWhatTheWindowShows()
    {
        COpenGLEngine* view = m_frame->view();
        view->openFile(QStringLiteral(TALMO_TEST_DATA "/diagram_rows.mdl"));
        QTest::qWait(3000); // the warm-up and the opening animations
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
        int differing = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb a = image.pixel(x, y), b = window.pixel(x, y);
                if (std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) > 24)
                    ++differing;
            }
        }
        QVERIFY2(differing < image.width() * image.height() / 200, qPrintable(QString::number(differing)));
    }

private:
    std::unique_ptr<talmo::test::TempDir> m_logDir;
    std::unique_ptr<CMainFrame> m_frame;
};

QTEST_MAIN(EngineTest)
#include "engine_test.moc"
