#pragma once
#include <QString>
#include <QStringList>

namespace fb {

// ":NAME" markers turned into "?" outside quotes and comments; names upper-cased, one
// entry per marker in order of appearance.
struct ParsedSql {
    QString sql;
    QStringList markers;
};

ParsedSql parseNamedParams(const QString& sql);

}  // namespace fb
