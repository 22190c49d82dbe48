#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace db {

enum class Engine { SQLite, PostgreSQL };

QString engineName(Engine engine);

// A database location in the forms admins know: "sqlite:PATH" and libpq URIs
// "postgresql://user:password@host:port/database?connect_timeout=5" ("postgres://" too).
class ConnectionString {
public:
    ConnectionString() = default;
    // Throws DbError (errors::BadConnectionString) with a Spanish message for an unknown form.
    static ConnectionString parse(const QString &text);
    static ConnectionString sqlite(const QString &path);
    static bool looksValid(const QString &text);

    bool isEmpty() const { return m_empty; }
    Engine engine() const { return m_engine; }

    // SQLite
    QString path() const { return m_path; }
    bool isMemory() const { return m_path == QLatin1String(":memory:"); }

    // PostgreSQL (empty parts are left to libpq's defaults)
    QString user() const { return m_user; }
    QString password() const { return m_password; }
    QString host() const { return m_host; }
    int port() const { return m_port; } // 0: default
    QString database() const { return m_database; }
    QList<QPair<QString, QString>> options() const { return m_options; }
    QString option(const QString &key) const;

    // SQLite: another file; PostgreSQL: another database on the same server.
    ConnectionString withDatabase(const QString &name) const;
    // PostgreSQL: the same database as another login.
    ConnectionString withLogin(const QString &user, const QString &password) const;
    // The canonical text; parse(toString()) gives the same value.
    QString toString() const;
    // For messages and logs: the password shown as "****".
    QString toDisplayString() const;
    // The database name a user recognizes: the file name or the PostgreSQL database.
    QString databaseLabel() const;

    friend bool operator==(const ConnectionString &a, const ConnectionString &b)
    {
        return a.toString() == b.toString();
    }

private:
    QString build(bool hidePassword) const;

    bool m_empty = true;
    Engine m_engine = Engine::SQLite;
    QString m_path;
    QString m_user;
    QString m_password;
    QString m_host;
    int m_port = 0;
    QString m_database;
    QList<QPair<QString, QString>> m_options;
};

} // namespace db
