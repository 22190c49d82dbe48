// The configuration store without a database: registration, defaults, types, storage rules,
// the settings-store keys, the printer control strings and the error path of a lost database.
#include "ConnectionProvider.h"
#include "DbError.h"
#include "Log.h"
#include "ScriptedPrompter.h"
#include "SettingsStore.h"
#include "cConfigure.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {
// No database at all: reads find nothing, writes fail as a lost connection does.
class NoDatabase : public ConnectionProvider {
public:
    db::Connection *currentConnection() override { return nullptr; }
    db::Connection &getConnection() override
    {
        throw db::DbError(-1, QStringLiteral("No hay conexion"), QStringLiteral("prueba"), {},
                          db::DbError::ConnectionLost);
    }
};

QString fixture(const QString &name)
{
    const QString dir = qEnvironmentVariable("MDR_TEST_DATA");
    if (!dir.isEmpty())
        return dir + QStringLiteral("/config/") + name;
    return QFINDTESTDATA(QStringLiteral("../data/config/") + name);
}
} // namespace

class tst_Config : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void registersEveryKeyInOrder();
    void defaultsOnFreshWorkstation_data();
    void defaultsOnFreshWorkstation();
    void workstationNameTrimmed();
    void categoryAndTypeNames();
    void keysIgnoreCase();
    void unknownKey();
    void addValueRefusesDuplicatesAndBadTypes();
    void setValueKeepsTheDataType_data();
    void setValueKeepsTheDataType();
    void choices();
    void traduceSecuenciaASCII_data();
    void traduceSecuenciaASCII();
    void traducirDerivesPrinterStrings();
    void settingsKeysWrittenEncoded();
    void settingsKeysReadAtCreation_data();
    void settingsKeysReadAtCreation();
    void loadValueWithoutDatabaseKeepsValue();
    void sessionValuesNeverWritten();
    void lostDatabaseReportedValueKept();
    void scriptsReachMembersByName();
    void qtDateFormat_data();
    void qtDateFormat();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SettingsStore> m_settings;
    NoDatabase m_db;
    ScriptedPrompter m_prompter;
    QString iniPath() const { return m_dir->filePath(QStringLiteral("Mostrador.ini")); }
};

void tst_Config::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    const QString logDir = m_dir->path();
    Log::setDirectoryProvider([logDir] { return logDir; });
    m_settings = std::make_unique<SettingsStore>(iniPath());
    m_prompter.clear();
}

void tst_Config::cleanup()
{
    Log::setDirectoryProvider({});
    m_settings.reset();
    m_dir.reset();
}

void tst_Config::registersEveryKeyInOrder()
{
    QFile file(fixture(QStringLiteral("claves.tsv")));
    QVERIFY2(file.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(file.fileName()));
    QString expected = QString::fromUtf8(file.readAll());
    expected.replace(QStringLiteral("{APPDIR}"), QCoreApplication::applicationDirPath());
    expected.replace(QStringLiteral("{EXE}"), QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    expected.replace(QStringLiteral("{COMPUTER}"), QSysInfo::machineHostName().trimmed());
    const QStringList want = expected.split(QLatin1Char('\n'), Qt::SkipEmptyParts);

    cConfigure config(m_db, *m_settings, m_prompter);
    const QStringList got = config.describeAll();
    QCOMPARE(config.getCount(), want.size());
    QCOMPARE(got.size(), want.size());
    for (int i = 0; i < want.size(); ++i)
        QCOMPARE(got.at(i), want.at(i));
    QCOMPARE(config.getItemByPos(0)->key(), QStringLiteral("CONEXION-PSW"));
    QVERIFY(!config.getItemByPos(-1));
    QVERIFY(!config.getItemByPos(config.getCount()));
}

void tst_Config::defaultsOnFreshWorkstation_data()
{
    // The whole key table is checked against claves.tsv; here, one key of each data type keeps
    // the type of its default (a flag is a bool, not "false").
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("bandera") << "COBRO-RAPIDO" << QVariant(false);
    QTest::newRow("entero") << "TIMER_VENTAS_MSG" << QVariant(10000);
    QTest::newRow("entero calculado: RGB(36,94,220)") << "VENTANA-FONDO-COLOR-FINAL" << QVariant(14442020);
    QTest::newRow("doble") << "VERIFICA-PRECIO-PEDIDO-RECEPCION-PORCENTAJE" << QVariant(1.0);
    QTest::newRow("hora sola") << "AGENDA-NORMAL-HORA-INI"
                               << QVariant(QDateTime(QDate(1899, 12, 30), QTime(8, 0)));
    QTest::newRow("texto") << "CREDENCIAL-FORMATO" << QVariant(QStringLiteral("###############"));
    QTest::newRow("texto vacio") << "CONEXION" << QVariant(QString());
}

void tst_Config::defaultsOnFreshWorkstation()
{
    QFETCH(QString, key);
    QFETCH(QVariant, expected);
    cConfigure config(m_db, *m_settings, m_prompter);
    config.loadAll(); // no database, empty settings file: every default stays
    const QVariant value = config.getValue(key);
    QCOMPARE(value.metaType(), expected.metaType());
    QCOMPARE(value, expected);
    QVERIFY(m_prompter.shown.isEmpty());
}

void tst_Config::workstationNameTrimmed()
{
    cConfigure config(m_db, *m_settings, m_prompter);
    QCOMPARE(config.computer(), QSysInfo::machineHostName().trimmed());
    QVERIFY(!config.computer().isEmpty());
    // Registered before CONEXION, so the connection can be opened knowing the workstation.
    int computer = -1, conexion = -1;
    for (int i = 0; i < config.getCount(); ++i) {
        if (config.getItemByPos(i)->key() == QLatin1String("COMPUTER"))
            computer = i;
        if (config.getItemByPos(i)->key() == QLatin1String("CONEXION"))
            conexion = i;
    }
    QVERIFY(computer >= 0 && computer < conexion);
}

void tst_Config::categoryAndTypeNames()
{
    // Names of categories with keys are checked by the key list; these are the edges.
    cConfigure config(m_db, *m_settings, m_prompter);
    QCOMPARE(config.getTypeToString(6), QStringLiteral("Crystal"));
    QCOMPARE(config.getTypeToString(21), QStringLiteral("TiempoAire"));
    for (int n : {0, 22, 26, 27, -1})
        QCOMPARE(config.getTypeToString(n), QString());
    QCOMPARE(config.sectionName(24), QStringLiteral("Categoria24"));
    QCOMPARE(config.getDataTypeToString(0), QString());
    QCOMPARE(config.getDataTypeToString(6), QString());
}

void tst_Config::keysIgnoreCase()
{
    cConfigure config(m_db, *m_settings, m_prompter);
    QVERIFY(config.existsValue(QStringLiteral("cobro-rapido")));
    QVERIFY(config.setValue(QStringLiteral("Cobro-Rapido"), true));
    QCOMPARE(config.getValue(QStringLiteral("COBRO-RAPIDO")), QVariant(true));
    QCOMPARE(config.getItemByKey(QStringLiteral("cobro-rapido"))->key(), QStringLiteral("COBRO-RAPIDO"));
}

void tst_Config::unknownKey()
{
    cConfigure config(m_db, *m_settings, m_prompter);
    QVERIFY(!config.existsValue(QStringLiteral("NO-EXISTE")));
    QVERIFY(!config.getValue(QStringLiteral("NO-EXISTE")).isValid());
    QVERIFY(!config.setValue(QStringLiteral("NO-EXISTE"), 1));
    QVERIFY(!config.saveValue(QStringLiteral("NO-EXISTE")));
    QVERIFY(!config.loadValue(QStringLiteral("NO-EXISTE")));
    QVERIFY(!config.getItemByKey(QStringLiteral("NO-EXISTE")));
}

void tst_Config::addValueRefusesDuplicatesAndBadTypes()
{
    cConfigure config(m_db, *m_settings, m_prompter);
    const int count = config.getCount();
    QVERIFY(
        !config.addValue(cConfigure::Ventas, QStringLiteral("cobro-rapido"), true, cConfigValue::BOOLEAN));
    QCOMPARE(config.getValue(QStringLiteral("COBRO-RAPIDO")), QVariant(false));
    QVERIFY(!config.addValue(cConfigure::Ventas, QStringLiteral("NUEVA"), 1, 0));
    QVERIFY(!config.addValue(cConfigure::Ventas, QStringLiteral("NUEVA"), 1, 6));
    QVERIFY(!config.addValue(cConfigure::Ventas, QString(), 1, cConfigValue::LONG));
    QVERIFY(config.addValue(cConfigure::Ventas, QStringLiteral("nueva"), QStringLiteral("7"),
                            cConfigValue::LONG));
    QCOMPARE(config.getCount(), count + 1);
    QCOMPARE(config.getValue(QStringLiteral("NUEVA")), QVariant(7));
    QCOMPARE(config.getItemByPos(count)->key(), QStringLiteral("NUEVA"));
}

void tst_Config::setValueKeepsTheDataType_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("input");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QVariant>("after");
    QTest::newRow("entero desde texto") << "TIMER_VENTAS_MSG" << QVariant("2500") << true << QVariant(2500);
    QTest::newRow("entero con decimales no")
        << "TIMER_VENTAS_MSG" << QVariant("1.5") << false << QVariant(10000);
    QTest::newRow("entero con letras no")
        << "TIMER_VENTAS_MSG" << QVariant("abc") << false << QVariant(10000);
    QTest::newRow("entero fuera de rango no")
        << "TIMER_VENTAS_MSG" << QVariant("99999999999") << false << QVariant(10000);
    QTest::newRow("bandera S") << "COBRO-RAPIDO" << QVariant("S") << true << QVariant(true);
    QTest::newRow("bandera Verdadero") << "COBRO-RAPIDO" << QVariant("Verdadero") << true << QVariant(true);
    QTest::newRow("bandera -1 de script") << "COBRO-RAPIDO" << QVariant(-1) << true << QVariant(true);
    QTest::newRow("bandera texto raro no") << "COBRO-RAPIDO" << QVariant("quiza") << false << QVariant(false);
    QTest::newRow("doble desde texto")
        << "REDONDEO-VENTA-CANTIDAD" << QVariant("0.50") << true << QVariant(0.5);
    QTest::newRow("doble con coma no")
        << "REDONDEO-VENTA-CANTIDAD" << QVariant("0,5") << false << QVariant(0.0);
    QTest::newRow("fecha dia primero") << "AGENDA-NORMAL-HORA-INI" << QVariant("31/01/2026 09:30:00") << true
                                       << QVariant(QDateTime(QDate(2026, 1, 31), QTime(9, 30)));
    QTest::newRow("hora sola") << "AGENDA-NORMAL-HORA-INI" << QVariant("09:15") << true
                               << QVariant(QDateTime(QDate(1899, 12, 30), QTime(9, 15)));
    QTest::newRow("fecha invalida no") << "AGENDA-NORMAL-HORA-INI" << QVariant("31/02/2026") << false
                                       << QVariant(QDateTime(QDate(1899, 12, 30), QTime(8, 0)));
    QTest::newRow("texto acepta numeros") << "IMPRESORA-PUERTO" << QVariant(2) << true << QVariant("2");
}

void tst_Config::setValueKeepsTheDataType()
{
    QFETCH(QString, key);
    QFETCH(QVariant, input);
    QFETCH(bool, accepted);
    QFETCH(QVariant, after);
    cConfigure config(m_db, *m_settings, m_prompter);
    QSignalSpy spy(&config, &cConfigure::valueChanged);
    QCOMPARE(config.setValue(key, input), accepted);
    QCOMPARE(config.getValue(key), after);
    QCOMPARE(spy.count(), accepted ? 1 : 0);
}

void tst_Config::choices()
{
    cConfigure config(m_db, *m_settings, m_prompter);
    QCOMPARE(config.getItemByKey(QStringLiteral("ASISTENCIA-IDENTIFICACION"))->choiceList(),
             QStringList({"CREDENCIAL", "HUELLA", "NOMBRE"}));
    QCOMPARE(config.getItemByKey(QStringLiteral("COMISION-TARJETA-COBRO"))->choices(),
             QStringLiteral("ARTICULO,DESCUENTO,CONCEPTO"));
    QVERIFY(config.getItemByKey(QStringLiteral("IMPRESORA-PUERTO"))->choiceList().isEmpty());
}

void tst_Config::traduceSecuenciaASCII_data()
{
    QTest::addColumn<QString>("codes");
    QTest::addColumn<QString>("expected");
    QTest::newRow("abre cajon") << "27,112,48,49," << QStringLiteral("\x1bp01");
    QTest::newRow("corta papel") << "27,105," << QStringLiteral("\x1bi");
    QTest::newRow("sin coma final") << "27,105" << QStringLiteral("\x1bi");
    QTest::newRow("se detiene en el primer vacio") << "27,,112" << QStringLiteral("\x1b");
    QTest::newRow("vacio al inicio") << ",27,112" << QString();
    QTest::newRow("texto vacio") << "" << QString();
    QTest::newRow("espacios alrededor") << " 27 , 105 ," << QStringLiteral("\x1bi");
    QTest::newRow("codigo cero") << "29,86,0," << QString::fromLatin1("\x1dV\0", 3);
    QTest::newRow("byte alto") << "27,116,255," << QString(QStringLiteral("\x1bt") + QChar(255));
    QTest::newRow("fuera de rango se detiene") << "27,256,48" << QStringLiteral("\x1b");
    QTest::newRow("no numerico se detiene") << "27,x,48" << QStringLiteral("\x1b");
}

void tst_Config::traduceSecuenciaASCII()
{
    QFETCH(QString, codes);
    QFETCH(QString, expected);
    cConfigure config(m_db, *m_settings, m_prompter);
    const QString got = config.traduceSecuenciaASCII(codes);
    QCOMPARE(got, expected);
    if (codes == QLatin1String("27,112,48,49,")) {
        QCOMPARE(got.size(), 4);
        QCOMPARE(got.toLatin1(), QByteArray("\x1b\x70\x30\x31"));
    }
}

void tst_Config::traducirDerivesPrinterStrings()
{
    cConfigure config(m_db, *m_settings, m_prompter);
    QVERIFY(!config.existsValue(QStringLiteral("IMPRIME-CODIGOS-CORTE-STRING")));
    config.loadAll();
    QCOMPARE(config.getString(QStringLiteral("IMPRIME-CODIGOS-CORTE-STRING")), QStringLiteral("\x1bi"));
    QCOMPARE(config.getString(QStringLiteral("IMPRIME-CODIGOS-CAJON-STRING")), QStringLiteral("\x1bp01"));
    const int count = config.getCount();

    QVERIFY(config.setValue(QStringLiteral("IMPRIME-CODIGOS-CORTE"), QStringLiteral("29,86,66,0,")));
    config.traducir();
    QCOMPARE(config.getString(QStringLiteral("IMPRIME-CODIGOS-CORTE-STRING")),
             QString::fromLatin1("\x1dVB\0", 4));
    QCOMPARE(config.getCount(), count); // derived again, not registered twice
    const cConfigValue *derived = config.getItemByKey(QStringLiteral("IMPRIME-CODIGOS-CAJON-STRING"));
    QCOMPARE(derived->category(), int(cConfigure::Impresion));
    QVERIFY(!derived->writeBack());
}

void tst_Config::settingsKeysWrittenEncoded()
{
    cConfigure config(m_db, *m_settings, m_prompter);
    const QString cs = QStringLiteral("postgresql://mostrador:contraseña@127.0.0.1:5432/tienda");
    QVERIFY(config.setValue(QStringLiteral("CONEXION"), cs));
    QVERIFY(config.saveValue(QStringLiteral("CONEXION")));
    QCOMPARE(m_settings->getSetting(QStringLiteral("Database"), QStringLiteral("CONEXION")),
             QString::fromLatin1(cs.toUtf8().toBase64()));
    QCOMPARE(m_settings->getSetting(QStringLiteral("Database"), QStringLiteral("CONEXION_Resource")),
             QStringLiteral("UmVzb3VyY2U="));

    QVERIFY(
        config.setValue(QStringLiteral("RECEPCION-ARCHIVO-FALTANTE"), QStringLiteral("/srv/faltante.dat")));
    QVERIFY(config.saveValue(QStringLiteral("RECEPCION-ARCHIVO-FALTANTE")));
    QCOMPARE(m_settings->getEncodedSetting(QStringLiteral("Recepcion"),
                                           QStringLiteral("RECEPCION-ARCHIVO-FALTANTE")),
             QStringLiteral("/srv/faltante.dat"));

    // Another start on the same workstation reads them back at creation, before any database.
    SettingsStore again(iniPath());
    cConfigure second(m_db, again, m_prompter);
    QCOMPARE(second.getString(QStringLiteral("CONEXION")), cs);
    second.loadAll();
    QCOMPARE(second.getString(QStringLiteral("RECEPCION-ARCHIVO-FALTANTE")),
             QStringLiteral("/srv/faltante.dat"));
    QVERIFY(m_prompter.shown.isEmpty());
}

void tst_Config::settingsKeysReadAtCreation_data()
{
    QTest::addColumn<QString>("ini");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("escrito a mano sin marca: texto plano")
        << "[Database]\nCONEXION=sqlite:/var/lib/mostrador/tienda.db\n"
        << "CONEXION"
        << "sqlite:/var/lib/mostrador/tienda.db";
    QTest::newRow("con marca: se decodifica")
        << "[Database]\nTERMINAL=Q0FKQTI=\nTERMINAL_Resource=UmVzb3VyY2U=\n"
        << "TERMINAL"
        << "CAJA2";
    QTest::newRow("Base64 sin marca se toma tal cual") << "[Database]\nTERMINAL=Q0FKQTI=\n"
                                                       << "TERMINAL"
                                                       << "Q0FKQTI=";
    QTest::newRow("otra seccion no cuenta") << "[Setup]\nTERMINAL=CAJA9\n"
                                            << "TERMINAL"
                                            << "TERMINAL1";
    QTest::newRow("con comas sin comillas") << "[Setup]\nPROXY-USER=a,b,c\n"
                                            << "PROXY-USER"
                                            << "a,b,c";
}

void tst_Config::settingsKeysReadAtCreation()
{
    QFETCH(QString, ini);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    m_settings.reset();
    QFile file(iniPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(ini.toUtf8());
    file.close();
    SettingsStore settings(iniPath());
    cConfigure config(m_db, settings, m_prompter);
    QCOMPARE(config.getString(key), expected);
}

void tst_Config::loadValueWithoutDatabaseKeepsValue()
{
    cConfigure config(m_db, *m_settings, m_prompter);
    QVERIFY(config.setValue(QStringLiteral("COBRO-RAPIDO"), true));
    QVERIFY(!config.loadValue(QStringLiteral("COBRO-RAPIDO")));
    config.loadByType(cConfigure::Ventas);
    config.loadAll();
    QCOMPARE(config.getValue(QStringLiteral("COBRO-RAPIDO")), QVariant(true));
    QVERIFY(m_prompter.shown.isEmpty());
}

void tst_Config::sessionValuesNeverWritten()
{
    cConfigure config(m_db, *m_settings, m_prompter);
    for (const char *key : {"ALMACEN", "PERFIL", "LAYOUT_PARAM_PATH", "LAYOUT_PARAM_FILE", "COMPUTER"}) {
        QVERIFY(config.setValue(QString::fromLatin1(key), QStringLiteral("X")));
        QVERIFY2(config.saveValue(QString::fromLatin1(key)), key); // nothing to write is no failure
    }
    QVERIFY(m_prompter.shown.isEmpty());
    QCOMPARE(m_settings->sections(), QStringList());
    // A session item registered with an explicit settings target is still never written.
    QVERIFY(config.addValue(cConfigure::GLOBAL, QStringLiteral("SESION-X"), QStringLiteral("a"),
                            cConfigValue::STRING, false, false, 2, 2));
    QVERIFY(config.saveValue(QStringLiteral("SESION-X")));
    QCOMPARE(m_settings->sections(), QStringList());
}

void tst_Config::lostDatabaseReportedValueKept()
{
    cConfigure config(m_db, *m_settings, m_prompter);
    QVERIFY(config.setValue(QStringLiteral("TIMER_VENTAS_MSG"), 3000));
    QVERIFY(!config.saveValue(QStringLiteral("TIMER_VENTAS_MSG")));
    QCOMPARE(m_prompter.shown.size(), 1);
    QCOMPARE(m_prompter.shown.first().icon, Prompter::Icon::Critical);
    QCOMPARE(m_prompter.last(), QStringLiteral("No se pudo guardar la configuración"));
    QCOMPARE(m_prompter.shown.first().details,
             QStringLiteral("cConfigure.saveValue:[-1]-[No hay conexion]-[prueba]:TIMER_VENTAS_MSG"));
    QCOMPARE(config.getValue(QStringLiteral("TIMER_VENTAS_MSG")), QVariant(3000));

    // saveAll: the settings keys are written, the database failure is reported once.
    m_prompter.clear();
    QVERIFY(config.setValue(QStringLiteral("TERMINAL"), QStringLiteral("CAJA3")));
    QVERIFY(!config.saveAll());
    QCOMPARE(m_prompter.shown.size(), 1);
    QCOMPARE(m_settings->getEncodedSetting(QStringLiteral("Database"), QStringLiteral("TERMINAL")),
             QStringLiteral("CAJA3"));
    QFile log(m_dir->filePath(Log::fileNameFor(QDate::currentDate())));
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY(log.readAll().contains("TIMER_VENTAS_MSG"));
}

void tst_Config::scriptsReachMembersByName()
{
    cConfigure config(m_db, *m_settings, m_prompter);
    QVariant result;
    QVERIFY(QMetaObject::invokeMethod(&config, "getValue", Q_RETURN_ARG(QVariant, result),
                                      Q_ARG(QString, QStringLiteral("TIMER_VENTAS_MSG"))));
    QCOMPARE(result, QVariant(10000));
    bool ok = false;
    QVERIFY(QMetaObject::invokeMethod(&config, "setValue", Q_RETURN_ARG(bool, ok),
                                      Q_ARG(QString, QStringLiteral("LOCALE-ID")), Q_ARG(QVariant, "es-es")));
    QVERIFY(ok);
    QCOMPARE(config.getString(QStringLiteral("LOCALE-ID")), QStringLiteral("es-es"));
}

void tst_Config::qtDateFormat_data()
{
    QTest::addColumn<QString>("configured");
    QTest::addColumn<QString>("qt");
    QTest::newRow("servidor completo") << "dd/mm/yyyy HH:nn:ss"
                                       << "dd/MM/yyyy HH:mm:ss";
    QTest::newRow("solo fecha") << "dd/mm/yyyy"
                                << "dd/MM/yyyy";
    QTest::newRow("mm tras la hora son minutos") << "yyyy-mm-dd hh:mm"
                                                 << "yyyy-MM-dd HH:mm";
    QTest::newRow("doce horas") << "dd/mm/yy hh:nn AM/PM"
                                << "dd/MM/yy hh:mm AP";
}

void tst_Config::qtDateFormat()
{
    QFETCH(QString, configured);
    QFETCH(QString, qt);
    QCOMPARE(cConfigValue::qtDateFormat(configured), qt);
}

QTEST_GUILESS_MAIN(tst_Config)
#include "tst_config.moc"
