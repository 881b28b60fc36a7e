/*
 * Generates the cooperative's garage register. For each garage it writes one garage row, then its
 * former and current owners, their passes and the cars on those passes, and it keeps a Garage
 * record with meter and payment settings in garages_. writeGarages drives the loop and calls
 * writeOwners, which calls writeOwner and writePass. Each table takes its key from its own running
 * counter, and child rows carry the parent's key in KOD_GAR, KOD_VLAD or KOD_PROP. All values come
 * from the one seeded rng_, so moving, adding or skipping any draw changes every value generated
 * after it.
 */
#include "tools/gen_coop.h"

#include <cmath>

namespace gen {

// Garages are laid out in rows of perRow places, taken in order of i. A Garage record is filled
// alongside the database row and is copied into garages_ only at the end of each pass, after
// writeOwners and the meter setup have finished with it.
void Coop::writeGarages() {
    const int n = opt_.garages;
    // This aims for about ten garages per row and at most 30 rows. For 45 garages, rows is (45 +
    // 9) / 10 = 5 and perRow is (45 + 4) / 5 = 9, so garage 9 opens row 2. For 1000 garages, rows
    // is capped at 30 and perRow becomes 34. With zero garages perRow is 0, but the loop below
    // then never runs, so nothing divides by it.
    const int rows = qBound(1, (n + 9) / 10, 30);
    const int perRow = (n + rows - 1) / rows;
    // Plain numbers, a second garage on the same number ("12А"), annex numbering "А-7/3".
    const std::vector<int> numbering = dealt(rng_, n, {96, 3, 1});
    // Gives one owner category per garage, read below as an OwnerKind index; habits likewise gives
    // each garage a Habit index for its dues.
    const std::vector<int> owners = dealt(rng_, n, {85, 11, 4});
    const std::vector<int> habits = dealt(rng_, n, {62, 10, 8, 9, 11});
    // Building materials, chosen with the weights given at VIDSTR.
    static const char* const kinds[] = {"Кирпичный", "Блочный", "Металлический", "Железобетонный",
                                        "Деревянный"};
    // These are overwritten at place 1 of the first row, so the starting values are never written.
    double rowLength = 6, rowWidth = 3, rowHeight = 2.5;
    int number = 0;
    garages_.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        const int row = i / perRow + 1;
        const int place = i % perRow + 1;
        if (place == 1) {  // a row is mostly built to one size
            static const double lengths[] = {6, 6, 6, 5.5, 6.5, 7, 8};
            static const double widths[] = {3, 3, 3.2, 3.5, 4};
            rowLength = rng_.pick(lengths);
            rowWidth = rng_.pick(widths);
            rowHeight = rng_.chance(0.7) ? 2.5 : 2.7;
        }
        QString numgar;
        // A suffixed number reuses the last plain number without advancing it, giving sequences
        // like 11, 12, 12А, 13. The number > 0 test keeps the first garage from taking a suffix on
        // 0; such a garage gets a plain number instead. Annex numbers come from row and place, so
        // row 3, place 5 gives А-3/5 or Б-3/5.
        if (numbering[size_t(i)] == 1 && number > 0)
            numgar = QString::number(number) + (rng_.chance(0.8) ? u8("А") : u8("Б"));
        else if (numbering[size_t(i)] == 2)
            numgar = QStringLiteral("%1-%2/%3")
                         .arg(rng_.chance(0.7) ? u8("А") : u8("Б"))
                         .arg(row)
                         .arg(place);
        else
            numgar = QString::number(++number);

        Garage g;
        g.kod = kodGar_++;
        // 85% of garages keep the row's length and width, and 90% keep its height. The rest get a
        // random size passed through roundTo with steps of 0.5 or 0.1.
        const double length = rng_.chance(0.85) ? rowLength : roundTo(rng_.real(5, 9), 0.5);
        const double width = rng_.chance(0.85) ? rowWidth : roundTo(rng_.real(2.8, 4.5), 0.1);
        const double height = rng_.chance(0.9) ? rowHeight : roundTo(rng_.real(2.2, 3.2), 0.1);
        // For example, 6 × 3.2 gives 19.2. The area also scales the value written to STOIM.
        g.area = length * width;
        g.readDay = rng_.between(18, 28);

        // Each call sets one column and returns the inserter, so the calls can chain; insert()
        // below writes the accumulated row.
        auto& ins = *gar_;
        ins(QStringLiteral("KOD"), g.kod)(QStringLiteral("NUMGAR"), numgar);
        ins(QStringLiteral("NUMGARN"), garageNumberDigits(numgar));
        ins(QStringLiteral("NUMRD"), QString::number(row));
        const bool decided = rng_.chance(0.75);
        // Takes a year from 1975 to 2012 plus 0–364 days, which stays within that year. It is
        // written as the decision date and later bounds the start of ownership.
        const QDate built = QDate(rng_.between(1975, 2012), 1, 1).addDays(rng_.between(0, 364));
        ins(QStringLiteral("RESH"),
            decided ? QStringLiteral("%1-р").arg(rng_.between(1, 999)) : QVariant());
        ins(QStringLiteral("DATRESH"), decided ? QVariant(at(built)) : QVariant());
        // Left as a null QVariant for 30% of garages, so the column stays empty.
        QVariant regorg;
        if (rng_.chance(0.7)) {
            const int which = rng_.between(0, 2);
            regorg = which == 0   ? u8("Управление Росреестра ") + town_->region
                     : which == 1 ? u8("БТИ г. ") + town_->genitive
                                  : u8("Исполком районного Совета народных депутатов");
        }
        ins(QStringLiteral("REGORG"), regorg);
        ins(QStringLiteral("VIDSTR"), u8(kinds[rng_.weighted({45, 25, 18, 10, 2})]));
        ins(QStringLiteral("DLINA"), length)(QStringLiteral("SHIR"), width);
        ins(QStringLiteral("VYS"), height);
        // 45% of garages get 0. The rest get area times a rate of 15000–45000, rounded to 1000;
        // for example, 19.2 × 30000 = 576000.
        ins(QStringLiteral("STOIM"),
            rng_.chance(0.45) ? 0.0 : roundTo(g.area * rng_.real(15000, 45000), 1000));
        ins(QStringLiteral("INV"),
            rng_.chance(0.8)
                ? QVariant(QStringLiteral("%1/%2").arg(rng_.between(1000, 99999)).arg(row))
                : QVariant());

        // One row per resource, in the order of kResources, giving that meter's serial, seal and
        // note columns.
        static const char* const meterColumns[4][3] = {{"SE1", "SE2", "SE3"},
                                                       {"SH1", "SH2", "SH3"},
                                                       {"SG1", "SG2", "SG3"},
                                                       {"SO1", "SO2", "SO3"}};
        for (int r = 0; r < 4; ++r) {
            Meter& mt = g.meters[r];
            // The resource's share is the chance that the meter exists. An absent meter still
            // writes its three columns, as nulls.
            mt.present = rng_.chance(kResources[r].share);
            QVariant serial, seal, note;
            if (mt.present) {
                serial = gentext::digits(rng_, rng_.between(8, 12));
                if (rng_.chance(0.7))
                    seal = gentext::digits(rng_, 7);
                if (rng_.chance(0.6)) {
                    // The note date lies between 30 days and about six years before today.
                    const QDate d = today_.addDays(-rng_.between(30, 6 * 365));
                    note = (rng_.chance(0.5) ? u8("Поверка ") : u8("Установка ")) + dateText(d);
                }
            }
            ins(QLatin1String(meterColumns[r][0]), serial);
            ins(QLatin1String(meterColumns[r][1]), seal);
            ins(QLatin1String(meterColumns[r][2]), note);
        }
        // The garage row is written before any row that refers to it by KOD_GAR.
        ins.insert();

        // A Nobody garage gets no current owners and is treated as never paying.
        const OwnerKind kind = OwnerKind(owners[size_t(i)]);
        if (kind == OwnerKind::Nobody)
            g.dues = Habit::Never;
        else
            g.dues = Habit(habits[size_t(i)]);
        // Debtors are mostly debtors for everything; some pay one bill and not the other.
        g.res = rng_.chance(0.75) || g.dues == Habit::Never ? g.dues : Habit(rng_.between(0, 4));
        // stop falls between 20% and 80% of the way from start_ to today, and no later than 120
        // days before today. With a span of 1000 days, it is start_ plus 200 to 800 days.
        const qint64 span = start_.daysTo(today_);
        g.stop = start_.addDays(span / 5 + rng_.between(0, int(span * 3 / 5)));
        g.stop = earlierOf(g.stop, today_.addDays(-120));

        // A fifth of the garages changed hands; most of those changes fall in the history.
        const bool former = rng_.chance(kind == OwnerKind::Nobody ? 0.5 : 0.2);
        QDate since;
        if (former) {
            // A change of owner falls anywhere from three years before start_ to 30 days before
            // today.
            const QDate from = start_.addYears(-3);
            since = from.addDays(rng_.between(0, int(from.daysTo(today_)) - 30));
        } else {
            // Without a change, ownership starts 0–400 days after the build date, or after the
            // fixed 1985 floor for older garages. It is never later than 30 days before today.
            since = earlierOf(laterOf(built, QDate(1985, 1, 1)).addDays(rng_.between(0, 400)),
                              today_.addDays(-30));
        }
        // This writes the owner, pass and car rows and may set g.joinFee, so it must run before g
        // is copied into garages_.
        writeOwners(g, kind, former, since);

        for (int r = 0; r < 4; ++r) {
            Meter& mt = g.meters[r];
            if (!mt.present)
                continue;
            // Case 0 draws a raw reading. Cases 1–3 draw readings in whole multiples of the
            // resource's scale.
            const int scale = kResources[r].scale;
            switch (r) {
                case 0:
                    mt.value = rng_.between(500, 40000);
                    // Takes exp of a roughly normal value centred on log 45, which gives a median
                    // of 45; qBound then keeps the result between 3 and 600.
                    mt.monthly = qBound(3.0, std::exp(rng_.normal(std::log(45.0), 0.6)), 600.0);
                    break;
                case 1:
                    mt.value = qint64(rng_.between(10, 500)) * scale;
                    mt.monthly = rng_.real(1, 12);
                    break;
                case 2:
                    mt.value = qint64(rng_.between(5, 200)) * scale;
                    mt.monthly = rng_.real(0.5, 5);
                    break;
                default:
                    mt.value = qint64(rng_.between(1, 60)) * scale;
                    mt.monthly = rng_.real(150, 600);
                    break;
            }
            if (kind == OwnerKind::Nobody)  // an unused garage barely moves its meters
                mt.monthly *= 0.05;
            const Habit h = g.res;
            // Ahead payers get 3 or 6, Late and Partial get 3 to 6, and the others get 1, 2 or 3
            // in the ratio 2:1:1 (weighted returns 0–2, plus one). phase then lies in 0 .. every −
            // 1.
            mt.every = h == Habit::Ahead                         ? (rng_.chance(0.5) ? 3 : 6)
                       : h == Habit::Late || h == Habit::Partial ? rng_.between(3, 6)
                                                                 : rng_.weighted({2, 1, 1}) + 1;
            mt.phase = rng_.between(0, mt.every - 1);
        }
        // push_back copies g, so later changes to g would not reach garages_.
        garages_.push_back(g);
    }
}

// Any former owner is written first, with both acquisition and departure. The current owners
// follow, one or two of them, sharing the garage in equal parts through DOLA2.
void Coop::writeOwners(Garage& g, OwnerKind kind, bool former, QDate since) {
    static const char* const ways[] = {"Купля-продажа", "Дарение", "Наследование", "Мена"};
    // How the first owner acquired the garage. When there was no change of owner, this is also how
    // the current owners acquired it.
    const QString original = u8(rng_.chance(0.7) ? "Выплата паевого взноса" : "Купля-продажа");
    QString way = original;
    if (former) {
        // After a change of owner, the current owners acquired the garage by one of these ways,
        // weighted 60:20:15:5, and the former owner left by the same way.
        way = u8(ways[rng_.weighted({60, 20, 15, 5})]);
        // The former owner held the garage for 365 to 9000 days before since.
        const QDate firstSince = since.addDays(-rng_.between(365, 9000));
        // Birth years run from 1935 to twenty years before the acquisition, and no later than 25
        // years before today. If that upper year falls below 1935, between returns 1935.
        const Person p = gentext::person(rng_, rng_.chance(0.82), 1935,
                                         qMin(firstSince.year() - 20, today_.year() - 25));
        const int kodVlad = writeOwner(g, p, 0, 1, firstSince, original, since, way);
        if (rng_.chance(0.4))
            writePass(g, kodVlad, firstSince.addDays(rng_.between(0, 60)), since);
        // A join-fee date is kept only when the change happened inside the generated period and
        // the garage still has an owner.
        if (since >= start_ && kind != OwnerKind::Nobody)
            g.joinFee = since;
    }
    if (kind == OwnerKind::Nobody)
        return;
    // Responsible garages get a second owner 12% of the time, others 50%. count is also written as
    // the share denominator.
    const int count = rng_.chance(kind == OwnerKind::Responsible ? 0.12 : 0.5) ? 2 : 1;
    for (int k = 0; k < count; ++k) {
        const Person p = gentext::person(rng_, rng_.chance(0.82), 1940,
                                         qMin(since.year() - 18, today_.year() - 20));
        // Only the first owner of a Responsible garage is marked OTV = 1.
        const int otv = kind == OwnerKind::Responsible && k == 0 ? 1 : 0;
        const int kodVlad = writeOwner(g, p, otv, count, since, way, QDate(), QString());
        if (rng_.chance(otv ? 0.95 : 0.8)) {
            // Passes are renewed: the current one was issued some time in the last years.
            const QDate issued =
                laterOf(since.addDays(rng_.between(0, 60)),
                        today_.addDays(-rng_.between(0, 365 * qMin(opt_.years, 6))));
            // 55% of passes are open-ended. The others last 1 to 5 years less a day, so a pass
            // issued on 10 March for two years runs until 9 March.
            const QDate until =
                rng_.chance(0.55) ? QDate() : issued.addYears(rng_.between(1, 5)).addDays(-1);
            // since plus up to 60 days can pass today, so the issue date is capped at today.
            writePass(g, kodVlad, earlierOf(issued, today_), until);
        }
    }
}

// Writes one owner row and returns its key for the passes. Current owners pass an invalid datot
// and an empty sposOt, which become nulls.
int Coop::writeOwner(const Garage& g, const Person& p, int otv, int dola2, QDate datpr,
                     const QString& sposPr, QDate datot, const QString& sposOt) {
    const Town& t = *town_;
    const int kod = kodVlad_++;
    const QDate issued = gentext::passportIssued(rng_, p.birthday, today_);
    // Retirement is judged by age 63 for men and 58 for women. It shifts the odds for benefits,
    // e-mail, work phone and job.
    const bool retired = p.birthday.addYears(p.male ? 63 : 58) < today_;
    const bool benefit = rng_.chance(retired ? 0.25 : 0.06);
    static const char* const benefits[] = {
        "Ветеран труда",         "Инвалид I группы",         "Инвалид II группы",
        "Инвалид III группы",    "Участник боевых действий", "Многодетная семья",
        "Ветеран военной службы"};
    auto& ins = *vlad_;
    ins(QStringLiteral("KOD"), kod)(QStringLiteral("KOD_GAR"), g.kod);
    ins(QStringLiteral("INN"),
        rng_.chance(0.6) ? QVariant(gentext::personInn(rng_, t)) : QVariant());
    ins(QStringLiteral("FIO"), p.fio());
    ins(QStringLiteral("ADRES"), gentext::address(rng_, t, rng_.chance(0.85)));
    ins(QStringLiteral("TELDOM"),
        rng_.chance(0.35) ? QVariant(gentext::cityPhone(rng_, t)) : QVariant());
    ins(QStringLiteral("TELKON"),
        rng_.chance(0.92) ? QVariant(gentext::mobilePhone(rng_)) : QVariant());
    // chance is drawn before !retired is tested, so the number of draws is the same for retired
    // owners.
    ins(QStringLiteral("TELRAB"),
        rng_.chance(0.15) && !retired ? QVariant(gentext::cityPhone(rng_, t)) : QVariant());
    ins(QStringLiteral("EMAIL"),
        rng_.chance(retired ? 0.1 : 0.4) ? QVariant(gentext::email(rng_, p)) : QVariant());
    const bool passport = rng_.chance(0.85);
    ins(QStringLiteral("NUMPAS"),
        passport ? QVariant(gentext::passportNumber(rng_, t, issued)) : QVariant());
    ins(QStringLiteral("PASVYD"), passport ? QVariant(at(issued)) : QVariant());
    ins(QStringLiteral("PASVYDKEM"),
        passport ? QVariant(gentext::passportIssuer(rng_, t, issued)) : QVariant());
    // LNUMPAS is always written as null.
    ins(QStringLiteral("LNUMPAS"), QVariant());
    ins(QStringLiteral("LGOTA"), benefit ? QVariant(u8(rng_.pick(benefits))) : QVariant());
    ins(QStringLiteral("NUMLGOT"),
        benefit ? QVariant(QStringLiteral("%1 %2").arg(u8(rng_.chance(0.5) ? "АА" : "ВТ"),
                                                       gentext::digits(rng_, 6)))
                : QVariant());
    const bool works = !retired && rng_.chance(0.6);
    // Working owners get an employer, retired owners a fixed label, and everyone else null.
    ins(QStringLiteral("RABOTA"), works     ? QVariant(gentext::employer(rng_))
                                  : retired ? QVariant(u8("Пенсионер"))
                                            : QVariant());
    ins(QStringLiteral("DOLZN"), works ? QVariant(gentext::position(rng_)) : QVariant());
    // The work address has no flat number and is cut to 50 characters.
    ins(QStringLiteral("ADRESRAB"), works && rng_.chance(0.5)
                                        ? QVariant(gentext::address(rng_, t, false).left(50))
                                        : QVariant());
    ins(QStringLiteral("BIRTHDAY"), rng_.chance(0.9) ? QVariant(at(p.birthday)) : QVariant());
    // The share is 1/dola2, that is one of one owner or one of two.
    ins(QStringLiteral("DOLA1"), 1)(QStringLiteral("DOLA2"), dola2);
    ins(QStringLiteral("OTV"), otv);
    ins(QStringLiteral("DATPR"), at(datpr))(QStringLiteral("SPOSPR"), sposPr);
    ins(QStringLiteral("DATOT"), datot.isValid() ? QVariant(at(datot)) : QVariant());
    ins(QStringLiteral("SPOSOT"), sposOt.isEmpty() ? QVariant() : QVariant(sposOt));
    ins.insert();
    return kod;
}

// Writes one pass with a running NUM shared by all passes, then zero to two cars tied to that pass
// by KOD_PROP.
void Coop::writePass(const Garage& g, int kodVlad, QDate from, QDate until) {
    const int kodProp = kodProp_++;
    auto& ins = *prop_;
    ins(QStringLiteral("KOD"), kodProp)(QStringLiteral("KOD_VLAD"), kodVlad);
    ins(QStringLiteral("KOD_GAR"), g.kod)(QStringLiteral("NUM"), ++passNo_);
    ins(QStringLiteral("DATOT"), at(from));
    ins(QStringLiteral("DATDO"), until.isValid() ? QVariant(at(until)) : QVariant());
    ins(QStringLiteral("NUMCARD"),
        rng_.chance(0.85) ? QVariant(gentext::barcode(rng_)) : QVariant());
    ins.insert();
    // weighted returns the car count directly: 0 with weight 10, 1 with weight 75, 2 with weight
    // 15.
    const int cars = rng_.weighted({10, 75, 15});
    for (int c = 0; c < cars; ++c) {
        auto& car = *avto_;
        car(QStringLiteral("KOD"), kodAvto_++)(QStringLiteral("KOD_PROP"), kodProp);
        car(QStringLiteral("KOD_GAR"), g.kod);
        car(QStringLiteral("GOSNOM"), gentext::plate(rng_, *town_));
        car(QStringLiteral("MARKA"), gentext::carMake(rng_));
        car(QStringLiteral("CVET"), gentext::carColour(rng_));
        car(QStringLiteral("PRIM"),
            rng_.chance(0.04) ? QVariant(u8("По доверенности")) : QVariant());
        car.insert();
    }
}

}  // namespace gen
