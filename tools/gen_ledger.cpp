/*
 * Generates the money side of the cooperative's history, month by month. planDues first fills
 * duesByMonth_ with the dues charges of each month. writeMonth then handles one month at a time.
 * It writes that month's charges and queues their payments, writes meter readings and their
 * payments, and adds the cash desk's own operations. It then writes the month's queued payments to
 * PLATEZ in date order. A dues payment is queued in the bucket of the month it falls in, which may
 * be a later month than its charge. Months must therefore be written in ascending order, so that
 * every bucket is complete when it is flushed.
 */
#include "tools/gen_coop.h"

#include <algorithm>
#include <cmath>

namespace gen {

// The cooperative's decisions on dues: a yearly due first, quarterly later; the method
// chosen each year; a target due every third year; prices rising about 7% a year.
void Coop::planDues() {
    duesByMonth_.assign(size_t(months_), {});
    // The year from which dues are quarterly. For example, start 2015 with 10 years gives 2020,
    // while a one-year run still gives start + 1, so the first year is always yearly.
    const int switchYear = start_.year() + qMax(1, opt_.years / 2);
    struct Target {
        const char* name;
        int tip;
        double sumPl;  // at today's prices
    };
    const Target targets[] = {{"Целевой взнос на ремонт кровли", 2, 150},
                              {"Целевой взнос на асфальтирование", 1, 3000},
                              {"Целевой взнос на видеонаблюдение", 1, 1500},
                              {"Целевой взнос на замену ворот", 3, 2000}};
    int targetNo = 0;
    for (int year = start_.year(); year <= today_.year(); ++year) {
        const QString nazn = u8("Членский взнос %1").arg(year);
        purposes_ << nazn;
        // TIP 3 scales by area relative to splos_, TIP 2 is per square metre (see charge). Rate
        // 130 with splos_ 18 gives a TIP 3 yearly sumPl of roundTo(2340, 50) = 2350.
        const int tip = rng_.chance(0.6) ? 3 : 2;
        const double rate = deflate(kRatePerSqm, year);
        auto add = [&](DuesRun run) {
            const int m = monthIndex(run.issued);
            // Drops runs issued before start_, such as January dues when the history starts in
            // March, and runs issued after today_.
            if (m >= 0 && m < months_ && run.issued <= today_)
                duesByMonth_[size_t(m)].push_back(std::move(run));
        };
        if (year < switchYear) {
            const double sumPl = tip == 3 ? roundTo(rate * splos_, 50) : roundTo(rate, 5);
            add({QDate(year, 1, rng_.between(10, 20)), QDate(year, 3, 31), nazn, tip, sumPl});
        } else {
            const double sumPl = tip == 3 ? roundTo(rate * splos_ / 4, 10) : roundTo(rate / 4, 1);
            for (int q = 0; q < 4; ++q) {
                // Quarters start on the 5th of January, April, July and October. The deadline is
                // five days before the next quarter, so the Jan 5 run is due on Mar 31.
                const QDate first(year, 1 + 3 * q, 5);
                add({first, first.addMonths(3).addDays(-5), nazn, tip, sumPl});
            }
        }
        // Target dues fall in the second year of the history and every third year after it, going
        // through the four targets in turn.
        if ((year - start_.year()) % 3 == 1) {
            const Target& t = targets[targetNo++ % 4];
            const QDate issued(year, 5, 15);
            const double sumPl = t.tip == 2 ? roundTo(deflate(t.sumPl, year), 5)
                                            : roundTo(deflate(t.sumPl, year), 100);
            purposes_ << u8(t.name);
            add({issued, issued.addDays(60), u8(t.name), t.tip, sumPl});
        }
    }
    // Join fees are charged in writeMonth, outside duesByMonth_, so their purpose is added to
    // purposes_ here.
    purposes_ << u8("Вступительный взнос");
}

void Coop::writeMonth(int m) {
    const QDate monthStart = start_.addMonths(m);
    // Charges come before cashOperations so that this month's dues payments are already queued
    // when the cash takings are summed.
    for (const DuesRun& run : duesByMonth_[size_t(m)])
        for (Garage& g : garages_)
            charge(g, run);
    for (Garage& g : garages_) {
        if (g.joinFee.isValid() && monthIndex(g.joinFee) == m && g.joinFee <= today_) {
            const int year = g.joinFee.year();
            charge(g, {g.joinFee, g.joinFee.addDays(30), u8("Вступительный взнос"), 1,
                       roundTo(deflate(kEntryFee, year), 100)});
        }
    }
    qint64 electricity = 0;
    for (Garage& g : garages_) {
        const qint64 before = g.meters[0].value;
        resources(g, monthStart);
        electricity += g.meters[0].value - before;
    }
    // cashOperations bills electricity from electricityUsed_, which still holds last month's
    // total. It is updated only afterwards.
    cashOperations(m, monthStart);
    electricityUsed_ = electricity;
    flushPayments(m);
}

void Coop::charge(Garage& g, const DuesRun& run) {
    // TIP 1 is a flat sum per garage. For example, TIP 3 with sumPl 2350, area 24 and splos_ 18
    // gives 2350 × 24 / 18 = 3133.33.
    double summa = run.sumPl;
    if (run.tip == 2)
        summa = round2(run.sumPl * g.area);
    else if (run.tip == 3)
        summa = round2(run.sumPl * g.area / splos_);
    const int kod = kodNach_++;
    auto& ins = *nach_;
    ins(QStringLiteral("KOD"), kod)(QStringLiteral("KOD_GAR"), g.kod);
    ins(QStringLiteral("SROK"), at(run.srok))(QStringLiteral("SUMMA"), summa);
    ins(QStringLiteral("SUMPER"), 0.0)(QStringLiteral("NAZN"), run.nazn);
    ins(QStringLiteral("TIP_PL"), run.tip)(QStringLiteral("SUM_PL"), run.sumPl);
    ins.insert();
    planPayments(g, kod, run.issued, summa);
}

// When and how much is paid on one charge, by the payer's habit. Payments after today
// are simply not made yet.
void Coop::planPayments(Garage& g, int kodNach, QDate issued, double owed) {
    switch (g.dues) {
        case Habit::Never:
            return;
        case Habit::Stopped:
            // A Stopped payer pays charges issued up to the stop day exactly like a Prompt one,
            // and nothing after that.
            if (issued > g.stop)
                return;
            [[fallthrough]];
        case Habit::Prompt: {
            // Three delay bands of 0–40, 41–120 and 121–300 days, picked by these weights.
            const int when = rng_.weighted({80, 15, 5});
            const int delay = when == 0   ? rng_.between(0, 40)
                              : when == 1 ? rng_.between(41, 120)
                                          : rng_.between(121, 300);
            addDuesPay(g, kodNach, issued.addDays(delay), owed, owed);
            return;
        }
        case Habit::Late:
            if (rng_.chance(0.3)) {
                const double part = roundTo(owed * rng_.real(0.3, 0.7), 10);
                addDuesPay(g, kodNach, issued.addDays(rng_.between(40, 200)), part, owed);
                // The second part is passed as its own owed amount, so it records no overpayment.
                addDuesPay(g, kodNach, issued.addDays(rng_.between(220, 500)), round2(owed - part),
                           round2(owed - part));
            } else {
                addDuesPay(g, kodNach, issued.addDays(rng_.between(60, 400)), owed, owed);
            }
            return;
        case Habit::Partial: {
            const double part = roundTo(owed * rng_.real(0.3, 0.8), 10);
            addDuesPay(g, kodNach, issued.addDays(rng_.between(10, 120)), part, owed);
            if (rng_.chance(0.4))
                addDuesPay(g, kodNach, issued.addDays(rng_.between(150, 500)), round2(owed - part),
                           round2(owed - part));
            return;
        }
        case Habit::Ahead: {
            // Rounded up to a hundred. For example, owed 3133.33 × 1.2 = 3760 becomes 3800, and
            // addDuesPay then records 666.67 as PEREPLATA.
            const double paid = std::ceil(owed * rng_.real(1.1, 1.5) / 100) * 100;
            addDuesPay(g, kodNach, issued.addDays(rng_.between(0, 7)), paid, owed);
            return;
        }
    }
}

void Coop::addDuesPay(const Garage& g, int kodNach, QDate day, double amount, double owed) {
    // Skips payments after today and parts that rounded to zero when the charge was small.
    if (day > today_ || amount <= 0)
        return;
    Pay p;
    p.when = at(day, officeTime());
    p.kodGar = g.kod;
    p.kodNach = kodNach;
    p.tipoper = 1;
    p.summa = amount;
    // Zero rather than null when nothing is overpaid. Only resource and cash payments leave
    // PEREPLATA null.
    p.pereplata = qMax(0.0, round2(amount - owed));
    p.beznal = rng_.chance(0.12);
    if (p.beznal && rng_.chance(0.5))
        p.prim = u8("Оплата через банк");
    paysByMonth_[size_t(monthIndex(day))].push_back(std::move(p));
}

// One month of one garage's meters: a payment for what is owed (before the reading day),
// then the reading.
void Coop::resources(Garage& g, QDate monthStart) {
    const int month = monthStart.month();
    const int m = monthIndex(monthStart);
    // A reading day past the month's end is moved to its last day, e.g. day 30 becomes Feb 28 in a
    // non-leap year.
    const int readDay = qMin(g.readDay, monthStart.daysInMonth());
    const QDate readOn = monthStart.addDays(readDay - 1);
    for (int r = 0; r < 4; ++r) {
        Meter& mt = g.meters[r];
        if (!mt.present)
            continue;
        const ResourceKind& kind = kResources[r];
        // The payment day is at most readDay - 2 days after the month's start, so it always falls
        // before the reading day. It therefore covers only readings taken before this month.
        const QDate payOn = monthStart.addDays(rng_.between(0, readDay - 2));
        Habit h = g.res;
        if (h == Habit::Stopped)
            h = payOn > g.stop ? Habit::Never : Habit::Prompt;
        // Nothing is owed in the first month, since no reading precedes it. After that, the payer
        // pays only in months that match its every/phase cycle.
        if (m > 0 && (m - mt.phase) % mt.every == 0 && h != Habit::Never && payOn <= today_) {
            qint64 units = 0;
            if (h == Habit::Ahead) {
                const double wanted = double(mt.unpaid) + mt.every * mt.monthly * 1.2;
                // For example, electricity with 120 kWh unpaid, every 2 and monthly 150 gives 120
                // + 360 = 480, rounded up to a whole payStep of 50 → 500. unpaid becomes −20, i.e.
                // paid ahead.
                units = qint64(std::ceil(wanted / kind.payStep)) * kind.payStep;
            } else if (h == Habit::Late || h == Habit::Partial) {
                // Pays 60–100% of what is owed, truncated to whole scaled units. The rest carries
                // over in unpaid.
                units = qint64(double(mt.unpaid) * rng_.real(0.6, 1.0));
            } else {
                units = mt.unpaid;
            }
            if (units > 0) {
                Pay p;
                p.when = at(payOn, officeTime());
                p.kodGar = g.kod;
                p.tipoper = kind.tip;
                // Units are scaled, so 37 units of water at scale 10 are 3.7 m³, and the price is
                // per whole unit.
                p.sumEd = double(units) / kind.scale;
                p.summa = round2(p.sumEd * price(kind.tip));
                p.beznal = rng_.chance(0.1);
                paysByMonth_[size_t(m)].push_back(std::move(p));
                mt.unpaid -= units;
            }
        }
        // A reading day still in the future writes no reading and adds nothing to unpaid.
        if (readOn > today_)
            continue;
        double season = 1;
        if (r == 0)
            season = month <= 2 || month >= 11 ? 1.35 : month == 3 || month == 10 ? 1.1 : 0.85;
        else if (r == 3)
            season = month == 12 || month <= 2   ? 1.3
                     : month == 11 || month == 3 ? 1.0
                     : month == 10 || month == 4 ? 0.6
                                                 : 0.0;
        const qint64 used = qint64(std::llround(mt.monthly * season * rng_.real(0.6, 1.4)));
        const qint64 before = mt.value;
        mt.value += used;
        // Added after this month's payment, so it is paid in a later month.
        mt.unpaid += used;
        auto& ins = *res_;
        ins(QStringLiteral("KOD"), kodRes_++)(QStringLiteral("KOD_GAR"), g.kod);
        ins(QStringLiteral("TIPRES"), kind.tip)(QStringLiteral("DAT"), at(readOn));
        ins(QStringLiteral("NOVPOK"), double(mt.value) / kind.scale);
        ins(QStringLiteral("PREDPOK"), double(before) / kind.scale);
        ins(QStringLiteral("NACH"), double(used) / kind.scale);
        ins(QStringLiteral("PRIM"), QVariant());
        ins.insert();
    }
}

void Coop::addCash(QDate day, const QString& naz, double summa, const QString& who, bool beznal,
                   const QString& prim) {
    // summa is signed: positive for income, negative for an expense. A zero sum writes nothing.
    if (day > today_ || summa == 0)
        return;
    // Collects every purpose used, including ad-hoc cash ones, for the purposes directory.
    if (!purposes_.contains(naz))
        purposes_ << naz;
    Pay p;
    p.when = at(day, officeTime());
    p.tipoper = 6;
    p.summa = round2(summa);
    p.beznal = beznal;
    p.naz = naz;
    p.ktoopl = who;
    p.prim = prim;
    paysByMonth_[size_t(monthIndex(day))].push_back(std::move(p));
}

// The cash desk's own income and expenses of one month: wages of the guards (drawn from the
// bank first), the electricity supplier, refuse collection, taxes, snow clearing, small
// purchases, occasional income, and the month's cash takings handed to the bank.
void Coop::cashOperations(int m, QDate monthStart) {
    const int year = monthStart.year();
    const int month = monthStart.month();
    const QString bank = u8("ПАО Сбербанк");
    const QString period = gentext::monthName(month) + u' ' + QString::number(year);
    const double salary = roundTo(deflate(kGuardSalary, year), 100);
    const double n = opt_.garages;

    // Drawn on the 4th, before the wages on the 5th, and covers both halves for every guard.
    addCash(monthStart.addDays(3), u8("Получено в банке на заработную плату"),
            salary * double(guards_.size()), bank, false);
    for (const Person& guard : guards_) {
        addCash(monthStart.addDays(4), u8("Заработная плата сторожей"), -salary / 2,
                guard.shortName(), false, u8("за ") + period);
        addCash(monthStart.addDays(19), u8("Заработная плата сторожей"), -salary / 2,
                guard.shortName(), false, u8("аванс за ") + period);
    }
    // Skipped in the first month because there is no previous month's usage yet. Electricity is
    // scaled by 1, so the kWh total multiplies the price directly.
    if (m > 0)
        addCash(monthStart.addDays(rng_.between(9, 14)), u8("Оплата электроэнергии"),
                -double(electricityUsed_) * price(2) * rng_.real(0.85, 0.95), u8("АО «Энергосбыт»"),
                true);
    addCash(monthStart.addDays(rng_.between(10, 17)), u8("Вывоз мусора"),
            -roundTo(deflate(3000 + n * 2, year), 10), u8("ООО «ЭкоТранс»"), true);
    // Taxes are paid in January, April, July and October.
    if (month % 3 == 1)
        addCash(monthStart.addDays(24), u8("Налоги и сборы"), -roundTo(deflate(n * 15, year), 1),
                u8("УФНС России ") + town_->region, true);
    if (month == 12 || month <= 2)
        addCash(monthStart.addDays(rng_.between(5, 25)), u8("Расчистка снега"),
                -roundTo(deflate(rng_.real(5000, 20000) * (1 + n / 2000), year), 100),
                gentext::person(rng_, true, 1960, 1990).shortName(), false);
    if (rng_.chance(0.5))
        addCash(monthStart.addDays(rng_.between(0, 25)), u8("Хозяйственные расходы"),
                -roundTo(rng_.real(500, 5000), 10), cashier_.shortName(), false);
    if (rng_.chance(0.15))
        addCash(monthStart.addDays(rng_.between(0, 25)), u8("Канцелярские товары"),
                -roundTo(rng_.real(300, 2500), 10), cashier_.shortName(), false);
    if (rng_.chance(0.05))
        addCash(monthStart.addDays(rng_.between(0, 25)), u8("Ремонт ворот"),
                -roundTo(deflate(rng_.real(8000, 40000), year), 100),
                gentext::person(rng_, true, 1960, 1990).shortName(), false);
    if (rng_.chance(0.6))
        addCash(monthStart.addDays(rng_.between(0, 10)), u8("Аренда рекламного места"),
                roundTo(deflate(5000, year), 100), u8("ООО «Реклама Плюс»"), false);
    if (rng_.chance(0.05))
        addCash(monthStart.addDays(rng_.between(0, 25)), u8("Продажа металлолома"),
                roundTo(rng_.real(2000, 15000), 10), u8("ООО «Вторчермет»"), false);

    // Cash garage payments already queued for this month, from charges and meters. The cash desk's
    // own operations (tipoper 6) are left out. The sum is handed to the bank on the day before the
    // month's last day.
    double takings = 0;
    for (const Pay& p : paysByMonth_[size_t(m)])
        if (p.tipoper != 6 && !p.beznal)
            takings += p.summa;
    addCash(QDate(year, month, monthStart.daysInMonth()).addDays(-1), u8("Сдача наличных в банк"),
            -roundTo(takings * rng_.real(0.85, 0.95), 100), bank, false);
}

// Writes one month of payments and cash operations in date order, numbering them.
void Coop::flushPayments(int m) {
    std::vector<Pay>& pays = paysByMonth_[size_t(m)];
    // Stable, so rows with the same timestamp keep the order in which they were queued.
    std::stable_sort(pays.begin(), pays.end(),
                     [](const Pay& a, const Pay& b) { return a.when < b.when; });
    auto& ins = *plat_;
    for (const Pay& p : pays) {
        QVariant numkv;
        // Only bank payments get a document number. Cash desk operations are numbered in sequence,
        // wrapping after six digits, and garage payments get six random digits.
        if (p.beznal)
            numkv =
                p.tipoper == 6 ? QString::number(orderNo_++ % 1000000) : gentext::digits(rng_, 6);
        ins(QStringLiteral("KOD"), kodPlat_++)(QStringLiteral("NUMPP"), numpp_++);
        ins(QStringLiteral("KOD_GAR"), p.kodGar);
        ins(QStringLiteral("KOD_NACH"), p.kodNach > 0 ? QVariant(p.kodNach) : QVariant());
        ins(QStringLiteral("NUMKV"), numkv)(QStringLiteral("DATPL"), p.when);
        ins(QStringLiteral("SUMMA"), p.summa);
        ins(QStringLiteral("PEREPLATA"), p.pereplata >= 0 ? QVariant(p.pereplata) : QVariant());
        ins(QStringLiteral("PRIM"), p.prim.isEmpty() ? QVariant() : QVariant(p.prim));
        ins(QStringLiteral("TIPOPER"), p.tipoper)(QStringLiteral("BEZNAL"), p.beznal ? 1 : 0);
        ins(QStringLiteral("SUM_ED"), p.sumEd >= 0 ? QVariant(p.sumEd) : QVariant());
        ins(QStringLiteral("NAZ"), p.naz.isEmpty() ? QVariant() : QVariant(p.naz));
        ins(QStringLiteral("KTOOPL"), p.ktoopl.isEmpty() ? QVariant() : QVariant(p.ktoopl));
        ins.insert();
    }
    // Swapping with an empty vector releases the flushed bucket's memory, not just its contents.
    std::vector<Pay>().swap(pays);
}

}  // namespace gen
