#include "ConnectionString.h"
#include "DbError.h"
#include "Dialect.h"

#include <QTest>

using db::Dialect;
using db::Engine;

Q_DECLARE_METATYPE(db::Engine)

class tst_Dialect : public QObject {
    Q_OBJECT
private slots:
    void translate_data();
    void translate();
    void serverConstructs_data();
    void serverConstructs();
    void refused_data();
    void refused();
    void placeholders_data();
    void placeholders();
    void splitStatements();
    void connectionString_data();
    void connectionString();
    void connectionStringRejects_data();
    void connectionStringRejects();
    void connectionStringRoundTrip();
};

void tst_Dialect::translate_data()
{
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    const Engine S = Engine::SQLite;
    const Engine P = Engine::PostgreSQL;
    QTest::newRow("nolock after table") << S << "select * from tVenta (nolock) where a = 1"
                                        << "select * from tVenta where a = 1";
    QTest::newRow("with nolock") << P << "select * from tVenta WITH (NOLOCK)" << "select * from tVenta";
    QTest::newRow("with nolock then alias") << P << "from tVenta v with(nolock) join" << "from tVenta v join";
    QTest::newRow("hint list") << P << "from t (nolock, rowlock) where" << "from t where";
    QTest::newRow("a word in parentheses is no hint") << P << "select (total) from t (nolock)"
                                                      << "select (total) from t";
    QTest::newRow("hint glued to the next word") << S << "from t(nolock)where a" << "from t where a";
    QTest::newRow("column named with") << P << "select with_x from t (nolock)" << "select with_x from t";
    QTest::newRow("dbo prefix") << S << "select * from dbo.tVenta join DBO.tLinea" << "select * from tVenta join tLinea";
    QTest::newRow("dbo inside a name stays") << S << "select mydbo.x from t" << "select mydbo.x from t";
    QTest::newRow("brackets") << S << "select [art_Clave], [Nombre Largo] from [dbo].[tArticulo]"
                              << "select art_Clave, \"Nombre Largo\" from tArticulo";
    QTest::newRow("bare part name quoted") << P << "select DATEDIFF(mi, a, b), dateadd( dd , 1, c)"
                                           << "select DATEDIFF('mi', a, b), dateadd( 'dd' , 1, c)";
    QTest::newRow("column as part stays") << P << "select dateadd(per_IntervaloSQL, 1, c)"
                                          << "select dateadd(per_IntervaloSQL, 1, c)";
    QTest::newRow("quoted part stays") << P << "select datepart('yyyy', c)" << "select datepart('yyyy', c)";
    QTest::newRow("isnull becomes coalesce") << P << "select ISNULL(MAX(n), 0) + 1" << "select coalesce(MAX(n), 0) + 1";
    QTest::newRow("isnull operator stays") << S << "where a isnull" << "where a isnull";
    QTest::newRow("left and right calls on SQLite") << S << "select left(a, 2), RIGHT (b, 1) from x left join y"
                                                    << "select \"left\"(a, 2), \"right\" (b, 1) from x left join y";
    QTest::newRow("left call on PostgreSQL") << P << "select left(a, 2)" << "select left(a, 2)";
    QTest::newRow("len") << P << "select len(x)" << "select length(x)";
    QTest::newRow("unicode literal prefix") << P << "where a = N'Señor'" << "where a = 'Señor'";
    QTest::newRow("day-first date on SQLite") << S << "where f between '01/03/2026' and '31/03/2026 23:59:59'"
                                              << "where f between '2026-03-01 00:00:00' and '2026-03-31 23:59:59'";
    QTest::newRow("day-first date kept on PostgreSQL") << P << "where f >= '01/03/2026'" << "where f >= '01/03/2026'";
    QTest::newRow("impossible date is text") << S << "where f = '31/02/2026'" << "where f = '31/02/2026'";
    QTest::newRow("date inside longer text") << S << "select 'vence 01/03/2026'" << "select 'vence 01/03/2026'";
    QTest::newRow("literal untouched") << S << "select 'dbo.x (nolock) isnull(a,b) [c]'"
                                       << "select 'dbo.x (nolock) isnull(a,b) [c]'";
    QTest::newRow("doubled apostrophe") << S << "select 'it''s (nolock)' from t (nolock)"
                                        << "select 'it''s (nolock)' from t";
    QTest::newRow("line comment untouched") << S << "select 1 -- dbo.x (nolock)\nfrom dbo.t"
                                            << "select 1 -- dbo.x (nolock)\nfrom t";
    QTest::newRow("block comment untouched") << S << "select /* isnull( */ 1" << "select /* isnull( */ 1";
    QTest::newRow("quoted identifier untouched") << P << "select \"dbo.x\" from t" << "select \"dbo.x\" from t";
    QTest::newRow("cast keeps double colon") << P << "select x::text from t" << "select x::text from t";
    QTest::newRow("dollar body untouched") << P << "select $$ isnull(a) $$" << "select $$ isnull(a) $$";
}

void tst_Dialect::translate()
{
    QFETCH(Engine, engine);
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    QCOMPARE(Dialect::translate(sql, engine).sql, expected);
}

void tst_Dialect::serverConstructs_data()
{
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    const Engine S = Engine::SQLite;
    const Engine P = Engine::PostgreSQL;
    QTest::newRow("convert 103 on SQLite") << S << "select CONVERT(varchar(10), f, 103) from t"
                                           << "select strftime('%d/%m/%Y', f) from t";
    QTest::newRow("convert 103 on PostgreSQL") << P << "select convert(varchar(10), f, 103) from t"
                                               << "select to_char(CAST(f AS timestamp), 'DD/MM/YYYY') from t";
    QTest::newRow("convert 120 then shortened") << S << "select convert(varchar(10), getdate(), 120)"
                                                << "select substr(CAST(strftime('%Y-%m-%d %H:%M:%S', getdate()) AS "
                                                   "TEXT), 1, 10)";
    QTest::newRow("convert of a text keeps it") << P << "select convert(varchar(2), 'abc', 103)"
                                                << "select 'ab'";
    QTest::newRow("convert of a day-first text on SQLite") << S << "select convert(char(11), '31/03/2026', 103)"
                                                           << "select ('31/03/20' || '26 ')";
    QTest::newRow("convert of a day-first text stays text") << S << "select convert(varchar(10), '31/03/2026', 103)"
                                                            << "select ('31/03/20' || '26')";
    QTest::newRow("convert to date from a literal, SQLite") << S << "where f >= convert(datetime, '01/03/2026', 103)"
                                                            << "where f >= '2026-03-01 00:00:00'";
    QTest::newRow("convert to date from a literal, PostgreSQL")
        << P << "where f >= convert(datetime, '03/01/2026', 101)"
        << "where f >= CAST('2026-03-01 00:00:00' AS timestamp)";
    QTest::newRow("cast to varchar on SQLite") << S << "select CAST(n AS VARCHAR(14))"
                                               << "select substr(CAST(n AS TEXT), 1, 14)";
    QTest::newRow("cast to varchar on PostgreSQL") << P << "select CAST(n AS VARCHAR(14))"
                                                   << "select CAST(n AS varchar(14))";
    QTest::newRow("cast to char pads") << P << "select cast(a as char(4))" << "select rpad(CAST(a AS text), 4)";
    QTest::newRow("cast to datetime") << S << "select cast(a as datetime)" << "select datetime(a)";
    QTest::newRow("cast to money on PostgreSQL") << P << "select cast(a as money)" << "select CAST(a AS numeric(19,4))";
    QTest::newRow("cast to int stays") << S << "select cast( a as int )" << "select cast( a as int )";
    QTest::newRow("text literals joined") << P << "select 'a' + 'b'" << "select 'a' || 'b'";
    QTest::newRow("literal and column") << S << "select 'Folio: ' + c.nombre + '.' from c"
                                        << "select 'Folio: ' || c.nombre || '.' from c";
    QTest::newRow("text function result") << S << "select upper(a) + b" << "select upper(a) || b";
    QTest::newRow("cast to a character type") << P << "select cast(n as varchar(5)) + b"
                                              << "select CAST(n AS varchar(5)) || b";
    QTest::newRow("case giving text") << S << "select case when a > 1 then 'x' else 'y' end + b"
                                      << "select case when a > 1 then 'x' else 'y' end || b";
    QTest::newRow("chain inside case") << S << "select case when a > 1 then 'x' + b else c end"
                                       << "select case when a > 1 then 'x' || b else c end";
    QTest::newRow("parenthesized chain") << S << "select ('a' + b) + c" << "select ('a' || b) || c";
    QTest::newRow("placeholder beside a text") << S << "where a like '%' + ? + '%'" << "where a like '%' || ? || '%'";
    QTest::newRow("two columns stay addition") << S << "select a + b from t" << "select a + b from t";
    QTest::newRow("numbers stay addition") << P << "select ISNULL(MAX(n), 0) + 1" << "select coalesce(MAX(n), 0) + 1";
    QTest::newRow("top") << S << "select top 1 a from t where b = 2 order by a"
                         << "select a from t where b = 2 order by a LIMIT 1";
    QTest::newRow("top distinct with parentheses") << P << "SELECT DISTINCT TOP (5) a FROM t"
                                                   << "SELECT DISTINCT a FROM t LIMIT (5)";
    QTest::newRow("top in a subquery") << S << "select a from t where b in (select top 3 b from u order by c) and d = 1"
                                       << "select a from t where b in (select b from u order by c LIMIT 3) and d = 1";
    QTest::newRow("top in a union member") << P << "select top 2 a from t union select b from u order by 1"
                                           << "select * from (select a from t LIMIT 2) as mdr_top1 union select b from "
                                              "u order by 1";
    QTest::newRow("top in the last union member") << S << "select a from t union all select top 2 b from u order by 1"
                                                  << "select a from t union all select * from (select b from u LIMIT "
                                                     "2) as mdr_top1 order by 1";
    QTest::newRow("top before a semicolon") << S << "select top 1 a from t; select 2"
                                            << "select a from t LIMIT 1; select 2";
    QTest::newRow("column named top stays") << S << "select a.top from a" << "select a.top from a";
    QTest::newRow("words in literals and comments stay") << S << "select 'top 1 + x' -- convert(a, b, 105)\n"
                                                         << "select 'top 1 + x' -- convert(a, b, 105)\n";
}

void tst_Dialect::serverConstructs()
{
    QFETCH(Engine, engine);
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    QCOMPARE(Dialect::translate(sql, engine).sql, expected);
}

void tst_Dialect::refused_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("construct");
    QTest::newRow("convert style without a translation") << "select convert(varchar(10), f, 105) from t"
                                                         << "convert(varchar(10), f, 105)";
    QTest::newRow("convert to a date from a column") << "select convert(datetime, f, 103) from t"
                                                     << "convert(datetime, f, 103)";
    QTest::newRow("convert of an impossible date") << "select convert(datetime, '31/02/2026', 103)"
                                                   << "convert(datetime, '31/02/2026', 103)";
    QTest::newRow("text plus number") << "select 'Folio ' + 5 from t" << "'Folio ' + 5";
    QTest::newRow("text plus count") << "select 'Total ' + count(*) from t" << "'Total ' + count(*)";
    QTest::newRow("text minus") << "select 'a' + b - c from t" << "'a' + b - c";
    QTest::newRow("top percent") << "select top 10 percent a from t" << "select top 10 percent";
    QTest::newRow("top with ties") << "select top 5 with ties a from t order by a" << "select top 5 with ties";
    QTest::newRow("delete top") << "delete top (5) from t" << "delete top (5)";
}

void tst_Dialect::refused()
{
    QFETCH(QString, sql);
    QFETCH(QString, construct);
    for (const Engine engine : {Engine::SQLite, Engine::PostgreSQL}) {
        try {
            Dialect::translate(sql, engine);
            QFAIL("the text must be refused");
        } catch (const db::DbError &e) {
            QCOMPARE(e.number(), db::errors::UntranslatableSql);
            QVERIFY2(e.description().contains(QStringLiteral("«") + construct + QStringLiteral("»")),
                     qPrintable(e.description()));
        }
    }
}

void tst_Dialect::placeholders_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("positional") << "a = ? and b = ?" << "a = ? and b = ?" << 2 << QStringList();
    QTest::newRow("named") << "a = :uno and b = :Dos_2 or c = :uno" << "a = ? and b = ? or c = ?" << 3
                           << QStringList({"uno", "Dos_2", "uno"});
    QTest::newRow("not inside literals") << "a = '?' and b = ':x' and c = ?" << "a = '?' and b = ':x' and c = ?" << 1
                                         << QStringList();
    QTest::newRow("cast is no parameter") << "x::integer = :n" << "x::integer = ?" << 1 << QStringList({"n"});
    QTest::newRow("time in a literal") << "f = '10:30:00'" << "f = '10:30:00'" << 0 << QStringList();
    QTest::newRow("mixed styles") << "a = ? and b = :b" << "a = ? and b = ?" << -1 << QStringList({"b"});
}

void tst_Dialect::placeholders()
{
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    QFETCH(int, count);
    QFETCH(QStringList, names);
    const db::TranslatedSql t = Dialect::translate(sql, Engine::PostgreSQL);
    QCOMPARE(t.sql, expected);
    QCOMPARE(t.placeholderCount, count);
    QCOMPARE(t.parameterNames, names);
}

void tst_Dialect::splitStatements()
{
    const QString script = QStringLiteral("create table a (x varchar(5) default ';');\n"
                                          "-- a comment; with a semicolon\n"
                                          "create function f() returns int language sql as $$ select 1; $$;\n"
                                          "  ;\n"
                                          "insert into a values ('x;y')");
    const QStringList parts = Dialect::splitStatements(script);
    QCOMPARE(parts.size(), 3);
    QVERIFY(parts[1].endsWith(QLatin1String("$$ select 1; $$")));
    QCOMPARE(parts[2], QStringLiteral("insert into a values ('x;y')"));
}

void tst_Dialect::connectionString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("display");
    QTest::newRow("sqlite absolute") << "sqlite:/var/lib/mostrador/tienda.db" << Engine::SQLite
                                     << "/var/lib/mostrador/tienda.db" << "" << "" << "" << 0 << ""
                                     << "sqlite:/var/lib/mostrador/tienda.db";
    QTest::newRow("sqlite with slashes") << "sqlite:///tmp/x.db" << Engine::SQLite << "/tmp/x.db" << "" << "" << ""
                                         << 0 << "" << "sqlite:/tmp/x.db";
    QTest::newRow("sqlite relative") << "SQLITE:datos/tienda.db" << Engine::SQLite << "datos/tienda.db" << "" << ""
                                     << "" << 0 << "" << "sqlite:datos/tienda.db";
    QTest::newRow("postgresql full") << "postgresql://caja:s3creta@10.0.0.5:5433/tienda" << Engine::PostgreSQL << ""
                                     << "caja" << "s3creta" << "10.0.0.5" << 5433 << "tienda"
                                     << "postgresql://caja:****@10.0.0.5:5433/tienda";
    QTest::newRow("postgres short scheme") << "postgres://caja@servidor/tienda" << Engine::PostgreSQL << "" << "caja"
                                           << "" << "servidor" << 0 << "tienda" << "postgresql://caja@servidor/tienda";
    QTest::newRow("percent-encoded password") << "postgresql://caja:p%40ss%3Aw%2Fd@host/t%C3%ADenda"
                                              << Engine::PostgreSQL << "" << "caja" << "p@ss:w/d" << "host" << 0
                                              << "tíenda" << "postgresql://caja:****@host/t%C3%ADenda";
    QTest::newRow("ipv6 host") << "postgresql://u@[::1]:5432/db" << Engine::PostgreSQL << "" << "u" << "" << "::1"
                               << 5432 << "db" << "postgresql://u@[::1]:5432/db";
    QTest::newRow("query parameters") << "postgresql://u@h/db?connect_timeout=5&sslmode=disable"
                                      << Engine::PostgreSQL << "" << "u" << "" << "h" << 0 << "db"
                                      << "postgresql://u@h/db?connect_timeout=5&sslmode=disable";
    QTest::newRow("libpq names in the query win") << "postgresql:///db?host=/run/pg&port=6000&user=ana"
                                                  << Engine::PostgreSQL << "" << "ana" << "" << "/run/pg" << 6000
                                                  << "db" << "postgresql://ana@%2Frun%2Fpg:6000/db";
}

void tst_Dialect::connectionString()
{
    QFETCH(QString, text);
    QFETCH(Engine, engine);
    QFETCH(QString, path);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QString, database);
    QFETCH(QString, display);
    const auto cs = db::ConnectionString::parse(text);
    QCOMPARE(cs.engine(), engine);
    QCOMPARE(cs.path(), path);
    QCOMPARE(cs.user(), user);
    QCOMPARE(cs.password(), password);
    QCOMPARE(cs.host(), host);
    QCOMPARE(cs.port(), port);
    QCOMPARE(cs.database(), database);
    QCOMPARE(cs.toDisplayString(), display);
    QVERIFY(!cs.toDisplayString().contains(QLatin1String("s3creta")));
}

void tst_Dialect::connectionStringRejects_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("ADO string") << "PROVIDER=SQLNCLI;Data Source=srv;Initial Catalog=tienda;UID=sa;PWD=x;";
    QTest::newRow("unknown scheme") << "mysql://u@h/db";
    QTest::newRow("sqlite without path") << "sqlite:";
    QTest::newRow("bad port") << "postgresql://u@h:99999/db";
    QTest::newRow("parameter without value") << "postgresql://u@h/db?sslmode";
}

void tst_Dialect::connectionStringRejects()
{
    QFETCH(QString, text);
    try {
        db::ConnectionString::parse(text);
        QFAIL("the text must be refused");
    } catch (const db::DbError &e) {
        QCOMPARE(e.number(), db::errors::BadConnectionString);
        QVERIFY(e.description().startsWith(QStringLiteral("Cadena de conexión no reconocida")));
        QVERIFY(!e.description().contains(QLatin1String("PWD=x"))); // never echo a password
    }
    QVERIFY(!db::ConnectionString::looksValid(text));
}

void tst_Dialect::connectionStringRoundTrip()
{
    const auto cs = db::ConnectionString::parse(
        QStringLiteral("postgresql://caja:p%40ss@host:5432/tienda?options=-c%20search_path%3Dx"));
    QCOMPARE(db::ConnectionString::parse(cs.toString()), cs);
    QCOMPARE(cs.option(QStringLiteral("options")), QStringLiteral("-c search_path=x"));
    QCOMPARE(cs.withDatabase(QStringLiteral("otra")).database(), QStringLiteral("otra"));
    QCOMPARE(cs.withDatabase(QStringLiteral("otra")).password(), QStringLiteral("p@ss"));
    QCOMPARE(db::ConnectionString::sqlite(QStringLiteral("/a/b.db")).databaseLabel(), QStringLiteral("b.db"));
}

QTEST_GUILESS_MAIN(tst_Dialect)
#include "tst_dialect.moc"
