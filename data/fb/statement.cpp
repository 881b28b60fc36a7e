/*
 * Wraps one prepared statement. The constructor has parseNamedParams split the text into SQL and a
 * list of marker names, prepares the SQL, and reads the input and output metadata into Slot lists
 * that give each field's type and its offsets in two byte buffers. Values bound by name wait in a
 * hash until execute() or next() runs. Then buildInput lays each value into inBuf, checking
 * numbers against the column's scale and range and encoding text by charset. execute() runs
 * statements that return at most one RETURNING row. next() opens a cursor on first use and fetches
 * into outBuf, and value() and row() decode outBuf by each slot's type.
 */
#include "data/fb/statement.h"
#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QtNumeric>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include "data/fb/attachment.h"
#include "data/fb/fb_api.h"
#include "data/fb/named_params.h"
#include "data/fb/transaction.h"

using namespace Firebird;

namespace fb {
namespace {

// Charset ids as getCharSet reports them. A kCharsetOctets slot is read and written as raw bytes,
// a kCharsetWin1251 slot goes through a windows-1251 codec, and any other charset is treated as
// UTF-8.
constexpr unsigned kCharsetOctets = 1;
constexpr unsigned kCharsetWin1251 = 52;

// Returns a reference into buf at offset so a message field can be assigned in place. The caller
// keeps offset plus sizeof(T) inside the buffer, which is sized from getMessageLength.
template <class T>
T& at(QByteArray& buf, unsigned offset) {
    return *reinterpret_cast<T*>(buf.data() + offset);
}
// Reads a copy of the field through memcpy, so the read does not depend on how the offset is
// aligned.
template <class T>
T at(const QByteArray& buf, unsigned offset) {
    T v;
    std::memcpy(&v, buf.constData() + offset, sizeof v);
    return v;
}

// One column or parameter as the message metadata describes it.
struct Slot {
    // type has its lowest bit cleared by describe. offset and nullOffset are byte positions in
    // inBuf or outBuf, and length is in bytes.
    unsigned type, length, offset, nullOffset, charset, subType;
    int scale;
    QString name;
};

// Builds one Slot per field in index order, so in[i] lines up with markers[i] and out[i] with
// column i. A null meta gives an empty list. The name is the alias when one is set and non-empty,
// otherwise the field name.
QVector<Slot> describe(IMessageMetadata* meta) {
    QVector<Slot> result;
    if (!meta)
        return result;
    detail::call([&](ThrowStatusWrapper* s) {
        const unsigned n = meta->getCount(s);
        for (unsigned i = 0; i < n; ++i) {
            Slot sl;
            // The low bit marks a nullable field; clearing it leaves the plain type that the
            // switches compare with the SQL_* constants.
            sl.type = meta->getType(s, i) & ~1u;
            sl.length = meta->getLength(s, i);
            sl.offset = meta->getOffset(s, i);
            sl.nullOffset = meta->getNullOffset(s, i);
            sl.charset = meta->getCharSet(s, i);
            sl.subType = unsigned(meta->getSubType(s, i));
            sl.scale = meta->getScale(s, i);
            const char* alias = meta->getAlias(s, i);
            sl.name = QString::fromUtf8(alias && *alias ? alias : meta->getField(s, i));
            result << sl;
        }
    });
    return result;
}

// Gives the type readColumn returns for a slot, so a null column still carries its type. Octets
// text is bytes, any scaled integer is Double, a blob of subtype 1 is text, and an unknown type
// gives an invalid QMetaType.
QMetaType typeOf(const Slot& sl) {
    switch (sl.type) {
        case SQL_VARYING:
        case SQL_TEXT:
            return QMetaType(sl.charset == kCharsetOctets ? QMetaType::QByteArray
                                                          : QMetaType::QString);
        case SQL_SHORT:
        case SQL_LONG:
            return QMetaType(sl.scale ? QMetaType::Double : QMetaType::Int);
        case SQL_INT64:
            return QMetaType(sl.scale ? QMetaType::Double : QMetaType::LongLong);
        case SQL_FLOAT:
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            return QMetaType(QMetaType::Double);
        case SQL_TIMESTAMP:
            return QMetaType(QMetaType::QDateTime);
        case SQL_TYPE_DATE:
            return QMetaType(QMetaType::QDate);
        case SQL_TYPE_TIME:
            return QMetaType(QMetaType::QTime);
        case SQL_BOOLEAN:
            return QMetaType(QMetaType::Bool);
        case SQL_BLOB:
            return QMetaType(sl.subType == 1 ? QMetaType::QString : QMetaType::QByteArray);
        default:
            return QMetaType();
    }
}

// A QByteArray passes unchanged whatever the charset. Anything else becomes a string and is
// encoded as windows-1251 for that charset or as UTF-8 otherwise. writeParam checks the resulting
// byte count against the slot length.
QByteArray encodeText(const QVariant& v, unsigned charset) {
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray();
    const QString text = v.toString();
    if (charset == kCharsetWin1251) {
        QStringEncoder enc("windows-1251");
        return enc.encode(text);
    }
    return text.toUtf8();
}

// The reverse of encodeText for the same charset rule; len counts bytes, not characters.
QString decodeText(const char* p, int len, unsigned charset) {
    if (charset == kCharsetWin1251) {
        QStringDecoder dec("windows-1251");
        return dec.decode(QByteArrayView(p, len));
    }
    return QString::fromUtf8(p, len);
}

// How a refused value is shown in a message: numbers as the user writes them, texts quoted.
QString shown(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
            return QLocale().toString(v.toLongLong());
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            return QLocale().toString(v.toULongLong());
        case QMetaType::Double:
        case QMetaType::Float:
            return QLocale().toString(v.toDouble(), 'g', 15);
        case QMetaType::QString:
        case QMetaType::QByteArray:
            return QStringLiteral("«%1»").arg(v.toString());
        default:
            return v.toString();
    }
}

// why is appended right after the field name, so it carries its own leading punctuation, as the
// whole-number message in scaledInteger does.
[[noreturn]] void outOfRange(const QString& name, const QVariant& v, const QString& why = {}) {
    throw DbError(
        ErrorKind::ValueOutOfRange,
        QStringLiteral("Значение %1 не помещается в поле %2%3.").arg(shown(v), name, why));
}

[[noreturn]] void notANumber(const QString& name, const QVariant& v) {
    throw DbError(ErrorKind::InvalidValue,
                  QStringLiteral("Значение %1 не является числом (поле %2).").arg(shown(v), name));
}

// A value bound to a number column: exact when it is a whole number, otherwise a double.
struct Number {
    // When whole is true, integer holds the exact value; otherwise real holds it. An unsigned
    // value above the qint64 maximum fills both fields with whole false, so the double path checks
    // its range.
    bool whole = false;
    qint64 integer = 0;
    double real = 0;
};

// Returns false only for text that parses neither as an integer nor as a double. Bool and integer
// types are exact, and Double and Float leave whole false. Anything else becomes trimmed text,
// tried as an integer first and then as a double, so "42" is exact and "4.5" is real. QString's
// conversions use the C locale, so "12,5" is refused.
bool readNumber(const QVariant& v, Number* n) {
    switch (v.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
            n->whole = true;
            n->integer = v.toLongLong();
            return true;
        case QMetaType::ULong:
        case QMetaType::ULongLong: {
            const qulonglong u = v.toULongLong();
            // Such a value cannot be exact; real carries it to the range check in scaledInteger.
            n->whole = u <= qulonglong(std::numeric_limits<qint64>::max());
            n->integer = qint64(u);
            n->real = double(u);
            return true;
        }
        case QMetaType::Double:
        case QMetaType::Float:
            n->real = v.toDouble();
            return true;
        default: {
            const QString text = v.toString().trimmed();
            bool ok = false;
            n->integer = text.toLongLong(&ok);
            n->whole = ok;
            if (!ok)
                n->real = text.toDouble(&ok);
            return ok;
        }
    }
}

// Sums of doubles carry noise in their last digits; a larger remainder is a real fraction.
constexpr double kWholeTolerance = 1e-9;

// The value in units of the column's scale (12.34 into NUMERIC(9,2) gives 1234), refused
// unless it lies within [lo, hi]. A fraction finer than the scale is rounded as the
// engine rounds it, except that a whole-number column takes whole numbers only.
qint64 scaledInteger(const QVariant& v, int scale, qint64 lo, qint64 hi, const QString& name) {
    // Throws InvalidValue for anything readNumber cannot read, before any scaling.
    Number n;
    if (!readNumber(v, &n))
        notANumber(name, v);
    // An exact value is scaled by repeated multiplication so overflow is caught at each step. For
    // example, 5 into NUMERIC(18,2) gives 500, and a product past qint64 is refused before the
    // range test.
    if (n.whole) {
        qint64 x = n.integer;
        for (int i = 0; i < -scale; ++i)
            if (qMulOverflow(x, qint64(10), &x))
                outOfRange(name, v);
        if (x < lo || x > hi)
            outOfRange(name, v);
        return x;
    }
    // NaN is refused as not a number; infinity continues and fails the range test below.
    if (std::isnan(n.real))
        notANumber(name, v);
    // Rounding is std::round, halves away from zero: 0.125 into scale -2 gives 12.5 and then 13.
    const double x = n.real * std::pow(10.0, -scale);
    const double r = std::round(x);
    // Only a scale-0 column refuses fractions. For 3.0000000001, x - r is 1e-10, under the 3e-9
    // allowed at magnitude 3, so it is stored as 3; 3.01 is refused.
    if (scale == 0 && std::abs(x - r) > kWholeTolerance * std::max(1.0, std::abs(x)))
        outOfRange(name, v, QStringLiteral(": в нём хранятся только целые числа"));
    // Written so that infinity fails too; hi + 1 is exact where hi itself is not.
    if (!(r >= double(lo) && r < double(hi) + 1.0))
        outOfRange(name, v);
    // r is whole and below hi + 1, so the cast lands within [lo, hi].
    return qint64(r);
}

template <class T>
T scaledAs(const QVariant& v, int scale, const QString& name) {
    // T supplies the range, so a SMALLINT column with scale -2 accepts -327.68 to 327.67.
    return T(scaledInteger(v, scale, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(),
                           name));
}

// A double or float column: any finite number its type can hold.
double realWithin(const QVariant& v, double limit, const QString& name) {
    Number n;
    if (!readNumber(v, &n))
        notANumber(name, v);
    // A whole value is widened to double before the NaN and range checks.
    const double d = n.whole ? double(n.integer) : n.real;
    if (std::isnan(d))
        notANumber(name, v);
    // Written as a negation so infinity is refused as well. For a FLOAT column, 1e39 exceeds the
    // float maximum and is refused rather than stored as infinity.
    if (!(std::abs(d) <= limit))
        outOfRange(name, v);
    return d;
}

// Only the date and the wall-clock fields are taken, with no time-zone conversion. The fraction is
// in ten-thousandths of a second, so 250 ms is written as 2500.
ISC_TIMESTAMP encodeTimestamp(const QDateTime& dt) {
    ISC_TIMESTAMP ts;
    const QDate d = dt.date();
    const QTime t = dt.time();
    ts.timestamp_date = detail::util()->encodeDate(d.year(), d.month(), d.day());
    ts.timestamp_time = detail::util()->encodeTime(t.hour(), t.minute(), t.second(), t.msec() * 10);
    return ts;
}

QDate decodeDate(ISC_DATE date) {
    unsigned y, m, d;
    detail::util()->decodeDate(date, &y, &m, &d);
    return QDate(int(y), int(m), int(d));
}

// frac / 10 drops the ten-thousandths digit, so a stored 2507 reads back as 250 ms.
QTime decodeTime(ISC_TIME time) {
    unsigned h, mi, s, frac;
    detail::util()->decodeTime(time, &h, &mi, &s, &frac);
    return QTime(int(h), int(mi), int(s), int(frac / 10));
}

// Used for dates and times that do not convert; the value is shown through its own toString.
[[noreturn]] void badValue(const QString& name, const QVariant& v) {
    throw DbError(ErrorKind::InvalidValue,
                  QStringLiteral("Недопустимое значение параметра %1: %2").arg(name, v.toString()));
}

}  // namespace

// markers holds the parameter name at each input position, with repeats. values holds the bound
// values keyed by upper-cased name and is kept across runs, so a rerun needs only the changed
// ones. hasRow tells value() that outBuf holds a row.
struct Statement::Impl {
    Transaction& tx;
    IStatement* stmt = nullptr;
    IMessageMetadata* inMeta = nullptr;
    IMessageMetadata* outMeta = nullptr;
    IResultSet* cursor = nullptr;
    QVector<Slot> in, out;
    QByteArray inBuf, outBuf;
    QStringList markers;
    QHash<QString, QVariant> values;
    bool isSelect = false;
    bool hasRow = false;

    explicit Impl(Transaction& t) : tx(t) {}

    void writeParam(const Slot& sl, const QString& name, const QVariant& v);
    void buildInput();
    QVariant readColumn(const Slot& sl);
    QByteArray readBlob(ISC_QUAD id);
    void closeCursor();
};

// Sets the null indicator first: -1 for a null or invalid value, 0 otherwise. Then it writes the
// value at the slot's offset. Numbers go through scaledAs or realWithin, which throw on bad input.
// Dates and times set ok, and an invalid one ends in badValue. A type outside the switch throws.
void Statement::Impl::writeParam(const Slot& sl, const QString& name, const QVariant& v) {
    at<short>(inBuf, sl.nullOffset) = (v.isNull() || !v.isValid()) ? -1 : 0;
    if (v.isNull() || !v.isValid())
        return;
    bool ok = true;
    switch (sl.type) {
        case SQL_VARYING:
        case SQL_TEXT: {
            const QByteArray bytes = encodeText(v, sl.charset);
            // The limit is in encoded bytes: under UTF-8 a Cyrillic letter takes two, so ten
            // letters need a length of 20.
            if (unsigned(bytes.size()) > sl.length)
                throw DbError(ErrorKind::StringTooLong,
                              QStringLiteral("Текст длиннее допустимого: %1").arg(name));
            // A varying field is a 16-bit byte count followed by the bytes. A fixed field is
            // space-padded to its full length, and readColumn strips the padding again.
            if (sl.type == SQL_VARYING) {
                at<quint16>(inBuf, sl.offset) = quint16(bytes.size());
                std::memcpy(inBuf.data() + sl.offset + 2, bytes.constData(), bytes.size());
            } else {
                std::memset(inBuf.data() + sl.offset, ' ', sl.length);
                std::memcpy(inBuf.data() + sl.offset, bytes.constData(), bytes.size());
            }
            return;
        }
        case SQL_SHORT:
            at<qint16>(inBuf, sl.offset) = scaledAs<qint16>(v, sl.scale, name);
            break;
        case SQL_LONG:
            at<qint32>(inBuf, sl.offset) = scaledAs<qint32>(v, sl.scale, name);
            break;
        case SQL_INT64:
            at<qint64>(inBuf, sl.offset) = scaledAs<qint64>(v, sl.scale, name);
            break;
        case SQL_FLOAT:
            at<float>(inBuf, sl.offset) =
                float(realWithin(v, double(std::numeric_limits<float>::max()), name));
            break;
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            at<double>(inBuf, sl.offset) = realWithin(v, std::numeric_limits<double>::max(), name);
            break;
        case SQL_TIMESTAMP: {
            // A QDate is taken as midnight of that day; anything else goes through toDateTime, and
            // an invalid result is refused.
            const QDateTime dt =
                v.typeId() == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime();
            ok = dt.isValid();
            if (ok)
                at<ISC_TIMESTAMP>(inBuf, sl.offset) = encodeTimestamp(dt);
            break;
        }
        case SQL_TYPE_DATE: {
            const QDate d = v.toDate();
            ok = d.isValid();
            if (ok)
                at<ISC_DATE>(inBuf, sl.offset) =
                    detail::util()->encodeDate(d.year(), d.month(), d.day());
            break;
        }
        case SQL_TYPE_TIME: {
            const QTime t = v.toTime();
            ok = t.isValid();
            if (ok)
                at<ISC_TIME>(inBuf, sl.offset) =
                    detail::util()->encodeTime(t.hour(), t.minute(), t.second(), t.msec() * 10);
            break;
        }
        case SQL_BOOLEAN:
            at<unsigned char>(inBuf, sl.offset) = v.toBool() ? 1 : 0;
            break;
        default:
            throw DbError(ErrorKind::Other,
                          QStringLiteral("Неподдерживаемый тип параметра %1").arg(name));
    }
    if (!ok)
        badValue(name, v);
}

void Statement::Impl::buildInput() {
    // Zeroes a fresh inBuf of the message length on each run, then fills parameter i from the
    // value bound to markers[i]. A name that appears twice is written twice from the same value. A
    // marker with no bound value throws before anything runs. Values bound under unused names are
    // never read.
    inBuf.fill('\0', inMeta ? int(detail::call([&](ThrowStatusWrapper* s) {
                   return inMeta->getMessageLength(s);
               }))
                            : 0);
    for (int i = 0; i < in.size(); ++i) {
        const QString& name = markers.value(i);
        const auto it = values.constFind(name);
        if (it == values.constEnd())
            throw DbError(ErrorKind::Other, QStringLiteral("Не задан параметр %1").arg(name));
        writeParam(in[i], name, *it);
    }
}

// Opens the blob by its id in the statement's transaction and appends segments through a 16 KiB
// chunk until getSegment returns neither RESULT_OK nor RESULT_SEGMENT, then closes the blob.
// RESULT_SEGMENT marks a segment cut at the chunk size whose rest comes on the next call.
QByteArray Statement::Impl::readBlob(ISC_QUAD id) {
    QByteArray data;
    IBlob* blob = detail::call([&](ThrowStatusWrapper* s) {
        return tx.attachment().raw()->openBlob(s, tx.raw(), &id, 0, nullptr);
    });
    detail::call([&](ThrowStatusWrapper* s) {
        char chunk[16384];
        unsigned got = 0;
        for (;;) {
            const int rc = blob->getSegment(s, sizeof chunk, chunk, &got);
            if (rc == IStatus::RESULT_OK || rc == IStatus::RESULT_SEGMENT)
                data.append(chunk, int(got));
            else
                break;
        }
        blob->close(s);
    });
    return data;
}

// A null indicator of -1 gives a null QVariant of typeOf's type. Unscaled SHORT and LONG read as
// int and INT64 as qlonglong. A scaled value is multiplied by ten to the scale, so 1234 with scale
// -2 reads as 12.34 within double precision. A blob is fetched from the server on every call.
QVariant Statement::Impl::readColumn(const Slot& sl) {
    if (at<short>(outBuf, sl.nullOffset) == -1)
        return QVariant(typeOf(sl));
    const char* p = outBuf.constData() + sl.offset;
    auto number = [&](qint64 raw) -> QVariant {
        if (sl.scale == 0)
            return sl.type == SQL_INT64 ? QVariant(qlonglong(raw)) : QVariant(int(raw));
        return QVariant(double(raw) * std::pow(10.0, sl.scale));
    };
    switch (sl.type) {
        case SQL_VARYING: {
            const quint16 len = at<quint16>(outBuf, sl.offset);
            if (sl.charset == kCharsetOctets)
                return QByteArray(p + 2, len);
            return decodeText(p + 2, len, sl.charset);
        }
        case SQL_TEXT: {
            if (sl.charset == kCharsetOctets)
                return QByteArray(p, int(sl.length));
            int len = int(sl.length);
            while (len > 0 && p[len - 1] == ' ')  // fixed-width text comes padded
                --len;
            return decodeText(p, len, sl.charset);
        }
        case SQL_SHORT:
            return number(at<qint16>(outBuf, sl.offset));
        case SQL_LONG:
            return number(at<qint32>(outBuf, sl.offset));
        case SQL_INT64:
            return number(at<qint64>(outBuf, sl.offset));
        case SQL_FLOAT:
            return double(at<float>(outBuf, sl.offset));
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            return at<double>(outBuf, sl.offset);
        case SQL_TIMESTAMP: {
            const auto ts = at<ISC_TIMESTAMP>(outBuf, sl.offset);
            return QDateTime(decodeDate(ts.timestamp_date), decodeTime(ts.timestamp_time));
        }
        case SQL_TYPE_DATE:
            return decodeDate(at<ISC_DATE>(outBuf, sl.offset));
        case SQL_TYPE_TIME:
            return decodeTime(at<ISC_TIME>(outBuf, sl.offset));
        case SQL_BOOLEAN:
            // A boolean is one byte; any non-zero byte reads as true.
            return bool(*p);
        case SQL_BLOB: {
            const QByteArray data = readBlob(at<ISC_QUAD>(outBuf, sl.offset));
            if (sl.subType == 1)
                return decodeText(data.constData(), int(data.size()), sl.charset);
            return data;
        }
        default:
            return QVariant();
    }
}

// If close fails, the cursor is released instead and the error goes no further. Either way, cursor
// and hasRow are reset, so the next call to next() opens a new cursor.
void Statement::Impl::closeCursor() {
    if (!cursor)
        return;
    try {
        detail::call([&](ThrowStatusWrapper* s) { cursor->close(s); });
    } catch (const DbError&) {
        cursor->release();
    }
    cursor = nullptr;
    hasRow = false;
}

// Records whether the statement is a select so next() can refuse other kinds. outBuf is sized once
// here from the output message length, while buildInput sizes inBuf on each run.
Statement::Statement(Transaction& tx, const QString& sql) : d(new Impl(tx)) {
    const ParsedSql parsed = parseNamedParams(sql);
    d->markers = parsed.markers;
    const QByteArray text = parsed.sql.toUtf8();
    IAttachment* att = tx.attachment().raw();
    d->stmt = detail::call([&](ThrowStatusWrapper* s) {
        return att->prepare(s, tx.raw(), 0, text.constData(), 3,
                            IStatement::PREPARE_PREFETCH_METADATA);
    });
    detail::call([&](ThrowStatusWrapper* s) {
        d->inMeta = d->stmt->getInputMetadata(s);
        d->outMeta = d->stmt->getOutputMetadata(s);
        const unsigned type = d->stmt->getType(s);
        d->isSelect = type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd;
    });
    d->in = describe(d->inMeta);
    d->out = describe(d->outMeta);
    d->outBuf.fill('\0', d->outMeta ? int(detail::call([&](ThrowStatusWrapper* s) {
                       return d->outMeta->getMessageLength(s);
                   }))
                                    : 0);
}

// Closes any cursor, releases both metadata objects, then frees the statement. If the free fails,
// the statement falls back to release, and no DbError leaves the destructor.
Statement::~Statement() {
    d->closeCursor();
    if (d->inMeta)
        d->inMeta->release();
    if (d->outMeta)
        d->outMeta->release();
    if (d->stmt) {
        try {
            detail::call([&](ThrowStatusWrapper* s) { d->stmt->free(s); });
        } catch (const DbError&) {
            d->stmt->release();
        }
    }
}

// Names are upper-cased, so binding "lg" fills :LG. Binding a name again keeps the last value, and
// nothing is checked against the markers here.
Statement& Statement::bind(const QString& name, const QVariant& value) {
    d->values.insert(name.toUpper(), value);
    return *this;
}

Statement& Statement::bindAll(const QVariantMap& values) {
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        bind(it.key(), it.value());
    return *this;
}

// Keeps the first occurrence of each name, so the markers A, B, A give A, B.
QStringList Statement::parameterNames() const {
    QStringList names;
    for (const QString& m : d->markers)
        if (!names.contains(m))
            names << m;
    return names;
}

// Closes any open cursor and rebuilds the input before running. Output metadata is passed only
// when there are output columns; the single row then lands in outBuf, and hasRow lets value() read
// it. Returns getAffectedRecords.
int Statement::execute() {
    d->closeCursor();
    d->buildInput();
    return detail::call([&](ThrowStatusWrapper* s) {
        IMessageMetadata* out = d->out.isEmpty() ? nullptr : d->outMeta;
        d->stmt->execute(s, d->tx.raw(), d->inMeta, d->inBuf.data(), out,
                         out ? d->outBuf.data() : nullptr);
        d->hasRow = out != nullptr;  // a RETURNING clause gives one row
        return int(d->stmt->getAffectedRecords(s));
    });
}

// Only when no cursor is open does it build the input and open one; later calls just fetch. At the
// end of the rows the cursor is closed, so the next call runs the query again with the values
// bound at that point.
bool Statement::next() {
    if (!d->isSelect)
        throw DbError(ErrorKind::Other, QStringLiteral("Запрос не возвращает строк"));
    if (!d->cursor) {
        d->buildInput();
        d->cursor = detail::call([&](ThrowStatusWrapper* s) {
            return d->stmt->openCursor(s, d->tx.raw(), d->inMeta, d->inBuf.data(), d->outMeta, 0);
        });
    }
    const int rc = detail::call(
        [&](ThrowStatusWrapper* s) { return d->cursor->fetchNext(s, d->outBuf.data()); });
    d->hasRow = rc == IStatus::RESULT_OK;
    if (!d->hasRow)
        d->closeCursor();
    return d->hasRow;
}

void Statement::close() {
    d->closeCursor();
}

int Statement::columnCount() const {
    return int(d->out.size());
}

// An index outside the columns gives an empty name.
QString Statement::columnName(int i) const {
    return d->out.value(i).name;
}

QMetaType Statement::columnType(int i) const {
    return typeOf(d->out.value(i));
}

// Linear search; of two columns with the same name, the first wins.
int Statement::columnIndex(const QString& name) const {
    for (int i = 0; i < d->out.size(); ++i)
        if (d->out[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Throws when no row is current, including after next() returned false or after close().
QVariant Statement::value(int i) const {
    if (!d->hasRow || i < 0 || i >= d->out.size())
        throw DbError(ErrorKind::Other, QStringLiteral("Нет строки или столбца %1").arg(i));
    return d->readColumn(d->out[i]);
}

QVariant Statement::value(const QString& name) const {
    const int i = columnIndex(name);
    if (i < 0)
        throw DbError(ErrorKind::Other, QStringLiteral("Нет столбца %1").arg(name));
    return value(i);
}

// Two columns with the same name leave one entry in the map, holding the later column's value.
QVariantMap Statement::row() const {
    QVariantMap m;
    for (int i = 0; i < d->out.size(); ++i)
        m.insert(d->out[i].name, value(i));
    return m;
}

}  // namespace fb
