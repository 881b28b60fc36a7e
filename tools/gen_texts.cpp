/*
 * Builds Russian-language text values for the generator: names, addresses, phone numbers, e-mail
 * addresses, tax and passport numbers, number plates, barcodes and labels. Every public function
 * takes the caller's GenRandom and draws from it, so its result depends on the seed and on how
 * many values were drawn before it. Word tables and small helpers sit in an unnamed namespace.
 * pickTown returns an entry of a fixed town table, and that town is then passed to the functions
 * that need region codes, phone codes or region names.
 */
#include "tools/gen_texts.h"

namespace gentext {
namespace {

// Converts a UTF-8 literal. All the Cyrillic tables here are plain char strings and pass through
// this function.
QString u8(const char* s) {
    return QString::fromUtf8(s);
}

// Male forms; the female form is derived (see feminine()).
const char* const kSurnames[] = {
    "Иванов",      "Смирнов",   "Кузнецов",   "Попов",      "Васильев",  "Петров",     "Соколов",
    "Михайлов",    "Новиков",   "Фёдоров",    "Морозов",    "Волков",    "Алексеев",   "Лебедев",
    "Семёнов",     "Егоров",    "Павлов",     "Козлов",     "Степанов",  "Николаев",   "Орлов",
    "Андреев",     "Макаров",   "Никитин",    "Захаров",    "Зайцев",    "Соловьёв",   "Борисов",
    "Яковлев",     "Григорьев", "Романов",    "Воробьёв",   "Сергеев",   "Кузьмин",    "Фролов",
    "Александров", "Дмитриев",  "Королёв",    "Гусев",      "Киселёв",   "Ильин",      "Максимов",
    "Поляков",     "Сорокин",   "Виноградов", "Ковалёв",    "Белов",     "Медведев",   "Антонов",
    "Тарасов",     "Жуков",     "Баранов",    "Филиппов",   "Комаров",   "Давыдов",    "Беляев",
    "Герасимов",   "Богданов",  "Осипов",     "Сидоров",    "Матвеев",   "Титов",      "Марков",
    "Миронов",     "Крылов",    "Куликов",    "Карпов",     "Власов",    "Мельников",  "Денисов",
    "Гаврилов",    "Тихонов",   "Казаков",    "Афанасьев",  "Данилов",   "Савельев",   "Тимофеев",
    "Фомин",       "Чернов",    "Абрамов",    "Мартынов",   "Ефимов",    "Федотов",    "Щербаков",
    "Назаров",     "Калинин",   "Исаев",      "Чернышёв",   "Быков",     "Маслов",     "Родионов",
    "Коновалов",   "Лазарев",   "Воронин",    "Климов",     "Филатов",   "Пономарёв",  "Голубев",
    "Кудрявцев",   "Прохоров",  "Наумов",     "Потапов",    "Журавлёв",  "Трофимов",   "Леонов",
    "Соболев",     "Ермаков",   "Колесников", "Гончаров",   "Никифоров", "Грачёв",     "Котов",
    "Гришин",      "Ефремов",   "Архипов",    "Громов",     "Кириллов",  "Малышев",    "Панов",
    "Моисеев",     "Румянцев",  "Акимов",     "Кондратьев", "Бирюков",   "Горбунов",   "Анисимов",
    "Ерёмин",      "Галкин",    "Лукьянов",   "Скворцов",   "Юдин",      "Белоусов",   "Нестеров",
    "Симонов",     "Харитонов", "Князев",     "Цветков",    "Левин",     "Мальцев",    "Логинов",
    "Горшков",     "Савин",     "Краснов",    "Майоров",    "Демидов",   "Елисеев",    "Рыбаков",
    "Сафонов",     "Плотников", "Хохлов",     "Жданов",     "Руденко",   "Шевченко",   "Бондаренко",
    "Ткаченко",    "Кравченко", "Островский", "Высоцкий",   "Яблонский", "Ковальский", "Толстой",
    "Полевой",     "Мухин",     "Третьяков",  "Рябов",      "Лаптев",    "Фокин",      "Зуев",
};

// Used for men in person(); kFemaleNames is used for women.
const char* const kMaleNames[] = {
    "Александр", "Алексей",    "Андрей", "Анатолий", "Борис",     "Вадим",    "Валентин",
    "Валерий",   "Василий",    "Виктор", "Виталий",  "Владимир",  "Вячеслав", "Геннадий",
    "Георгий",   "Григорий",   "Денис",  "Дмитрий",  "Евгений",   "Иван",     "Игорь",
    "Илья",      "Константин", "Леонид", "Максим",   "Михаил",    "Николай",  "Олег",
    "Павел",     "Пётр",       "Роман",  "Сергей",   "Станислав", "Степан",   "Юрий",
    "Артём",     "Кирилл",     "Никита", "Фёдор",    "Егор",      "Антон",    "Руслан",
};

const char* const kFemaleNames[] = {
    "Анна",    "Валентина", "Галина",  "Елена",   "Ирина",     "Людмила", "Марина",
    "Мария",   "Наталья",   "Нина",    "Ольга",   "Светлана",  "Татьяна", "Екатерина",
    "Юлия",    "Лариса",    "Любовь",  "Надежда", "Вера",      "Тамара",  "Оксана",
    "Евгения", "Алла",      "Зинаида", "Раиса",   "Анастасия", "Ксения",
};

// Patronymics in both genders: the endings are not derivable by a rule (Ильич, Ильинична).
const char* const kPatronymics[][2] = {
    {"Иванович", "Ивановна"},
    {"Петрович", "Петровна"},
    {"Сергеевич", "Сергеевна"},
    {"Николаевич", "Николаевна"},
    {"Алексеевич", "Алексеевна"},
    {"Андреевич", "Андреевна"},
    {"Владимирович", "Владимировна"},
    {"Михайлович", "Михайловна"},
    {"Александрович", "Александровна"},
    {"Юрьевич", "Юрьевна"},
    {"Викторович", "Викторовна"},
    {"Васильевич", "Васильевна"},
    {"Геннадьевич", "Геннадьевна"},
    {"Анатольевич", "Анатольевна"},
    {"Дмитриевич", "Дмитриевна"},
    {"Евгеньевич", "Евгеньевна"},
    {"Олегович", "Олеговна"},
    {"Борисович", "Борисовна"},
    {"Григорьевич", "Григорьевна"},
    {"Павлович", "Павловна"},
    {"Фёдорович", "Фёдоровна"},
    {"Ильич", "Ильинична"},
    {"Степанович", "Степановна"},
    {"Валерьевич", "Валерьевна"},
    {"Игоревич", "Игоревна"},
    {"Романович", "Романовна"},
    {"Константинович", "Константиновна"},
    {"Леонидович", "Леонидовна"},
    {"Вячеславович", "Вячеславовна"},
    {"Никитич", "Никитична"},
};

// Each entry already includes its street-type prefix, so address() uses it as it stands.
const char* const kStreets[] = {
    "ул. Ленина",        "ул. Гагарина",     "ул. Советская",   "ул. Мира",       "ул. Садовая",
    "ул. Лесная",        "ул. Школьная",     "ул. Молодёжная",  "ул. Набережная", "ул. Победы",
    "пр-т Мира",         "ул. Пушкина",      "ул. Кирова",      "ул. Строителей", "ул. Заводская",
    "ул. Комсомольская", "ул. Первомайская", "ул. Октябрьская", "ул. Чехова",     "ул. Гоголя",
    "ул. Космонавтов",   "ул. Новая",        "ул. Полевая",     "ул. Северная",   "пр-т Ленина",
    "ул. Энтузиастов",   "б-р Космонавтов",  "ул. Лермонтова",
};

// Surnames ending in ский or цкий lose two letters and take ая, so Островский becomes Островская.
// An ending in ой becomes ая, so Толстой becomes Толстая. The ов, ев, ёв, ин and ын group adds а,
// so Жуков becomes Жукова. Any other surname is returned unchanged.
QString feminine(const QString& surname) {
    if (surname.endsWith(u8("ский")) || surname.endsWith(u8("цкий")))
        return surname.chopped(2) + u8("ая");
    if (surname.endsWith(u8("ой")))
        return surname.chopped(2) + u8("ая");
    for (const char* end : {"ов", "ев", "ёв", "ин", "ын"})
        if (surname.endsWith(u8(end)))
            return surname + u8("а");
    return surname;  // Шевченко and the like do not change
}

// Lower-cases the text, then maps each letter а–я through the 32-entry table by its offset from
// U+0430. ъ and ь map to nothing, ё maps to e, ASCII letters and digits pass through, and
// everything else is dropped. For example, Жуков gives zhukov.
QString translit(const QString& s) {
    static const char* const map[] = {
        "a", "b", "v", "g", "d", "e",  "zh", "z",  "i",  "y",    "k", "l", "m", "n", "o",  "p",
        "r", "s", "t", "u", "f", "kh", "ts", "ch", "sh", "shch", "",  "y", "",  "e", "yu", "ya"};
    QString out;
    for (QChar c : s.toLower()) {
        const ushort u = c.unicode();
        if (u >= 0x0430 && u <= 0x044F)
            out += QLatin1String(map[u - 0x0430]);
        else if (u == 0x0451)  // ё
            out += u'e';
        else if (c.isLetterOrNumber() && u < 0x80)
            out += c;
    }
    return out;
}

// Zero-pads to a width of two, so 7 gives 07.
QString twoDigits(int v) {
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

// Reads the digit at position i; callers pass strings built from digits.
int digitAt(const QString& s, int i) {
    return s.at(i).digitValue();
}

// Multiplies the leading digits by the weights in order, one weight per digit, so s must hold at
// least as many digits as there are weights. The sum is taken mod 11 and then mod 10, so a
// remainder of 10 becomes 0.
int checkDigit(const QString& s, std::initializer_list<int> weights) {
    int sum = 0, i = 0;
    for (int w : weights)
        sum += w * digitAt(s, i++);
    return sum % 11 % 10;
}

}  // namespace

// The table is built once, on the first call. Each entry is aggregate-initialised in the field
// order of Town, and pick chooses one of the six towns with equal chance.
const Town& pickTown(GenRandom& rng) {
    static const std::vector<Town> towns = {
        {u8("Москва"),
         u8("Москвы"),
         u8("по г. Москве"),
         "495",
         "77",
         "45",
         {77, 97, 99, 177, 197, 199, 777},
         u8("ПАО Сбербанк, г. Москва"),
         "044525225",
         "30101810400000000225"},
        {u8("Екатеринбург"),
         u8("Екатеринбурга"),
         u8("по Свердловской области"),
         "343",
         "66",
         "65",
         {66, 96, 196},
         u8("Уральский банк ПАО Сбербанк"),
         "046577674",
         "30101810500000000674"},
        {u8("Новосибирск"),
         u8("Новосибирска"),
         u8("по Новосибирской области"),
         "383",
         "54",
         "50",
         {54, 154},
         u8("Сибирский банк ПАО Сбербанк"),
         "045004641",
         "30101810500000000641"},
        {u8("Нижний Новгород"),
         u8("Нижнего Новгорода"),
         u8("по Нижегородской области"),
         "831",
         "52",
         "22",
         {52, 152},
         u8("Волго-Вятский банк ПАО Сбербанк"),
         "042202603",
         "30101810900000000603"},
        {u8("Самара"),
         u8("Самары"),
         u8("по Самарской области"),
         "846",
         "63",
         "36",
         {63, 163, 763},
         u8("Поволжский банк ПАО Сбербанк"),
         "043601607",
         "30101810200000000607"},
        {u8("Воронеж"),
         u8("Воронежа"),
         u8("по Воронежской области"),
         "473",
         "36",
         "20",
         {36, 136},
         u8("Центрально-Черноземный банк ПАО Сбербанк"),
         "042007681",
         "30101810600000000681"},
    };
    // The returned reference points into the static table and stays valid for the rest of the
    // program.
    return rng.pick(towns);
}

// Gives the surname followed by the first letters of the name and the patronymic, each with a dot.
QString Person::shortName() const {
    return QStringLiteral("%1 %2. %3.").arg(surname, name.left(1), patronymic.left(1));
}

// The surname is always drawn from the male table and made feminine for women. The patronymic
// column is 0 for men and 1 for women. The birthday year lies between bornFrom and bornTo
// (bornFrom if bornTo is not larger), plus 0–364 days.
Person person(GenRandom& rng, bool male, int bornFrom, int bornTo) {
    Person p;
    p.male = male;
    const QString surname = u8(rng.pick(kSurnames));
    p.surname = male ? surname : feminine(surname);
    p.name = u8(male ? rng.pick(kMaleNames) : rng.pick(kFemaleNames));
    p.patronymic = u8(rng.pick(kPatronymics)[male ? 0 : 1]);
    p.birthday = QDate(rng.between(bornFrom, bornTo), 1, 1).addDays(rng.between(0, 364));
    return p;
}

// The house number is 1–160. 15% of addresses get a building number 1–4, and a flat number 1–280
// is added only when flat is true.
QString address(GenRandom& rng, const Town& town, bool flat) {
    const QString street = u8(rng.pick(kStreets));
    QString a = QStringLiteral("г. %1, %2, д. %3").arg(town.name, street).arg(rng.between(1, 160));
    if (rng.chance(0.15))
        a += QStringLiteral(", корп. %1").arg(rng.between(1, 4));
    if (flat)
        a += QStringLiteral(", кв. %1").arg(rng.between(1, 280));
    return a;
}

// Produces +7 (code) NNN-NN-NN. For example, code 916 with draws of 245, 3 and 58 gives +7 (916)
// 245-03-58.
QString mobilePhone(GenRandom& rng) {
    static const int codes[] = {903, 905, 909, 915, 916, 917, 919, 925, 926,
                                950, 951, 953, 960, 961, 977, 985, 987, 999};
    return QStringLiteral("+7 (%1) %2-%3-%4")
        .arg(rng.pick(codes))
        .arg(rng.between(100, 999))
        .arg(twoDigits(rng.between(0, 99)), twoDigits(rng.between(0, 99)));
}

// Uses the same layout with the town's phone code, and a first group of 200–999.
QString cityPhone(GenRandom& rng, const Town& town) {
    return QStringLiteral("(%1) %2-%3-%4")
        .arg(town.phoneCode)
        .arg(rng.between(200, 999))
        .arg(twoDigits(rng.between(0, 99)), twoDigits(rng.between(0, 99)));
}

// The local part is the transliterated surname. Half the time it is prefixed with the first
// initial and a dot, and 60% of the time a number 1–99 is appended, giving forms like zhukov,
// v.zhukov or v.zhukov17.
QString email(GenRandom& rng, const Person& p) {
    static const char* const domains[] = {"mail.ru", "yandex.ru", "gmail.com",
                                          "bk.ru",   "list.ru",   "rambler.ru"};
    QString local = translit(p.surname);
    if (rng.chance(0.5))
        local = translit(p.name.left(1)) + u'.' + local;
    if (rng.chance(0.6))
        local += QString::number(rng.between(1, 99));
    return local + u'@' + QLatin1String(rng.pick(domains));
}

// Two region digits and eight random digits make ten. The first check digit uses ten weights over
// those ten digits, and the second uses eleven weights over the eleven digits then present, giving
// twelve digits in all.
QString personInn(GenRandom& rng, const Town& town) {
    QString s = town.innRegion + digits(rng, 8);
    s += QString::number(checkDigit(s, {7, 2, 4, 10, 3, 5, 9, 4, 6, 8}));
    s += QString::number(checkDigit(s, {3, 7, 2, 4, 10, 3, 5, 9, 4, 6, 8}));
    return s;
}

// Two region digits and seven random digits, plus one check digit over those nine, give ten
// digits.
QString orgInn(GenRandom& rng, const Town& town) {
    QString s = town.innRegion + digits(rng, 7);
    s += QString::number(checkDigit(s, {2, 4, 10, 3, 5, 9, 4, 6, 8}));
    return s;
}

// The due date starts at the 14th birthday and moves to the 20th, then the 45th, once today has
// reached them. A 50-year-old's due date is therefore the 45th birthday.
QDate passportIssued(GenRandom& rng, QDate birthday, QDate today) {
    QDate due = birthday.addYears(14);
    for (int age : {20, 45})
        if (birthday.addYears(age) <= today)
            due = birthday.addYears(age);
    // A due date before this fixed first-series date is replaced by a random day up to seven years
    // after it.
    const QDate firstSeries(1997, 10, 1);
    if (due < firstSeries)  // the old passports were exchanged until 2004
        due = firstSeries.addDays(rng.between(0, 7 * 365));
    if (rng.chance(0.08))  // lost or replaced after a change of name
        due = due.addDays(rng.between(0, qMax(0, int(due.daysTo(today)))));
    // The issue date lands 0–60 days after the due date and is capped at today.
    const QDate issued = due.addDays(rng.between(0, 60));
    return issued < today ? issued : today;
}

// Joins the town code, the two-digit year of issue and six random digits; a passport issued in
// 2009 gets 09 as its middle group.
QString passportNumber(GenRandom& rng, const Town& town, QDate issued) {
    return QStringLiteral("%1 %2 %3")
        .arg(town.passRegion, twoDigits(issued.year() % 100), digits(rng, 6));
}

// The issuer is chosen by year of issue, and only the pre-2005 branch draws from rng.
QString passportIssuer(GenRandom& rng, const Town& town, QDate issued) {
    // The migration service issued passports until 2016, the police since.
    if (issued.year() >= 2017)
        return u8("ГУ МВД России ") + town.region;
    static const char* const districts[] = {"Центрального", "Ленинского", "Кировского",
                                            "Советского", "Октябрьского"};
    // Years 2005 to 2016 fall through to the migration-service line below.
    if (issued.year() < 2005)
        return u8("ОВД ") + u8(rng.pick(districts)) + u8(" района г. ") + town.genitive;
    return u8("Отделом УФМС России ") + town.region;
}

QString employer(GenRandom& rng) {
    // ООО appears twice in the list, so it is drawn twice as often as each other form.
    static const char* const forms[] = {"ООО", "ООО", "АО", "ПАО", "ГБУ", "МУП"};
    static const char* const names[] = {
        "Стройсервис",      "Техноком",    "Автоколонна № 3", "Горэлектросеть",
        "Водоканал",        "Северсталь",  "Энергомаш",       "Транспортная компания",
        "Агрокомплекс",     "Связьинформ", "Медтехника",      "Горремстрой",
        "Хлебозавод № 2",   "Теплосеть",   "Ремстройтрест",   "Автотранс",
        "Приборостроитель", "Ритм",        "Прогресс",        "Гермес"};
    return QStringLiteral("%1 «%2»").arg(u8(rng.pick(forms)), u8(rng.pick(names)));
}

QString position(GenRandom& rng) {
    static const char* const positions[] = {
        "Инженер",        "Водитель",         "Электрик",
        "Менеджер",       "Бухгалтер",        "Слесарь",
        "Мастер участка", "Начальник отдела", "Врач",
        "Учитель",        "Программист",      "Охранник",
        "Экономист",      "Механик",          "Сварщик",
        "Продавец",       "Директор",         "Инженер-конструктор",
        "Технолог",       "Оператор"};
    return u8(rng.pick(positions));
}

// Builds a letter, three zero-padded digits, two letters, then one of the town's plate region
// codes, so a draw of 42 gives a middle part of 042.
QString plate(GenRandom& rng, const Town& town) {
    // Only the twelve letters that look the same in Latin script are used on plates.
    static const QString letters = u8("АВЕКМНОРСТУХ");
    // Gives an index from 0 to 11 over the twelve letters.
    auto letter = [&] { return letters.at(rng.between(0, int(letters.size()) - 1)); };
    return QStringLiteral("%1%2%3%4%5")
        .arg(letter())
        .arg(rng.between(1, 999), 3, 10, QLatin1Char('0'))
        .arg(letter())
        .arg(letter())
        .arg(rng.pick(town.plateRegions));
}

QString carMake(GenRandom& rng) {
    // Repeated entries raise a make's odds: the first make appears three times.
    static const char* const makes[] = {
        "Лада",        "Лада",  "Лада",   "Киа",          "Хендай", "Рено",    "Тойота",
        "Фольксваген", "Шкода", "Ниссан", "УАЗ",          "ГАЗ",    "Шевроле", "Мицубиси",
        "Форд",        "Мазда", "Опель",  "Хонда",        "Джили",  "Чери",    "Хавейл",
        "Москвич",     "Ауди",  "БМВ",    "Мерседес-Бенц"};
    return u8(rng.pick(makes));
}

QString carColour(GenRandom& rng) {
    static const char* const colours[] = {"Белый",    "Чёрный",     "Серебристый", "Серый",
                                          "Синий",    "Красный",    "Зелёный",     "Бежевый",
                                          "Вишнёвый", "Коричневый", "Жёлтый"};
    return u8(rng.pick(colours));
}

// A leading 2 plus eleven random digits makes twelve. Digits at odd positions weigh 3 and those at
// even positions weigh 1. The check digit brings the total to a multiple of ten, so a sum of 47
// gives 3 and a sum of 50 gives 0.
QString barcode(GenRandom& rng) {
    QString s = QStringLiteral("2") + digits(rng, 11);
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += digitAt(s, i) * (i % 2 ? 3 : 1);
    return s + QString::number((10 - sum % 10) % 10);
}

// Draws one digit 0–9 per position; a count of zero or less yields an empty string.
QString digits(GenRandom& rng, int count) {
    QString s;
    s.reserve(count);
    for (int i = 0; i < count; ++i)
        s += QChar(u'0' + rng.between(0, 9));
    return s;
}

// Gives a name from the list, a hyphen and a number from 1 to 12.
QString cooperativeName(GenRandom& rng) {
    static const char* const names[] = {"Автомобилист",    "Мотор",     "Северный",  "Восход",
                                        "Волга",           "Заря",      "Луч",       "Жигули",
                                        "Железнодорожник", "Энергетик", "Строитель", "Радуга"};
    return QStringLiteral("%1-%2").arg(u8(rng.pick(names))).arg(rng.between(1, 12));
}

// month is clamped first, so 0 gives январь and 13 gives декабрь.
QString monthName(int month) {
    static const char* const names[] = {"январь",   "февраль", "март",   "апрель",
                                        "май",      "июнь",    "июль",   "август",
                                        "сентябрь", "октябрь", "ноябрь", "декабрь"};
    return u8(names[qBound(1, month, 12) - 1]);
}

}  // namespace gentext
