#include "data/config/ini_file.h"

#include <QFile>
#include <QSaveFile>
#include <vector>

namespace {

const QByteArray kBom("\xEF\xBB\xBF");

// One line of the file: [start, end) its text, next where the following line starts (after
// the line ending, which may be missing on the last line).
struct Line {
    qsizetype start = 0, end = 0, next = 0;
};

std::vector<Line> splitLines(const QByteArray& text) {
    std::vector<Line> lines;
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype nl = text.indexOf('\n', start);
        Line line;
        line.start = start;
        line.next = nl < 0 ? text.size() : nl + 1;
        line.end = nl < 0 ? text.size() : (nl > start && text[nl - 1] == '\r' ? nl - 1 : nl);
        lines.push_back(line);
        start = line.next;
    }
    return lines;
}

// What a line says, read as the module's header explains.
struct Parsed {
    enum Kind { Other, Section, Key } kind = Other;
    QString name;           // section or key, as written (trimmed)
    qsizetype valueAt = 0;  // for a key: where its value starts in the file (after "=")
};

Parsed parse(const QByteArray& text, const Line& line) {
    QByteArray bytes = text.mid(line.start, line.end - line.start);
    qsizetype offset = 0;
    if (line.start == 0 && bytes.startsWith(kBom)) {
        bytes.remove(0, kBom.size());
        offset = kBom.size();
    }
    Parsed p;
    const QByteArray trimmed = bytes.trimmed();
    if (trimmed.startsWith('[') && trimmed.endsWith(']')) {
        p.kind = Parsed::Section;
        p.name = QString::fromUtf8(trimmed.mid(1, trimmed.size() - 2)).trimmed();
        return p;
    }
    const qsizetype eq = bytes.indexOf('=');
    if (trimmed.startsWith(';') || trimmed.startsWith('#') || eq < 0)
        return p;
    p.name = QString::fromUtf8(bytes.left(eq)).trimmed();
    if (p.name.isEmpty())
        return p;
    p.kind = Parsed::Key;
    p.valueAt = line.start + offset + eq + 1;
    return p;
}

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString valueAsRead(const QByteArray& written) {
    QString value = QString::fromUtf8(written).trimmed();
    if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
        value = value.mid(1, value.size() - 2);
    return value;
}

// The value as it must be written to read back the same: quoted when the reader would
// otherwise trim its spaces or take away its own quotes.
QByteArray valueAsWritten(const QString& value) {
    const bool quoted = value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"');
    if (value != value.trimmed() || quoted)
        return '"' + value.toUtf8() + '"';
    return value.toUtf8();
}

QByteArray lineEnding(const QByteArray& text) {
    const qsizetype nl = text.indexOf('\n');
    return nl > 0 && text[nl - 1] == '\r' ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
}

QByteArray withValue(const QByteArray& text, const QString& section, const QString& key,
                     const QByteArray& value) {
    const std::vector<Line> lines = splitLines(text);
    bool inSection = false;
    qsizetype keyValueAt = -1, keyEnd = -1;  // the last line of the key in the section
    int anchor = -1;  // the section's last key line, or its header when it has none
    for (int i = 0; i < int(lines.size()); ++i) {
        const Parsed p = parse(text, lines[size_t(i)]);
        if (p.kind == Parsed::Section) {
            inSection = sameName(p.name, section);
            if (inSection)
                anchor = i;
        } else if (p.kind == Parsed::Key && inSection) {
            anchor = i;
            if (sameName(p.name, key)) {
                keyValueAt = p.valueAt;
                keyEnd = lines[size_t(i)].end;
            }
        }
    }

    QByteArray out = text;
    const QByteArray eol = lineEnding(text);
    const QByteArray keyLine = key.toUtf8() + '=' + value;
    if (keyValueAt >= 0) {
        while (keyValueAt < keyEnd && (text[keyValueAt] == ' ' || text[keyValueAt] == '\t'))
            ++keyValueAt;  // the spacing after "=" stays as written
        out.replace(keyValueAt, keyEnd - keyValueAt, value);
    } else if (anchor >= 0) {
        const Line& after = lines[size_t(anchor)];
        if (after.next == after.end)  // the last line, without its ending
            out.insert(after.end, eol + keyLine);
        else
            out.insert(after.next, keyLine + eol);
    } else {
        if (!out.isEmpty() && !out.endsWith('\n'))
            out += eol;
        if (!out.isEmpty() && !lines.empty() && lines.back().end > lines.back().start)
            out += eol;  // a blank line between the sections
        out += '[' + section.toUtf8() + ']' + eol + keyLine + eol;
    }
    return out;
}

}  // namespace

QHash<QString, QString> iniSection(const QByteArray& text, const QString& section) {
    QHash<QString, QString> values;
    bool inSection = false;
    for (const Line& line : splitLines(text)) {
        const Parsed p = parse(text, line);
        if (p.kind == Parsed::Section)
            inSection = sameName(p.name, section);
        else if (p.kind == Parsed::Key && inSection)
            values.insert(p.name.toLower(), valueAsRead(text.mid(p.valueAt, line.end - p.valueAt)));
    }
    return values;
}

QHash<QString, QString> readIniSection(const QString& path, const QString& section) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return iniSection(f.readAll(), section);
}

QByteArray withIniValues(const QByteArray& text, const QString& section, const IniValues& values,
                         bool* ok) {
    if (ok)
        *ok = false;
    for (const auto& [key, value] : values)
        if (value.contains(u'\n') || value.contains(u'\r') || key.contains(u'=') ||
            key.trimmed().isEmpty())
            return text;
    QByteArray out = text;
    for (const auto& [key, value] : values)
        out = withValue(out, section, key, valueAsWritten(value));
    if (ok)
        *ok = true;
    return out;
}

bool writeIniValues(const QString& path, const QString& section, const IniValues& values) {
    QByteArray before;
    QFile current(path);
    if (current.exists()) {
        if (!current.open(QIODevice::ReadOnly))
            return false;
        before = current.readAll();
        current.close();
    }
    bool ok = false;
    const QByteArray after = withIniValues(before, section, values, &ok);
    if (!ok)
        return false;
    if (after == before && current.exists())
        return true;
    // A new file in the folder, renamed over the old one: a crash leaves one or the other.
    QSaveFile file(path);
    file.setDirectWriteFallback(true);  // a folder the user may not create files in
    return file.open(QIODevice::WriteOnly) && file.write(after) == after.size() && file.commit();
}
