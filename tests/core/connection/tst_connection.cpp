#include "AppServices.h"
#include "Connection.h"
#include "ConnectionCatalog.h"
#include "ConnectionEditor.h"
#include "ConnectionManager.h"
#include "DbError.h"
#include "Recordset.h"
#include "ScriptedPrompter.h"
#include "SettingsStore.h"
#include "Startup.h"
#include "TestDatabase.h"
#include "cConfigure.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
const QString kOutdated =
    QStringLiteral("La base de datos <Tienda> no esta actualizada para usar esta version del "
                   "sistema \n\n[DB-2009May11]\n\nDesea continuar");

// One workstation: its own settings file, configuration and connection manager.
struct Workstation {
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    std::unique_ptr<AppServices> services;

    Workstation() { services = std::make_unique<AppServices>(prompter, dir.filePath("settings.ini")); }
    void useConnection(const QString &cs)
    {
        services->catalog().save(QStringLiteral("Tienda"), cs);
        services->catalog().setSelected(QStringLiteral("Tienda"));
        services->config().setValue(QStringLiteral("CONEXION"), cs);
    }
    ConnectionManager &manager() { return services->connection(); }
};
} // namespace

class tst_Connection : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void catalogSaveOverwriteAndMarker();
    void editorBuildsConnectionStrings_data();
    void editorBuildsConnectionStrings();
    void editorRequiresName();
    void editorOkNeedsSelection();

    void connectCurrentDatabase_data() { TestDatabase::addEngineRows(); }
    void connectCurrentDatabase();
    void outdatedSchemaAsks_data();
    void outdatedSchemaAsks();
    void openFailureIsReported();
    void lostConnectionQuestions();
    void survivesServerRestart();
    void staleRecordsetAfterReconnect();

    void startupOrder_data();
    void startupOrder();
    void terminateSavesOnlyWhenAsked_data();
    void terminateSavesOnlyWhenAsked();
};

void tst_Connection::catalogSaveOverwriteAndMarker()
{
    QTemporaryDir dir;
    SettingsStore settings(dir.filePath("s.ini"));
    ConnectionCatalog catalog(settings);
    QCOMPARE(catalog.count(), 0);
    QVERIFY(catalog.mostrar()); // "S" by default

    QCOMPARE(catalog.save("Matriz", "sqlite:/tmp/a.sqlite"), 1);
    QCOMPARE(catalog.save("Sucursal", "postgresql://u:p@h:5432/db"), 2);
    // Same name: overwritten in place, Count unchanged.
    QCOMPARE(catalog.save("Matriz", "sqlite:/tmp/b.sqlite"), 1);
    QCOMPARE(catalog.count(), 2);
    QCOMPARE(catalog.connectionString(1), QStringLiteral("sqlite:/tmp/b.sqlite"));
    QCOMPARE(catalog.names(), QStringList({"Matriz", "Sucursal"}));

    // Stored encoded, with its marker.
    QCOMPARE(settings.getSetting("Servers", "ADO1"),
             QString::fromLatin1(QByteArray("sqlite:/tmp/b.sqlite").toBase64()));
    QCOMPARE(settings.getSetting("Analizer", "Resource1"), QString::fromLatin1(QByteArray("ADO").toBase64()));

    // A value typed in by hand without its marker is taken as it stands.
    settings.saveSetting("Servers", "Server3", "Manual");
    settings.saveSetting("Servers", "ADO3", "sqlite:/tmp/manual.sqlite");
    settings.saveSetting("Servers", "Count", "3");
    QCOMPARE(catalog.connectionString("Manual"), QStringLiteral("sqlite:/tmp/manual.sqlite"));

    catalog.setMostrar(false);
    QCOMPARE(settings.getSetting("Servers", "Mostrar"), QStringLiteral("N"));
}

void tst_Connection::editorBuildsConnectionStrings_data()
{
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("expected");

    QTest::newRow("sqlite file") << 0 << "/home/caja/tienda.sqlite"
                                 << ""
                                 << ""
                                 << ""
                                 << ""
                                 << ""
                                 << "sqlite:/home/caja/tienda.sqlite";
    QTest::newRow("postgresql full") << 1 << ""
                                     << "192.168.1.10"
                                     << "5433"
                                     << "caja"
                                     << "secreto"
                                     << "tienda"
                                     << "postgresql://caja:secreto@192.168.1.10:5433/tienda";
    QTest::newRow("password with @ and :") << 1 << ""
                                           << "srv"
                                           << ""
                                           << "caja"
                                           << "p@s:s"
                                           << "tienda"
                                           << "postgresql://caja:p%40s:s@srv/tienda";
    QTest::newRow("no server means localhost") << 1 << ""
                                               << ""
                                               << ""
                                               << ""
                                               << ""
                                               << "tienda"
                                               << "postgresql://localhost/tienda";
}

void tst_Connection::editorBuildsConnectionStrings()
{
    QFETCH(int, engine);
    QFETCH(QString, file);
    QFETCH(QString, server);
    QFETCH(QString, port);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, database);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    SettingsStore settings(dir.filePath("s.ini"));
    ConnectionCatalog catalog(settings);
    ScriptedPrompter prompter;
    ConnectionEditor editor(catalog, prompter);
    ConnectionFields f;
    f.name = "Tienda";
    f.engine = ConnectionFields::Engine(engine);
    f.file = file;
    f.server = server;
    f.port = port;
    f.user = user;
    f.password = password;
    f.database = database;
    const auto cs = editor.buildConnectionString(f);
    QVERIFY(cs);
    QCOMPARE(*cs, expected);

    // What is stored reads back into the same fields.
    QCOMPARE(editor.cmdSalvar(f), 1);
    const ConnectionFields back = editor.load(1);
    QCOMPARE(back.name, f.name);
    QCOMPARE(int(back.engine), engine);
    QCOMPARE(back.file, file);
    QCOMPARE(back.user, user);
    QCOMPARE(back.password, password);
    QCOMPARE(back.database, database);
    QVERIFY(prompter.shown.isEmpty());
}

void tst_Connection::editorRequiresName()
{
    QTemporaryDir dir;
    SettingsStore settings(dir.filePath("s.ini"));
    ConnectionCatalog catalog(settings);
    ScriptedPrompter prompter;
    ConnectionEditor editor(catalog, prompter);
    ConnectionFields f;
    f.name = "   ";
    f.file = "/tmp/x.sqlite";
    QCOMPARE(editor.cmdSalvar(f), 0);
    QCOMPARE(prompter.texts(), QStringList{"Debe indicar un nombre"});
    QCOMPARE(catalog.count(), 0);
}

void tst_Connection::editorOkNeedsSelection()
{
    QTemporaryDir dir;
    SettingsStore settings(dir.filePath("s.ini"));
    ConnectionCatalog catalog(settings);
    ScriptedPrompter prompter;
    ConnectionEditor editor(catalog, prompter);
    ConnectionFields f;
    f.name = "Caja";
    f.file = "/tmp/caja.sqlite";
    editor.cmdSalvar(f);

    QVERIFY(!editor.cmdOK(f, 0));
    QCOMPARE(catalog.selected(), QString());
    const auto accepted = editor.cmdOK(f, 1);
    QVERIFY(accepted);
    QCOMPARE(*accepted, QStringLiteral("sqlite:/tmp/caja.sqlite"));
    QCOMPARE(catalog.selected(), QStringLiteral("Caja"));
}

void tst_Connection::connectCurrentDatabase()
{
    QFETCH(QString, engine);
    MDR_TEST_DATABASE(db, engine, TestDatabase::Upgraded);
    Workstation ws;
    ws.useConnection(db.connectionString());
    QVERIFY(ws.manager().connectDatabase());
    QVERIFY(ws.manager().databaseCurrent());
    QVERIFY(ws.prompter.shown.isEmpty());
    // CONEXION is kept in the settings store (section Database), encoded.
    SettingsStore again(ws.dir.filePath("settings.ini"));
    QCOMPARE(again.getEncodedSetting("Database", "CONEXION", QString()), db.connectionString());
    // Every query goes through the live connection.
    db::Recordset rs =
        ws.manager().openRecordset("select upg_Key from tUpgrade where upg_Key = ?", {"DB-2009May11"});
    QVERIFY(!rs.eof());
}

void tst_Connection::outdatedSchemaAsks_data()
{
    TestDatabase::addEngineColumn();
    QTest::addColumn<bool>("answer");
    for (const QString &engine : TestDatabase::engines()) {
        TestDatabase::newRow(engine, "yes continues") << true;
        TestDatabase::newRow(engine, "no stops") << false;
    }
}

void tst_Connection::outdatedSchemaAsks()
{
    QFETCH(QString, engine);
    QFETCH(bool, answer);
    MDR_TEST_DATABASE(db, engine, TestDatabase::Upgraded);
    db.connection().execute("delete from tUpgrade where upg_Key = ?", {"DB-2009May11"});

    Workstation ws;
    ws.useConnection(db.connectionString());
    ws.prompter.answers.enqueue(answer);
    QCOMPARE(ws.manager().connectDatabase(), answer);
    QCOMPARE(ws.prompter.shown.size(), 1);
    QCOMPARE(ws.prompter.shown.first().text, kOutdated);
    QCOMPARE(ws.prompter.shown.first().defaultYes, false);
    QCOMPARE(ws.manager().databaseCurrent(), answer);
}

void tst_Connection::openFailureIsReported()
{
    Workstation ws;
    ws.useConnection(QStringLiteral("sqlite:") + ws.dir.filePath("no-such-folder/none.sqlite"));
    QVERIFY(!ws.manager().connectDatabase());
    QCOMPARE(ws.prompter.shown.size(), 1);
    QCOMPARE(ws.prompter.shown.first().icon, Prompter::Icon::Critical);
    QCOMPARE(ws.prompter.last(), QStringLiteral("Error al abrir la conexion"));
    QVERIFY(ws.prompter.shown.first().details.startsWith("connectDatabase:["));
    QVERIFY(ws.prompter.shown.first().details.endsWith(":Error al abrir la conexion"));
    QCOMPARE(ws.manager().currentConnection(), nullptr);
}

void tst_Connection::lostConnectionQuestions()
{
    // A database file that disappears, in a folder that disappears: nothing can reconnect.
    auto folder = std::make_unique<QTemporaryDir>();
    const QString cs = QStringLiteral("sqlite:") + folder->filePath("tienda.sqlite");
    {
        db::Connection create;
        create.open(db::ConnectionString::parse(cs), db::Connection::OpenMode::CreateIfMissing);
        create.execute("create table tUpgrade (upg_Key varchar(50))");
        create.execute("insert into tUpgrade (upg_Key) values (?)", {"DB-2009May11"});
    }
    Workstation ws;
    ws.useConnection(cs);
    QVERIFY(ws.manager().connectDatabase());
    ws.manager().currentConnection()->close();
    folder.reset();

    int exits = 0;
    ws.manager().setExitHandler([&] { ++exits; });
    // Retry once, then give up and leave.
    ws.prompter.answers << true << false << true;
    QVERIFY_THROWS_EXCEPTION(db::DbError, ws.manager().getConnection());
    QCOMPARE(exits, 1);
    const QStringList asked = ws.prompter.texts().filter("conexion a base de datos, desea");
    QCOMPARE(asked, QStringList({"Se ha perdido la conexion a base de datos, desea reintentar la conexion",
                                 "Se ha perdido la conexion a base de datos, desea reintentar la conexion",
                                 "No hay conexion a base de datos, desea salir de la aplicación"}));
    QVERIFY(ws.prompter.drained());
}

void tst_Connection::survivesServerRestart()
{
    const QByteArray restart = qgetenv("MDR_TEST_PG_RESTART");
    if (restart.isEmpty()) {
        if (qEnvironmentVariableIntValue("MDR_REQUIRE_PG"))
            QFAIL("MDR_TEST_PG_RESTART is not set");
        QSKIP("no restartable PostgreSQL cluster (MDR_TEST_PG_RESTART)");
    }
    MDR_TEST_DATABASE(db, TestDatabase::postgresql(), TestDatabase::Upgraded);
    Workstation ws;
    ws.useConnection(db.connectionString());
    QVERIFY(ws.manager().connectDatabase());
    const QString baseline = "select count(*) as n from tUpgrade where upg_Key = ?";
    QCOMPARE(ws.manager().openRecordset(baseline, {"DB-2009May11"}).value("n").toInt(), 1);

    QProcess p;
    p.start("bash", {"-c", QString::fromLocal8Bit(restart)});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);

    // The next query reconnects silently.
    QCOMPARE(ws.manager().openRecordset(baseline, {"DB-2009May11"}).value("n").toInt(), 1);
    QVERIFY(ws.prompter.shown.isEmpty());
}

// A recordset kept across a restart whose reconnection replaced the session: saving it must
// report the closed connection instead of using the connection that was freed.
void tst_Connection::staleRecordsetAfterReconnect()
{
    const QByteArray restart = qgetenv("MDR_TEST_PG_RESTART");
    if (restart.isEmpty()) {
        if (qEnvironmentVariableIntValue("MDR_REQUIRE_PG"))
            QFAIL("MDR_TEST_PG_RESTART is not set");
        QSKIP("no restartable PostgreSQL cluster (MDR_TEST_PG_RESTART)");
    }
    MDR_TEST_DATABASE(db, TestDatabase::postgresql(), TestDatabase::Upgraded);
    Workstation ws;
    ws.useConnection(db.connectionString());
    QVERIFY(ws.manager().connectDatabase());
    db::Recordset rs = ws.manager().getConnection().openUpdatable("tUpgrade");
    rs.addNew();
    rs.setValue("upg_Key", "DESPUES-DEL-REINICIO");

    QProcess p;
    p.start("bash", {"-c", QString::fromLocal8Bit(restart)});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    QVERIFY(ws.manager().connectDatabase()); // a new session replaces the one the recordset used

    try {
        rs.updateBatch();
        QFAIL("updateBatch wrote through a connection that no longer exists");
    } catch (const db::DbError &e) {
        QCOMPARE(e.kind(), db::DbError::ConnectionLost);
        QVERIFY2(e.description().contains("ya se cerró"), qPrintable(e.description()));
    }
    QCOMPARE(rs.pendingCount(), 1); // nothing lost: the rows can be written again through a new recordset
    QCOMPARE(ws.manager().openRecordset("select count(*) as n from tUpgrade where upg_Key = ?",
                                        {"DESPUES-DEL-REINICIO"})
                 .value("n")
                 .toInt(),
             0);
}

void tst_Connection::startupOrder_data()
{
    QTest::addColumn<QString>("mostrar");
    QTest::addColumn<QStringList>("dialogAnswers"); // "" cancels, "ok" accepts the test database
    QTest::addColumn<QList<bool>>("questionAnswers");
    QTest::addColumn<bool>("outdated");
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("dialogs");
    QTest::addColumn<int>("splashes");

    QTest::newRow("dialog shown first, then connected again")
        << "S" << QStringList{"ok"} << QList<bool>{} << false << true << 1 << 1;
    QTest::newRow("dialog cancelled ends at once")
        << "S" << QStringList{""} << QList<bool>{} << false << false << 1 << 0;
    QTest::newRow("no dialog when connected")
        << "N" << QStringList{} << QList<bool>{} << false << true << 0 << 1;
    QTest::newRow("outdated and No: dialog once more")
        << "N" << QStringList{""} << QList<bool>{false} << true << false << 1 << 0;
    QTest::newRow("outdated and Yes goes on")
        << "N" << QStringList{} << QList<bool>{true} << true << true << 0 << 1;
}

void tst_Connection::startupOrder()
{
    QFETCH(QString, mostrar);
    QFETCH(QStringList, dialogAnswers);
    QFETCH(QList<bool>, questionAnswers);
    QFETCH(bool, outdated);
    QFETCH(bool, result);
    QFETCH(int, dialogs);
    QFETCH(int, splashes);

    MDR_TEST_DATABASE(db, TestDatabase::sqlite(), TestDatabase::Upgraded);
    if (outdated)
        db.connection().execute("delete from tUpgrade");
    Workstation ws;
    ws.useConnection(db.connectionString());
    ws.services->settings().saveSetting("Servers", "Mostrar", mostrar);
    for (bool a : questionAnswers)
        ws.prompter.answers.enqueue(a);

    int shownDialogs = 0;
    int shownSplashes = 0;
    Startup::Hooks hooks;
    hooks.runConnectionDialog = [&]() -> std::optional<QString> {
        const QString answer = dialogAnswers.value(shownDialogs++);
        if (answer.isEmpty())
            return std::nullopt;
        return db.connectionString();
    };
    hooks.showSplash = [&] { ++shownSplashes; };
    Startup startup(ws.services->config(), ws.services->catalog(), ws.manager(), hooks);
    QCOMPARE(startup.Main(), result);
    QCOMPARE(shownDialogs, dialogs);
    QCOMPARE(shownSplashes, splashes);
    QVERIFY(ws.prompter.drained());
}

void tst_Connection::terminateSavesOnlyWhenAsked_data()
{
    QTest::addColumn<bool>("saveAtExit");
    QTest::newRow("SALVAR-CONFIGURACION-AL-SALIR false: changes lost") << false;
    QTest::newRow("SALVAR-CONFIGURACION-AL-SALIR true: changes kept") << true;
}

void tst_Connection::terminateSavesOnlyWhenAsked()
{
    QFETCH(bool, saveAtExit);
    MDR_TEST_DATABASE(db, TestDatabase::sqlite(), TestDatabase::Upgraded);
    Workstation ws;
    ws.useConnection(db.connectionString());
    QVERIFY(ws.manager().connectDatabase());
    ws.services->config().setValue("SALVAR-CONFIGURACION-AL-SALIR", saveAtExit);
    ws.services->config().setValue("COBRO-RAPIDO", true);

    QStringList ran;
    int quits = 0;
    Startup::Hooks hooks;
    hooks.runEventScript = [&](const char *name) {
        ran << QString::fromLatin1(name);
        throw std::runtime_error("a failing script must not stop the shutdown");
    };
    hooks.quit = [&] { ++quits; };
    Startup startup(ws.services->config(), ws.services->catalog(), ws.manager(), hooks);
    startup.terminateProgram();
    QCOMPARE(ran, QStringList{"OnTerminateProgram"});
    QCOMPARE(quits, 1);

    const int rows =
        db.connection()
            .scalar("select count(*) from tConfiguracion where config_Clave = ?", {"COBRO-RAPIDO"})
            .toInt();
    QCOMPARE(rows, saveAtExit ? 1 : 0);
}

QTEST_GUILESS_MAIN(tst_Connection)
#include "tst_connection.moc"
