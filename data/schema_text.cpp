#include "data/schema_text.h"

#include <QFile>
#include <stdexcept>

// Naming the resource makes the linker keep it in every program that reads the schema; a
// second registration is ignored. Outside any namespace, as the macro requires.
static void initSchemaResource() {
    Q_INIT_RESOURCE(korvel_schema);
}

namespace {

QString readSchema() {
    initSchemaResource();
    QFile f(QStringLiteral(":/korvel/schema.sql"));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("The schema resource is missing from this build.");
    return QString::fromUtf8(f.readAll());
}

// Splits a script into statements at ';' outside quoted text, dropping "--" comments.
QStringList splitStatements(const QString& script) {
    QStringList out;
    QString current;
    bool inString = false;
    for (int i = 0; i < script.size(); ++i) {
        const QChar c = script.at(i);
        if (inString) {
            current += c;
            if (c == QLatin1Char('\''))
                inString = false;  // a doubled quote simply re-opens the string
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < script.size() && script.at(i + 1) == c) {
            while (i < script.size() && script.at(i) != QLatin1Char('\n'))
                ++i;
            current += QLatin1Char('\n');
            continue;
        }
        if (c == QLatin1Char(';')) {
            if (!current.trimmed().isEmpty())
                out << current.trimmed();
            current.clear();
            continue;
        }
        if (c == QLatin1Char('\''))
            inString = true;
        current += c;
    }
    if (!current.trimmed().isEmpty())
        out << current.trimmed();
    return out;
}

}  // namespace

QStringList schemaStatements() {
    return splitStatements(readSchema());
}
