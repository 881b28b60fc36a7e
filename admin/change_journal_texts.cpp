/*
 * Turns journal entries into words: the table and kind become the "Что" text, and the CHANGES
 * field is split into records of a column with its old and new value, each rendered as one
 * "caption: value" line. fromTables finds a column's caption and kind, and valueText formats the
 * engine's text of a value by that kind. Whatever the tables do not describe falls back to the raw
 * column name and the raw value, so nothing in an entry is hidden except the password column of
 * USR.
 */
#include "admin/change_journal_texts.h"

#include <QDateTime>
#include <QLocale>
#include <optional>
#include "admin/user_directory.h"
#include "data/formatting.h"
#include "data/resources.h"

namespace {

// Shown for an empty value, so a field filled in reads "— → 5".
const QString kEmpty = QStringLiteral("—");
const QString kArrow = QStringLiteral(" → ");

// How a column's value reads. The triggers write every value as the engine casts it to
// text: numbers with the point and trailing zeros ("1000.000000000000"), timestamps as
// "2026-12-14 02:03:51.4840".
enum class Kind {
    Text,
    Money,    // groupedMoneyText
    Number,   // decimalText: no trailing zeros
    Integer,  // as written
    Date,     // dd.MM.yyyy, with the time when it is not midnight
    Flag,     // 1 "да", 0 "нет"
    Choice,   // a name from a list by the stored code
};

struct ColumnText {
    // nullptr makes an entry match its column in every table; KOD_GAR and KOD_PAKET use this.
    const char* table;  // nullptr: any table
    const char* column;
    const char* caption;
    Kind kind = Kind::Text;
    // For Choice: the name of a code, empty for a code it does not know.
    QString (*choice)(int code) = nullptr;
};

// Code 1 is tested before the resources, so it reads "Членские взносы" whatever isResource says of
// it; 6 comes after them.
QString paymentKind(int code) {
    if (code == 1)
        return QStringLiteral("Членские взносы");
    if (isResource(code))
        return QString::fromUtf8(resourceOf(code).name);
    if (code == 6)
        return QStringLiteral("Кассовая операция");
    return {};
}

QString resourceName(int code) {
    return isResource(code) ? QString::fromUtf8(resourceOf(code).name) : QString();
}

QString cashOrBank(int code) {
    if (code == 0)
        return QStringLiteral("Наличная");
    if (code == 1)
        return QStringLiteral("Безналичная");
    return {};
}

QString chargeMethod(int code) {
    static const char* const names[] = {"Фиксированная сумма", "Сумма за кв.м. * площадь гаража",
                                        "Исходя из суммы за станд-ю площадь"};
    // Codes start at 1 here: 2 gives names[1]; 0 or 4 give empty, and the raw code is then shown.
    return code >= 1 && code <= 3 ? QString::fromUtf8(names[code - 1]) : QString();
}

QString currency(int code) {
    static const char* const names[] = {"Рубль", "Гривна", "Доллар", "Евро"};
    // Codes start at 0 here, unlike chargeMethod.
    return code >= 0 && code <= 3 ? QString::fromUtf8(names[code]) : QString();
}

// The fields as the card, the owner, pass and car dialogs, the charge, payment, reading and
// cash operation dialogs, the prices and the settings caption them. The meter strips, the
// prices, the service flags and the rights come from their own tables below.
const ColumnText kColumns[] = {
    {nullptr, "KOD_GAR", "Код гаража", Kind::Integer},
    {nullptr, "KOD_PAKET", "Код пакетной операции", Kind::Integer},
    {"GAR", "NUMGAR", "№ гаража"},
    {"GAR", "NUMGARN", "№ гаража для сортировки", Kind::Integer},
    {"GAR", "NUMRD", "№ ряда"},
    {"GAR", "RESH", "№ решения"},
    {"GAR", "DATRESH", "Дата решения", Kind::Date},
    {"GAR", "REGORG", "Регистрирующий орган"},
    {"GAR", "VIDSTR", "Вид строения"},
    {"GAR", "DLINA", "Длина", Kind::Number},
    {"GAR", "SHIR", "Ширина", Kind::Number},
    {"GAR", "VYS", "Высота", Kind::Number},
    {"GAR", "STOIM", "Стоимость гаража", Kind::Money},
    {"GAR", "INV", "Инвентарный №"},
    {"VLAD", "INN", "ИНН"},
    {"VLAD", "FIO", "ФИО"},
    {"VLAD", "ADRES", "Адрес"},
    {"VLAD", "TELDOM", "Домашний тел."},
    {"VLAD", "TELKON", "Контактный тел."},
    {"VLAD", "TELRAB", "Рабочий тел."},
    {"VLAD", "EMAIL", "Email"},
    {"VLAD", "NUMPAS", "№ паспорта"},
    {"VLAD", "PASVYD", "Дата выдачи", Kind::Date},
    {"VLAD", "PASVYDKEM", "Паспорт выдан"},
    {"VLAD", "LNUMPAS", "Личный № паспорта"},
    {"VLAD", "LGOTA", "Вид льготы"},
    {"VLAD", "NUMLGOT", "№ удостоверения"},
    {"VLAD", "RABOTA", "Место работы"},
    {"VLAD", "DOLZN", "Должность"},
    {"VLAD", "ADRESRAB", "Адрес места работы"},
    {"VLAD", "BIRTHDAY", "Дата рождения", Kind::Date},
    {"VLAD", "DOLA1", "Долевое участие: числитель", Kind::Integer},
    {"VLAD", "DOLA2", "Долевое участие: знаменатель", Kind::Integer},
    {"VLAD", "OTV", "Ответственный за уплату начислений", Kind::Flag},
    {"VLAD", "DATPR", "Дата приобретения", Kind::Date},
    {"VLAD", "SPOSPR", "Способ приобретения"},
    {"VLAD", "DATOT", "Дата отчуждения", Kind::Date},
    {"VLAD", "SPOSOT", "Способ отчуждения"},
    {"PROP", "KOD_VLAD", "Код владельца", Kind::Integer},
    {"PROP", "NUM", "№ пропуска", Kind::Integer},
    {"PROP", "DATOT", "Действует с", Kind::Date},
    {"PROP", "DATDO", "Действует по", Kind::Date},
    {"PROP", "NUMCARD", "№ магнитной карты (штрихкод)"},
    {"AVTO", "KOD_PROP", "Код пропуска", Kind::Integer},
    {"AVTO", "GOSNOM", "Гос. №"},
    {"AVTO", "MARKA", "Марка"},
    {"AVTO", "CVET", "Цвет"},
    {"AVTO", "PRIM", "Примечание"},
    {"NACHISL", "SROK", "Срок платежа", Kind::Date},
    {"NACHISL", "SUMMA", "Сумма", Kind::Money},
    {"NACHISL", "NAZN", "Назначение"},
    {"NACHISL", "TIP_PL", "Метод начисления", Kind::Choice, chargeMethod},
    {"NACHISL", "SUM_PL", "Сумма или ставка", Kind::Money},
    {"NACHISL", "SUMPER", "Зачтено из переплаты", Kind::Money},
    {"PLATEZ", "KOD_NACH", "Код начисления", Kind::Integer},
    {"PLATEZ", "NUMPP", "№ п/п", Kind::Integer},
    {"PLATEZ", "NUMKV", "№ квитанции"},
    {"PLATEZ", "DATPL", "Дата", Kind::Date},
    {"PLATEZ", "SUMMA", "Сумма", Kind::Money},
    {"PLATEZ", "PEREPLATA", "Переплата", Kind::Money},
    {"PLATEZ", "PRIM", "Примечание"},
    {"PLATEZ", "TIPOPER", "Вид платежа", Kind::Choice, paymentKind},
    {"PLATEZ", "BEZNAL", "Вид операции", Kind::Choice, cashOrBank},
    {"PLATEZ", "SUM_ED", "Кол-во ед.", Kind::Number},
    {"PLATEZ", "NAZ", "Назначение"},
    {"PLATEZ", "KTOOPL", "Оплатил"},
    {"NACHISL_RES", "TIPRES", "Ресурс", Kind::Choice, resourceName},
    {"NACHISL_RES", "DAT", "Дата", Kind::Date},
    {"NACHISL_RES", "NOVPOK", "Новое пок-е", Kind::Number},
    {"NACHISL_RES", "PREDPOK", "Пред-е пок-е", Kind::Number},
    {"NACHISL_RES", "NACH", "Начислено", Kind::Number},
    {"NACHISL_RES", "PRIM", "Примечание"},
    {"SETT", "NUMP", "Следующий номер платежа", Kind::Integer},
    {"SETT", "VALUTA", "Валюта", Kind::Choice, currency},
    {"SETT", "SDLIN", "Стандартный гараж: Длина", Kind::Number},
    {"SETT", "SSHIR", "Стандартный гараж: Ширина", Kind::Number},
    {"SETT", "SVYS", "Стандартный гараж: Высота", Kind::Number},
    {"SETT", "SPLOS", "Площадь застройки стандартного гаража", Kind::Number},
    {"SETT", "VZNOSM", "Размер взноса за м2", Kind::Money},
    {"SETT", "VZNOSP", "Размер взноса за станд-ю площадь", Kind::Money},
    {"USR", "FIO", "ФИО"},
    {"USR", "LG", "Логин"},
};

// journalTables() returns this order; journalTableText matches TABLE_NAME against these names
// exactly.
const std::vector<JournalTable> kTables = {
    {"GAR", "Гаражи"},
    {"VLAD", "Владельцы"},
    {"PROP", "Пропуска"},
    {"AVTO", "Автомобили"},
    {"NACHISL", "Начисления"},
    {"PLATEZ", "Платежи"},
    {"NACHISL_RES", "Показания"},
    {"SPRCEN", "Цены"},
    {"SETT", "Настройки"},
    {"USR", "Пользователи"},
};

// A column known to the journal: its caption and how its value reads.
struct Known {
    QString caption;
    Kind kind = Kind::Text;
    QString (*choice)(int) = nullptr;
    // Set by fromTables only for the right columns of USR; valueText then looks the code up among
    // that right's level names and ignores choice.
    int right = -1;  // a right of USR: the value is a level of rightLevelNames()
};

// The first match wins, in this order: kColumns (a table-specific entry and a nullptr one compete
// in table order), then each resource's price field, settings flag and meter strip, then CHV_ACT,
// then the rights.
std::optional<Known> fromTables(const QString& table, const QString& column) {
    for (const ColumnText& c : kColumns)
        if ((!c.table || table == QLatin1String(c.table)) && column == QLatin1String(c.column))
            return Known{QString::fromUtf8(c.caption), c.kind, c.choice};
    for (const ResourceDef& r : kResources) {
        if (table == QLatin1String("SPRCEN") && column == QLatin1String(r.priceField))
            return Known{QString::fromUtf8(r.name), Kind::Money};
        if (table == QLatin1String("SETT") && column == QLatin1String(r.settingsFlag))
            return Known{QStringLiteral("Учёт взносов: ") + QString::fromUtf8(r.tabCaption),
                         Kind::Flag};
        // Past the price and flag checks, only GAR columns beginning with this resource's
        // meterPrefix go on; the rest try the next resource.
        if (table != QLatin1String("GAR") || !column.startsWith(QLatin1String(r.meterPrefix)))
            continue;
        static const char* const strip[] = {"№ счётчика", "№ пломбы", "Поверка (установка)"};
        // The suffix after the prefix picks the strip field: prefix+"2" gives "<tabCaption>: №
        // пломбы". A suffix other than 1 to 3 matches nothing and moves on to the next resource.
        const QString rest = column.mid(int(qstrlen(r.meterPrefix)));
        for (int i = 0; i < 3; ++i)
            if (rest == QString::number(i + 1))
                return Known{QString::fromUtf8(r.tabCaption) + QStringLiteral(": ") +
                                 QString::fromUtf8(strip[i]),
                             Kind::Text};
    }
    if (table == QLatin1String("SETT") && column == QLatin1String("CHV_ACT"))
        return Known{QStringLiteral("Учёт взносов: Членские взносы"), Kind::Flag};
    if (table == QLatin1String("USR"))
        for (int r = 0; r < kRightCount; ++r)
            if (column == Prv::columnName(Right(r)))
                return Known{rightLabel(Right(r)), Kind::Choice, nullptr, r};
    return std::nullopt;
}

double engineNumber(const QString& raw, bool* ok) {
    // Trimmed first; "1000.000000000000" reads as 1000, and any text that does not parse sets ok
    // to false.
    return raw.trimmed().toDouble(ok);  // QString::toDouble reads the C format
}

QString valueText(const Known& known, const QString& raw) {
    // An empty raw value gives "—" for every kind. Below, any value that fails to parse is
    // returned as written rather than dropped.
    if (raw.isEmpty())
        return kEmpty;
    bool ok = false;
    switch (known.kind) {
        case Kind::Text:
        case Kind::Integer:
            return raw;
        case Kind::Money: {
            const double v = engineNumber(raw, &ok);
            return ok ? groupedMoneyText(v) : raw;
        }
        case Kind::Number: {
            const double v = engineNumber(raw, &ok);
            return ok ? decimalText(v) : raw;
        }
        case Kind::Date: {
            // Only the first ten characters are read as the day; the time is the eight characters
            // from position 11, so fractional seconds never matter.
            const QDate day = QDate::fromString(raw.left(10), QStringLiteral("yyyy-MM-dd"));
            if (!day.isValid())
                return raw;
            const QTime time = QTime::fromString(raw.mid(11, 8), QStringLiteral("hh:mm:ss"));
            // A bare date, a time that does not parse, or exactly midnight shows the day alone.
            if (!time.isValid() || time == QTime(0, 0))
                return day.toString(QStringLiteral("dd.MM.yyyy"));
            return QDateTime(day, time).toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
        }
        case Kind::Flag:
        case Kind::Choice: {
            // A flag or choice that is not a whole number is shown as written.
            const int code = raw.trimmed().toInt(&ok);
            if (!ok)
                return raw;
            QString name;
            if (known.kind == Kind::Flag)
                name = code == 1   ? QStringLiteral("да")
                       : code == 0 ? QStringLiteral("нет")
                                   : QString();
            else if (known.right >= 0)
                name = rightLevelNames(Right(known.right)).value(code);
            else if (known.choice)
                name = known.choice(code);
            return name.isEmpty() ? raw : name;
        }
    }
    return raw;
}

}  // namespace

const std::vector<JournalTable>& journalTables() {
    return kTables;
}

QString journalTableText(const QString& tableName) {
    for (const JournalTable& t : kTables)
        if (tableName == QLatin1String(t.name))
            return QString::fromUtf8(t.words);
    // An unknown table shows its own name.
    return tableName;
}

QString journalKindText(int kind) {
    static const char* const names[kJournalKindCount] = {"Добавлено", "Изменено", "Удалено",
                                                         "Удалены все"};
    // Kinds 1 to kJournalKindCount take their word; any other kind shows as a number, so 7 reads
    // "7".
    return kind >= 1 && kind <= kJournalKindCount ? QString::fromUtf8(names[kind - 1])
                                                  : QString::number(kind);
}

QString journalWhatText(const QString& tableName, int kind) {
    // For example "Гаражи: изменено"; an unknown kind gives "Гаражи: 7".
    return journalTableText(tableName) + QStringLiteral(": ") + journalKindText(kind).toLower();
}

QStringList journalChangeLines(const QString& tableName, int kind, const QString& changes) {
    QStringList lines;
    const bool wholeRow = kind == int(JournalKind::Added) || kind == int(JournalKind::Deleted);
    // Empty records are skipped. A record with fewer fields reads the missing old or new value as
    // empty, which valueText shows as "—".
    for (const QString& record : changes.split(kJournalRecordSeparator, Qt::SkipEmptyParts)) {
        const QStringList parts = record.split(kJournalUnitSeparator);
        const QString column = parts.value(0).trimmed();
        const QString oldValue = parts.value(1);
        const QString newValue = parts.value(2);
        if (column.isEmpty())
            continue;
        // A delete-all entry carries its row count in the new value of a "*ROWS" record; a count
        // that does not parse is shown as written.
        if (column == QLatin1String("*ROWS")) {
            bool ok = false;
            const qint64 count = newValue.trimmed().toLongLong(&ok);
            lines << QStringLiteral("Удалено записей: ") +
                         (ok ? groupedCountText(count) : newValue);
            continue;
        }
        // Whatever the record holds, a password never reaches the screen.
        if (tableName == QLatin1String("USR") && column == QLatin1String("PS")) {
            lines << QStringLiteral("Пароль изменён");
            continue;
        }
        // For whole-row entries the KOD line is dropped; on other kinds it is shown like any
        // column.
        if (wholeRow && column == QLatin1String("KOD"))
            continue;
        const std::optional<Known> known = fromTables(tableName, column);
        // A column no table describes is captioned by its own name and shown as plain text.
        const Known how = known.value_or(Known{column});
        QString line = how.caption + QStringLiteral(": ");
        // An added row shows the new value and a deleted row the old one. Every other kind, a
        // change included, shows "old → new".
        if (kind == int(JournalKind::Added))
            line += valueText(how, newValue);
        else if (kind == int(JournalKind::Deleted))
            line += valueText(how, oldValue);
        else
            line += valueText(how, oldValue) + kArrow + valueText(how, newValue);
        lines << line;
    }
    return lines;
}
