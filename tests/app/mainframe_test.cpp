/*
 * Tests the viewer both inside the test process, through CMainFrame, and from outside, by running
 * TALMO_BINARY as a child process. The window test grabs a frame and samples its colours, the
 * signal test stops a running viewer, and the command line test checks exit codes, output text and
 * a saved picture. The window and signal tests write into a temporary log directory and read the
 * result through onlyLog, which must come after the frame or process has ended, because the last
 * line they expect is the closing one.
 */
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QtTest>

#include <csignal>
#include <cstdlib>

#include "mainframe.h"
#include "openglengine.h"
#include "platform/logdirectory.h"
#include "support/tempdir.h"

namespace {

// The one log file the viewer wrote in the directory, as text.
QString onlyLog(const talmo::test::TempDir& dir)
{
    const QStringList logs = QDir(QString::fromStdString(dir.path().string()))
                                 .entryList({QStringLiteral("log_*.log")}, QDir::Files);
    // Any count but one gives a placeholder such as "<0 log files>" instead of a log, so the
    // caller's startsWith check fails and prints the count.
    if (logs.size() != 1)
        return QStringLiteral("<%1 log files>").arg(logs.size());
    return QString::fromStdString(talmo::test::readFile(dir.file(logs.first().toStdString())));
}

} // namespace

// Qt Test runs the private slots as tests. The class has no fields, so each slot builds its own
// directory and process. A failed QVERIFY or QCOMPARE leaves the slot at once, so later lines may
// rely on the earlier checks.
class MainFrameTest : public QObject {
    Q_OBJECT

private slots:
    void windowClearsToTheSceneColourAndLogsItsLife()
    {
        talmo::test::TempDir logDir;
        talmo::platform::setLogDirectory(logDir.path().string());
        {
            // The inner block destroys the frame before the log is read below.
            CMainFrame frame;
            frame.show();
            QVERIFY(QTest::qWaitForWindowExposed(&frame));
            QCOMPARE(frame.windowTitle(), QStringLiteral("TALMO - 3D UML"));
            QVERIFY(frame.view() != nullptr);

            // An empty space: the clear colour everywhere but for the thin lines of the sky dome.
            const QImage image = frame.view()->grabFramebuffer();
            QVERIFY(!image.isNull());
            // Every seventh pixel in both directions is sampled: an image of 320 by 240 would give
            // 46 * 35 = 1610 samples, of which more than 1288 must be clear.
            int clear = 0, all = 0;
            for (int y = 0; y < image.height(); y += 7) {
                for (int x = 0; x < image.width(); x += 7, ++all) {
                    const QColor c = image.pixelColor(x, y);
                    // The comparison adds 0 or 1. A difference of 1 per channel is allowed for
                    // rounding, as 0.65 * 255 is 165.75 and 0.55 * 255 is 140.25.
                    clear += qAbs(c.red() - 166) <= 1 && qAbs(c.green() - 166) <= 1 && qAbs(c.blue() - 140) <= 1;
                }
            }
            QVERIFY2(clear > all * 8 / 10, qPrintable(QStringLiteral("%1 of %2").arg(clear).arg(all)));
        }
        const QString log = onlyLog(logDir);
        QVERIFY2(log.startsWith(QStringLiteral("00:00:00 - Logi avattu : ")), qPrintable(log));
        QVERIFY2(log.endsWith(QStringLiteral(" - Logitiedosto suljettu\r\n")), qPrintable(log));
        talmo::platform::setLogDirectory("");
    }

    // Qt Test pairs this with signalClosesTheLog by the _data suffix and runs that test once per
    // row.
    void signalClosesTheLog_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
    }

    void signalClosesTheLog()
    {
        QFETCH(int, signalNumber);
        talmo::test::TempDir logDir;
        QProcess viewer;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TALMO_DEBUG"), QStringLiteral("1"));
        viewer.setProcessEnvironment(environment);
        viewer.start(QStringLiteral(TALMO_BINARY),
                     {QStringLiteral("--log-dir"), QString::fromStdString(logDir.path().string())});
        QVERIFY(viewer.waitForStarted());

        // The header line reaches the debug output once the view exists.
        QByteArray debugOutput;
        // Each read drains the pipe, so the pieces are gathered until the header is whole, even if
        // it arrives split. The signal must wait for it, or it could arrive before there is a log
        // to close.
        QTRY_VERIFY_WITH_TIMEOUT((debugOutput += viewer.readAllStandardError()).contains("Logi avattu"),
                                 30000);
        ::kill(static_cast<pid_t>(viewer.processId()), signalNumber);
        QVERIFY(viewer.waitForFinished(30000));
        // A process killed by an unhandled signal would report CrashExit, so this shows that the
        // viewer caught the signal and ended by itself.
        QCOMPARE(viewer.exitStatus(), QProcess::NormalExit);
        QCOMPARE(viewer.exitCode(), 0);

        const QString log = onlyLog(logDir);
        QVERIFY2(log.startsWith(QStringLiteral("00:00:00 - Logi avattu : ")), qPrintable(log));
        QVERIFY2(log.endsWith(QStringLiteral(" - Logitiedosto suljettu\r\n")), qPrintable(log));
    }

    void commandLine()
    {
        // One QProcess serves all the runs, so each must finish before the next start.
        QProcess viewer;
        viewer.start(QStringLiteral(TALMO_BINARY), {QStringLiteral("--version")});
        QVERIFY(viewer.waitForFinished(30000));
        QCOMPARE(viewer.exitCode(), 0);
        QVERIFY(viewer.readAllStandardOutput().startsWith("talmo "));

        // The summary and the dump need no display.
        QProcessEnvironment noDisplay = QProcessEnvironment::systemEnvironment();
        noDisplay.remove(QStringLiteral("DISPLAY"));
        noDisplay.remove(QStringLiteral("WAYLAND_DISPLAY"));
        // The environment holds for every later start until it is replaced.
        viewer.setProcessEnvironment(noDisplay);
        talmo::test::TempDir logDir;
        const QString logDirArgument = QString::fromStdString(logDir.path().string());
        viewer.start(QStringLiteral(TALMO_BINARY),
                     {QStringLiteral("--log-dir"), logDirArgument, QStringLiteral("--info"), QStringLiteral(TALMO_TEST_DATA "/diagram_rows.mdl")});
        QVERIFY(viewer.waitForFinished(30000));
        QCOMPARE(viewer.exitCode(), 0);
        QVERIFY(viewer.readAllStandardOutput().contains("reader: rose"));
        viewer.start(QStringLiteral(TALMO_BINARY),
                     {QStringLiteral("--log-dir"), logDirArgument, QStringLiteral("--dump"), QStringLiteral("/no/such.xmi")});
        QVERIFY(viewer.waitForFinished(30000));
        QCOMPARE(viewer.exitCode(), 1);
        // The whole error output is compared, so one extra line of diagnostics would fail this
        // too.
        QCOMPARE(viewer.readAllStandardError(), QByteArray("talmo: /no/such.xmi: cannot open the file: it does not exist\n"));
        viewer.setProcessEnvironment(QProcessEnvironment::systemEnvironment());

        // The snapshot needs no display either.
        viewer.setProcessEnvironment(noDisplay);
        const QString picture = logDirArgument + QStringLiteral("/rows.png");
        viewer.start(QStringLiteral(TALMO_BINARY), {QStringLiteral("--log-dir"), logDirArgument, QStringLiteral("--snapshot"),
                                                    picture, QStringLiteral(TALMO_TEST_DATA "/diagram_rows.mdl"),
                                                    QStringLiteral("--size"), QStringLiteral("320x240")});
        QVERIFY(viewer.waitForFinished(60000));
        QCOMPARE(viewer.exitCode(), 0);
        const QImage image(picture);
        // A missing or unreadable picture gives a null image of size 0 by 0, which fails here
        // before any pixel is read.
        QCOMPARE(image.size(), QSize(320, 240));
        // The clear colour 0.65, 0.65, 0.55 around the model, and the model's diagrams drawn.
        QCOMPARE(image.pixel(0, 0), qRgb(166, 166, 140));
        int drawn = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb c = image.pixel(x, y);
                // The three channel differences are summed before the comparison: black gives 166
                // + 166 + 140 = 472 and counts, while 170, 170, 144 gives 12 and does not.
                drawn += std::abs(qRed(c) - 166) + std::abs(qGreen(c) - 166) + std::abs(qBlue(c) - 140) > 30;
            }
        QVERIFY2(drawn > 500, qPrintable(QString::number(drawn)));
        viewer.start(QStringLiteral(TALMO_BINARY), {QStringLiteral("--snapshot"), picture, QStringLiteral("/no/such.mdl")});
        QVERIFY(viewer.waitForFinished(60000));
        QCOMPARE(viewer.exitCode(), 1);
        QCOMPARE(viewer.readAllStandardError(), QByteArray("talmo: /no/such.mdl: cannot open the file: it does not exist\n"));
        viewer.setProcessEnvironment(QProcessEnvironment::systemEnvironment());

        viewer.start(QStringLiteral(TALMO_BINARY), {QStringLiteral("--no-such-option")});
        QVERIFY(viewer.waitForFinished(30000));
        // Only a non-zero code is required here, unlike the exact 1 for a file that cannot be
        // opened.
        QVERIFY(viewer.exitCode() != 0);
        QVERIFY(viewer.readAllStandardError().contains("no-such-option"));
    }
};

// The class is declared in a source file, so its moc code has to be included after it.
QTEST_MAIN(MainFrameTest)
#include "mainframe_test.moc"
