#include "ConnectionString.h"

#include "DbError.h"

#include <QFileInfo>
#include <QUrl>

namespace db {

namespace {

DbError badForm(const QString &detail)
{
    return DbError(errors::BadConnectionString,
                   QStringLiteral("Cadena de conexión no reconocida%1. Use «sqlite:RUTA» o "
                                  "«postgresql://usuario:contraseña@servidor:puerto/base».")
                       .arg(detail),
                   QStringLiteral("db.ConnectionString"), {}, DbError::Usage);
}

QString decode(const QString &s)
{
    return QUrl::fromPercentEncoding(s.toUtf8());
}

// Percent-encodes everything that would end the URI part it sits in.
QString encode(const QString &s)
{
    return QString::fromUtf8(QUrl::toPercentEncoding(s));
}

} // namespace

QString engineName(Engine engine)
{
    return engine == Engine::SQLite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL");
}

ConnectionString ConnectionString::sqlite(const QString &path)
{
    ConnectionString cs;
    cs.m_empty = false;
    cs.m_engine = Engine::SQLite;
    cs.m_path = path;
    return cs;
}

bool ConnectionString::looksValid(const QString &text)
{
    try {
        parse(text);
        return true;
    } catch (const DbError &) {
        return false;
    }
}

ConnectionString ConnectionString::parse(const QString &input)
{
    const QString text = input.trimmed();
    if (text.isEmpty())
        throw badForm(QStringLiteral(" (vacía)"));

    if (text.startsWith(QLatin1String("sqlite:"), Qt::CaseInsensitive)) {
        QString path = text.mid(7);
        // "sqlite:///abs/path" and "sqlite://relative" are common spellings of the same thing.
        if (path.startsWith(QLatin1String("//")))
            path = path.mid(2);
        if (path.isEmpty())
            throw badForm(QStringLiteral(" (falta la ruta del archivo)"));
        return sqlite(path);
    }

    QString rest;
    if (text.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive))
        rest = text.mid(13);
    else if (text.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive))
        rest = text.mid(11);
    else
        throw badForm({});

    ConnectionString cs;
    cs.m_empty = false;
    cs.m_engine = Engine::PostgreSQL;

    if (const int q = int(rest.indexOf(u'?')); q >= 0) {
        const QStringList pairs = rest.mid(q + 1).split(u'&', Qt::SkipEmptyParts);
        rest.truncate(q);
        for (const QString &pair : pairs) {
            const int eq = int(pair.indexOf(u'='));
            if (eq <= 0)
                throw badForm(QStringLiteral(" (parámetro sin valor: %1)").arg(pair.left(40)));
            cs.m_options.append({decode(pair.left(eq)), decode(pair.mid(eq + 1))});
        }
    }
    QString authority = rest;
    if (const int slash = int(rest.indexOf(u'/')); slash >= 0) {
        authority = rest.left(slash);
        cs.m_database = decode(rest.mid(slash + 1));
    }
    // The password may hold '@' only percent-encoded; the last '@' ends the credentials.
    if (const int at = int(authority.lastIndexOf(u'@')); at >= 0) {
        const QString userInfo = authority.left(at);
        authority = authority.mid(at + 1);
        const int colon = int(userInfo.indexOf(u':'));
        cs.m_user = decode(colon >= 0 ? userInfo.left(colon) : userInfo);
        if (colon >= 0)
            cs.m_password = decode(userInfo.mid(colon + 1));
    }
    QString hostPort = authority;
    QString portText;
    if (hostPort.startsWith(u'[')) { // IPv6 literal
        const int close = int(hostPort.indexOf(u']'));
        if (close < 0)
            throw badForm(QStringLiteral(" (dirección IPv6 sin cerrar)"));
        cs.m_host = hostPort.mid(1, close - 1);
        const QString after = hostPort.mid(close + 1);
        if (after.startsWith(u':'))
            portText = after.mid(1);
        else if (!after.isEmpty())
            throw badForm({});
    } else {
        const int colon = int(hostPort.lastIndexOf(u':'));
        cs.m_host = decode(colon >= 0 ? hostPort.left(colon) : hostPort);
        if (colon >= 0)
            portText = hostPort.mid(colon + 1);
    }
    if (!portText.isEmpty()) {
        bool ok = false;
        cs.m_port = portText.toInt(&ok);
        if (!ok || cs.m_port <= 0 || cs.m_port > 65535)
            throw badForm(QStringLiteral(" (puerto inválido: %1)").arg(portText.left(10)));
    }
    // libpq's own spellings inside the query win over the URI parts, as libpq does.
    for (auto it = cs.m_options.begin(); it != cs.m_options.end();) {
        const QString key = it->first.toLower();
        if (key == u"host" || key == u"hostaddr") {
            cs.m_host = it->second;
        } else if (key == u"port") {
            cs.m_port = it->second.toInt();
        } else if (key == u"user") {
            cs.m_user = it->second;
        } else if (key == u"password") {
            cs.m_password = it->second;
        } else if (key == u"dbname") {
            cs.m_database = it->second;
        } else {
            ++it;
            continue;
        }
        it = cs.m_options.erase(it);
    }
    return cs;
}

QString ConnectionString::option(const QString &key) const
{
    for (const auto &[k, v] : m_options)
        if (k.compare(key, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

ConnectionString ConnectionString::withLogin(const QString &user, const QString &password) const
{
    ConnectionString c = *this;
    c.m_user = user;
    c.m_password = password;
    return c;
}

ConnectionString ConnectionString::withDatabase(const QString &name) const
{
    ConnectionString cs = *this;
    if (m_engine == Engine::SQLite)
        cs.m_path = name;
    else
        cs.m_database = name;
    return cs;
}

QString ConnectionString::build(bool hidePassword) const
{
    if (m_empty)
        return {};
    if (m_engine == Engine::SQLite)
        return QStringLiteral("sqlite:") + m_path;
    QString s = QStringLiteral("postgresql://");
    if (!m_user.isEmpty() || !m_password.isEmpty()) {
        s += encode(m_user);
        if (!m_password.isEmpty())
            s += u':' + (hidePassword ? QStringLiteral("****") : encode(m_password));
        s += u'@';
    }
    if (m_host.contains(u':'))
        s += u'[' + m_host + u']';
    else
        s += encode(m_host);
    if (m_port > 0)
        s += u':' + QString::number(m_port);
    if (!m_database.isEmpty())
        s += u'/' + encode(m_database);
    for (int i = 0; i < m_options.size(); ++i)
        s += (i == 0 ? u'?' : u'&') + encode(m_options[i].first) + u'=' + encode(m_options[i].second);
    return s;
}

QString ConnectionString::toString() const
{
    return build(false);
}

QString ConnectionString::toDisplayString() const
{
    return build(true);
}

QString ConnectionString::databaseLabel() const
{
    if (m_engine == Engine::SQLite)
        return isMemory() ? m_path : QFileInfo(m_path).fileName();
    return m_database;
}

} // namespace db
