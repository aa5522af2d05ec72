#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "uitestmain.h"

namespace {

// Long enough for a loaded machine; only reached when something is broken.
constexpr int WAIT_MS = 30000;

struct SRun
{
    int m_nExitCode = -1;
    QByteArray m_out;
    QByteArray m_err;
};

// Runs program with arguments under an environment that asks for German the
// ways a desktop session does, or under the test's own English one.
SRun Run(const QString &program, const QStringList &arguments, bool german)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (german) {
        environment.remove(QStringLiteral("LC_ALL"));
        environment.insert(QStringLiteral("LANG"), QStringLiteral("de_DE.UTF-8"));
        environment.insert(QStringLiteral("LC_MESSAGES"), QStringLiteral("de_DE.UTF-8"));
        environment.insert(QStringLiteral("LANGUAGE"), QStringLiteral("de"));
    }
    // The tool's --help needs no display; nothing here may open a window.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    SRun run;
    if (!process.waitForFinished(WAIT_MS) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.m_nExitCode = process.exitCode();
    run.m_out = process.readAllStandardOutput();
    run.m_err = process.readAllStandardError();
    return run;
}

} // namespace

// Scripts read the command line's output, and its words are those of the
// manual: whatever language the desktop speaks, both programs answer a
// terminal in English, the texts the command line shares with the window
// included.
class TestCliLanguage : public QObject
{
    Q_OBJECT

private slots:
    void terminalOutputStaysEnglish_data();
    void terminalOutputStaysEnglish();

private:
    QTemporaryDir m_folder;
};

void TestCliLanguage::terminalOutputStaysEnglish_data()
{
    QVERIFY(m_folder.isValid());
    // A plan whose only player would get a name too long for any player: an
    // error text of the engine's, refused before anything is sent.
    const QString plan = m_folder.filePath(QStringLiteral("long-name.json"));
    QFile file(plan);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"([{"udn": "uuid:a", "name": ")" + QByteArray(200, 'x') + R"("}])");
    file.close();

    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    // A word of the English answer, so an empty answer cannot pass.
    QTest::addColumn<QString>("english");
    const QString cli = QStringLiteral(KESTAVON_CLI_EXECUTABLE);
    QTest::newRow("command line help")
        << cli << QStringList{QStringLiteral("--help")} << QStringLiteral("Usage:");
    QTest::newRow("command line, unknown option")
        << cli << QStringList{QStringLiteral("--no-such-option")}
        << QStringLiteral("unknown option");
    QTest::newRow("command line, a name too long")
        << cli
        << QStringList{QStringLiteral("--player"), QStringLiteral("127.0.0.9"),
                       QStringLiteral("name"), QString(200, u'x')}
        << QStringLiteral("bytes long");
    QTest::newRow("command line, a plan with a name too long")
        << cli << QStringList{QStringLiteral("apply"), plan, QStringLiteral("--dry-run")}
        << QStringLiteral("bytes long");
    QTest::newRow("desktop tool help")
        << QStringLiteral(KESTAVON_SETUP_EXECUTABLE) << QStringList{QStringLiteral("--help")}
        << QStringLiteral("Usage: kestavon-setup");
}

void TestCliLanguage::terminalOutputStaysEnglish()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, english);
    const SRun inEnglish = Run(program, arguments, false);
    const SRun inGerman = Run(program, arguments, true);
    QVERIFY(inEnglish.m_nExitCode >= 0);
    const QString said = QString::fromUtf8(inEnglish.m_out + inEnglish.m_err);
    QVERIFY2(said.contains(english), qPrintable(said));
    QCOMPARE(inGerman.m_nExitCode, inEnglish.m_nExitCode);
    QCOMPARE(inGerman.m_out, inEnglish.m_out);
    QCOMPARE(inGerman.m_err, inEnglish.m_err);
}

KESTAVON_UI_TEST_MAIN(TestCliLanguage)
#include "tst_clilanguage.moc"
