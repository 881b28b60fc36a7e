#include "tools/generator.h"

#include "data/datasets.h"
#include "data/fb/attachment.h"
#include "data/fb/db_error.h"
#include "data/fb/statement.h"
#include "data/fb/transaction.h"
#include "tools/gen_random.h"
#include "tools/gen_texts.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

using gentext::Person;
using gentext::Town;

namespace {

QString u8(const char* s) {
    return QString::fromUtf8(s);
}

double round2(double v) {
    return std::round(v * 100.0) / 100.0;
}

double roundTo(double v, double step) {
    return std::round(v / step) * step;
}

// Dates are bound as UTC so that no time-zone lookup is paid per row; the stored value is
// the same wall-clock date and time.
QDateTime at(QDate d, QTime t = QTime(0, 0)) {
    return QDateTime(d, t, Qt::UTC);
}

QString dateText(QDate d) {
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}

QDate laterOf(QDate a, QDate b) {
    return a < b ? b : a;
}
QDate earlierOf(QDate a, QDate b) {
    return a < b ? a : b;
}

// One prepared insert, reused for every row of its table.
class Inserter {
  public:
    Inserter(fb::Transaction& tx, const QString& sql) : st_(tx, sql) {}
    Inserter& operator()(const QString& column, const QVariant& value) {
        st_.bind(column, value);
        return *this;
    }
    void insert() {
        st_.execute();
        ++count_;
    }
    qint64 count() const { return count_; }

  private:
    fb::Statement st_;
    qint64 count_ = 0;
};

// Exact counts for shares of n (at least one of each kind when n allows), in random order.
std::vector<int> dealt(GenRandom& rng, int n, std::initializer_list<double> shares) {
    std::vector<double> w(shares);
    double total = 0;
    for (double s : w)
        total += s;
    std::vector<int> counts(w.size());
    int given = 0;
    for (size_t i = 0; i < w.size(); ++i)
        given += counts[i] = int(n * w[i] / total);
    counts[0] += n - given;
    if (n >= int(w.size()))
        for (size_t i = 1; i < w.size(); ++i)
            if (counts[i] == 0 && w[i] > 0) {
                auto big = std::max_element(counts.begin(), counts.end());
                --*big;
                counts[i] = 1;
            }
    std::vector<int> out;
    out.reserve(size_t(n));
    for (size_t i = 0; i < counts.size(); ++i)
        out.insert(out.end(), size_t(counts[i]), int(i));
    rng.shuffle(out);
    return out;
}

// How a garage's payer treats the bills.
enum class Habit { Prompt, Late, Partial, Ahead, Stopped, Never };

enum class OwnerKind { Responsible, NoResponsible, Nobody };

struct ResourceKind {
    int tip;       // TIPRES / TIPOPER
    int scale;     // readings are kept as integers of 1/scale unit
    double share;  // garages that have this meter
    int payStep;   // payments ahead are rounded up to this many scaled units
};
const ResourceKind kResources[4] = {
    {2, 1, 0.97, 50},     // electricity, kWh
    {3, 10, 0.35, 10},    // cold water, 0.1 m³
    {4, 10, 0.12, 10},    // hot water, 0.1 m³
    {5, 1000, 0.22, 500}  // heating, 0.001 Gcal
};

struct Meter {
    bool present = false;
    qint64 value = 0;    // last reading, scaled
    double monthly = 0;  // typical use a month, scaled
    qint64 unpaid = 0;   // charged and not yet paid (negative: paid ahead)
    int every = 1;       // pays every so many months
    int phase = 0;
};

struct Garage {
    int kod = 0;
    double area = 0;
    Habit dues = Habit::Prompt;
    Habit res = Habit::Prompt;
    QDate stop;     // Stopped: nothing paid after this day
    QDate joinFee;  // an entry fee is charged on this day (new owner within the history)
    int readDay = 25;
    Meter meters[4];
};

// One PLATEZ row waiting for its month to be written in date order.
struct Pay {
    QDateTime when;
    int kodGar = -1;
    int kodNach = 0;  // 0: none
    int tipoper = 1;
    double summa = 0;
    double pereplata = -1;  // below zero: none
    double sumEd = -1;      // below zero: none
    bool beznal = false;
    QString naz, ktoopl, prim;
};

// A dues charge issued to every garage.
struct DuesRun {
    QDate issued, srok;
    QString nazn;
    int tip = 1;
    double sumPl = 0;
};

class Coop {
  public:
    Coop(fb::Attachment& att, const GenOptions& o);
    GenStats run();
    // After a failure: removes the rows committed so far, so the database is as it was.
    void discard();

  private:
    void checkEmpty();
    int nextKod(const char* table);
    void planDues();
    void writeDirectories();
    void writeOrganisation();
    void writeGarages();
    void writeOwners(Garage& g, OwnerKind kind, bool former, QDate since);
    int writeOwner(const Garage& g, const Person& p, int otv, int dola2, QDate datpr,
                   const QString& sposPr, QDate datot, const QString& sposOt);
    void writePass(const Garage& g, int kodVlad, QDate from, QDate until);
    void writeMonth(int m);
    void charge(Garage& g, const DuesRun& run);
    void planPayments(Garage& g, int kodNach, QDate issued, double owed);
    void addDuesPay(const Garage& g, int kodNach, QDate day, double amount, double owed);
    void resources(Garage& g, QDate monthStart);
    void cashOperations(int m, QDate monthStart);
    void addCash(QDate day, const QString& naz, double summa, const QString& who, bool beznal,
                 const QString& prim = QString());
    void flushPayments(int m);
    double deflate(double todayValue, int year) const;
    double price(int tip) const;
    QTime officeTime() {
        return QTime(rng_.between(9, 17), rng_.between(0, 59), rng_.between(0, 59));
    }
    int monthIndex(QDate d) const {
        return (d.year() - start_.year()) * 12 + d.month() - start_.month();
    }

    GenOptions opt_;
    GenRandom rng_;
    QDate today_, start_;
    int months_;
    fb::Transaction tx_;
    std::unique_ptr<Inserter> gar_, vlad_, prop_, avto_, nach_, res_, plat_;
    int kodGar_ = 1, kodVlad_ = 1, kodProp_ = 1, kodAvto_ = 1, kodNach_ = 1, kodRes_ = 1,
        kodPlat_ = 1, numpp_ = 1, passNo_ = 0, orderNo_ = 1;
    double splos_ = 18;
    const Town* town_ = nullptr;
    std::vector<Garage> garages_;
    std::vector<std::vector<DuesRun>> duesByMonth_;
    std::vector<std::vector<Pay>> paysByMonth_;
    std::vector<Person> guards_;
    Person cashier_;
    qint64 electricityUsed_ = 0;  // last month's kWh of the whole cooperative
    QStringList purposes_;        // every NAZN and NAZ used, for SPR_NV
    QMap<QString, qint64> dirRows_;
    std::vector<int> first_;  // first keys taken in GAR .. PLATEZ (see discard)
};

const double kRatePerSqm = 130;  // dues a square metre a year at today's prices
const double kEntryFee = 5000;
const double kGuardSalary = 28000;
const double kPrices[4] = {6.43, 52.1, 248.3, 2917.6};  // EE, HV, GV, OT

Coop::Coop(fb::Attachment& att, const GenOptions& o)
    : opt_(o),
      rng_(quint64(o.seed) * 0x100000001B3ull + 7),
      today_(o.today.isValid() ? o.today : QDate::currentDate()),
      months_(12 * o.years),
      tx_(att) {
    if (o.garages < 1 || o.years < 1)
        throw std::runtime_error("garages and years must be at least 1");
    start_ = QDate(today_.year(), today_.month(), 1).addMonths(1 - months_);
}

int Coop::nextKod(const char* table) {
    fb::Statement st(tx_, QStringLiteral("select max(KOD) from %1").arg(QLatin1String(table)));
    return st.next() && !st.value(0).isNull() ? st.value(0).toInt() + 1 : 1;
}

void Coop::checkEmpty() {
    fb::Statement st(tx_, QStringLiteral("select count(*) from GAR"));
    if (st.next() && st.value(0).toLongLong() > 0)
        throw std::runtime_error("the database already holds garages");
}

double Coop::deflate(double todayValue, int year) const {
    return todayValue / std::pow(1.07, today_.year() - year);
}

double Coop::price(int tip) const {
    return kPrices[tip - 2];
}

GenStats Coop::run() {
    checkEmpty();
    kodGar_ = nextKod("GAR");
    kodVlad_ = nextKod("VLAD");
    kodProp_ = nextKod("PROP");
    kodAvto_ = nextKod("AVTO");
    kodNach_ = nextKod("NACHISL");
    kodRes_ = nextKod("NACHISL_RES");
    kodPlat_ = nextKod("PLATEZ");
    {
        fb::Statement st(tx_, QStringLiteral("select NUMP, SPLOS from SETT where KOD=1"));
        if (st.next()) {
            numpp_ = qMax(1, st.value(0).toInt());
            if (st.value(1).toDouble() > 0)
                splos_ = st.value(1).toDouble();
        }
    }
    gar_ = std::make_unique<Inserter>(tx_, ds::Gar().insertSql());
    vlad_ = std::make_unique<Inserter>(tx_, ds::VldTab().insertSql());
    prop_ = std::make_unique<Inserter>(tx_, ds::PropTab().insertSql());
    avto_ = std::make_unique<Inserter>(tx_, ds::AvtoTab().insertSql());
    nach_ = std::make_unique<Inserter>(tx_, ds::Nachis().insertSql());
    res_ = std::make_unique<Inserter>(tx_, ds::NachRes(2).insertSql());
    plat_ = std::make_unique<Inserter>(tx_, ds::Platez().insertSql());

    town_ = &gentext::pickTown(rng_);
    cashier_ = gentext::person(rng_, false, 1960, 1990);
    for (int i = 0, n = qMin(12, 2 + opt_.garages / 1500); i < n; ++i)
        guards_.push_back(gentext::person(rng_, true, 1955, 1985));

    first_ = {kodGar_, kodVlad_, kodProp_, kodAvto_, kodNach_, kodRes_, kodPlat_};
    planDues();
    writeGarages();
    tx_.commitRetaining();

    paysByMonth_.assign(size_t(months_), {});
    qint64 lastReported = 0;
    for (int m = 0; m < months_; ++m) {
        writeMonth(m);
        const QDate month = start_.addMonths(m);
        if (month.month() == 12 || m == months_ - 1) {
            tx_.commitRetaining();
            if (opt_.progress) {
                const qint64 rows = gar_->count() + vlad_->count() + prop_->count() +
                                    avto_->count() + nach_->count() + res_->count() +
                                    plat_->count();
                opt_.progress(QStringLiteral("%1: %2 rows (+%3)")
                                  .arg(month.year())
                                  .arg(rows)
                                  .arg(rows - lastReported));
                lastReported = rows;
            }
        }
    }

    writeDirectories();
    writeOrganisation();
    {
        fb::Statement st(tx_, QStringLiteral("update SETT set NUMP=:NUMP, VZNOSM=:VZNOSM, "
                                             "VZNOSP=:VZNOSP where KOD=1"));
        st.bind(QStringLiteral("NUMP"), numpp_);
        st.bind(QStringLiteral("VZNOSM"), roundTo(kRatePerSqm, 5));
        st.bind(QStringLiteral("VZNOSP"), roundTo(kRatePerSqm * splos_, 50));
        st.execute();
    }
    tx_.commit();

    GenStats stats;
    stats.rows.insert(QStringLiteral("GAR"), gar_->count());
    stats.rows.insert(QStringLiteral("VLAD"), vlad_->count());
    stats.rows.insert(QStringLiteral("PROP"), prop_->count());
    stats.rows.insert(QStringLiteral("AVTO"), avto_->count());
    stats.rows.insert(QStringLiteral("NACHISL"), nach_->count());
    stats.rows.insert(QStringLiteral("NACHISL_RES"), res_->count());
    stats.rows.insert(QStringLiteral("PLATEZ"), plat_->count());
    for (auto it = dirRows_.cbegin(); it != dirRows_.cend(); ++it)
        stats.rows.insert(it.key(), it.value());
    return stats;
}

void Coop::discard() {
    if (tx_.isActive()) {
        try {
            tx_.rollback();
        } catch (const fb::DbError&) {
            return;  // the connection is gone; nothing more can be done through it
        }
    }
    if (first_.empty())
        return;
    static const char* const tables[] = {"GAR",     "VLAD",        "PROP",  "AVTO",
                                         "NACHISL", "NACHISL_RES", "PLATEZ"};
    fb::Transaction tx(tx_.attachment());
    for (size_t i = 0; i < first_.size(); ++i) {
        fb::Statement st(
            tx, QStringLiteral("delete from %1 where KOD>=:KOD").arg(QLatin1String(tables[i])));
        st.bind(QStringLiteral("KOD"), first_[i]);
        st.execute();
    }
    tx.commit();
}

// The cooperative's decisions on dues: a yearly due first, quarterly later; the method
// chosen each year; a target due every third year; prices rising about 7% a year.
void Coop::planDues() {
    duesByMonth_.assign(size_t(months_), {});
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
        const int tip = rng_.chance(0.6) ? 3 : 2;
        const double rate = deflate(kRatePerSqm, year);
        auto add = [&](DuesRun run) {
            const int m = monthIndex(run.issued);
            if (m >= 0 && m < months_ && run.issued <= today_)
                duesByMonth_[size_t(m)].push_back(std::move(run));
        };
        if (year < switchYear) {
            const double sumPl = tip == 3 ? roundTo(rate * splos_, 50) : roundTo(rate, 5);
            add({QDate(year, 1, rng_.between(10, 20)), QDate(year, 3, 31), nazn, tip, sumPl});
        } else {
            const double sumPl = tip == 3 ? roundTo(rate * splos_ / 4, 10) : roundTo(rate / 4, 1);
            for (int q = 0; q < 4; ++q) {
                const QDate first(year, 1 + 3 * q, 5);
                add({first, first.addMonths(3).addDays(-5), nazn, tip, sumPl});
            }
        }
        if ((year - start_.year()) % 3 == 1) {
            const Target& t = targets[targetNo++ % 4];
            const QDate issued(year, 5, 15);
            const double sumPl = t.tip == 2 ? roundTo(deflate(t.sumPl, year), 5)
                                            : roundTo(deflate(t.sumPl, year), 100);
            purposes_ << u8(t.name);
            add({issued, issued.addDays(60), u8(t.name), t.tip, sumPl});
        }
    }
    purposes_ << u8("Вступительный взнос");
}

void Coop::writeDirectories() {
    struct Dir {
        const char* table;
        QStringList names;
    };
    QStringList way, benefits, kinds;
    for (const char* s :
         {"Купля-продажа", "Дарение", "Наследование", "Мена", "Выплата паевого взноса"})
        way << u8(s);
    for (const char* s :
         {"Ветеран труда", "Инвалид I группы", "Инвалид II группы", "Инвалид III группы",
          "Участник боевых действий", "Многодетная семья", "Ветеран военной службы"})
        benefits << u8(s);
    for (const char* s : {"Кирпичный", "Блочный", "Металлический", "Железобетонный", "Деревянный"})
        kinds << u8(s);
    const Dir dirs[] = {
        {"SPR_VP", way}, {"SPR_L", benefits}, {"SPR_VS", kinds}, {"SPR_NV", purposes_}};
    for (const Dir& d : dirs) {
        const QString table = QLatin1String(d.table);
        QSet<QString> present;
        {
            fb::Statement st(tx_, QStringLiteral("select NAZV from %1").arg(table));
            while (st.next())
                present.insert(st.value(0).toString());
        }
        int kod = nextKod(d.table);
        Inserter ins(tx_,
                     QStringLiteral("insert into %1 (KOD, NAZV) values (:KOD, :NAZV)").arg(table));
        for (const QString& name : d.names) {
            if (present.contains(name))
                continue;
            present.insert(name);
            ins(QStringLiteral("KOD"), kod++)(QStringLiteral("NAZV"), name).insert();
        }
        dirRows_.insert(table, ins.count());
    }
}

void Coop::writeOrganisation() {
    const Town& t = *town_;
    const Person head = gentext::person(rng_, true, 1950, 1975);
    const Person accountant = gentext::person(rng_, false, 1960, 1985);
    fb::Statement st(tx_, ds::MDat().updateSql());
    const QString name = gentext::cooperativeName(rng_);
    st.bind(QStringLiteral("KOD"), 1);
    st.bind(QStringLiteral("NAIM"), u8("Гаражно-строительный кооператив «%1»").arg(name));
    st.bind(QStringLiteral("INN"), gentext::orgInn(rng_, t));
    st.bind(QStringLiteral("FAKADR"), gentext::address(rng_, t, false));
    st.bind(QStringLiteral("EMAIL"), QStringLiteral("gsk%1@mail.ru").arg(rng_.between(1, 999)));
    st.bind(QStringLiteral("TEL"), gentext::cityPhone(rng_, t));
    st.bind(QStringLiteral("RUK"), head.fio());
    st.bind(QStringLiteral("GLBUH"), accountant.fio());
    st.bind(QStringLiteral("KASSIR"), cashier_.fio());
    st.bind(QStringLiteral("BDATA"), u8("р/с 40703810%1\n%2\nБИК %3\nк/с %4\nКПП %5")
                                         .arg(gentext::digits(rng_, 12), t.bank, t.bik, t.corrAcc,
                                              t.innRegion + u8("0101001")));
    st.execute();

    fb::Statement prices(tx_, ds::SprCen().updateSql());
    prices.bind(QStringLiteral("KOD"), 1);
    prices.bind(QStringLiteral("EE"), kPrices[0]);
    prices.bind(QStringLiteral("HV"), kPrices[1]);
    prices.bind(QStringLiteral("GV"), kPrices[2]);
    prices.bind(QStringLiteral("OT"), kPrices[3]);
    prices.execute();
}

void Coop::writeGarages() {
    const int n = opt_.garages;
    const int rows = qBound(1, (n + 9) / 10, 30);
    const int perRow = (n + rows - 1) / rows;
    // Plain numbers, a second garage on the same number ("12А"), annex numbering "А-7/3".
    const std::vector<int> numbering = dealt(rng_, n, {96, 3, 1});
    const std::vector<int> owners = dealt(rng_, n, {85, 11, 4});
    const std::vector<int> habits = dealt(rng_, n, {62, 10, 8, 9, 11});
    static const char* const kinds[] = {"Кирпичный", "Блочный", "Металлический", "Железобетонный",
                                        "Деревянный"};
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
        const double length = rng_.chance(0.85) ? rowLength : roundTo(rng_.real(5, 9), 0.5);
        const double width = rng_.chance(0.85) ? rowWidth : roundTo(rng_.real(2.8, 4.5), 0.1);
        const double height = rng_.chance(0.9) ? rowHeight : roundTo(rng_.real(2.2, 3.2), 0.1);
        g.area = length * width;
        g.readDay = rng_.between(18, 28);

        auto& ins = *gar_;
        ins(QStringLiteral("KOD"), g.kod)(QStringLiteral("NUMGAR"), numgar);
        ins(QStringLiteral("NUMGARN"), garageNumberDigits(numgar));
        ins(QStringLiteral("NUMRD"), QString::number(row));
        const bool decided = rng_.chance(0.75);
        const QDate built = QDate(rng_.between(1975, 2012), 1, 1).addDays(rng_.between(0, 364));
        ins(QStringLiteral("RESH"),
            decided ? QStringLiteral("%1-р").arg(rng_.between(1, 999)) : QVariant());
        ins(QStringLiteral("DATRESH"), decided ? QVariant(at(built)) : QVariant());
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
        ins(QStringLiteral("STOIM"),
            rng_.chance(0.45) ? 0.0 : roundTo(g.area * rng_.real(15000, 45000), 1000));
        ins(QStringLiteral("INV"),
            rng_.chance(0.8)
                ? QVariant(QStringLiteral("%1/%2").arg(rng_.between(1000, 99999)).arg(row))
                : QVariant());

        static const char* const meterColumns[4][3] = {{"SE1", "SE2", "SE3"},
                                                       {"SH1", "SH2", "SH3"},
                                                       {"SG1", "SG2", "SG3"},
                                                       {"SO1", "SO2", "SO3"}};
        for (int r = 0; r < 4; ++r) {
            Meter& mt = g.meters[r];
            mt.present = rng_.chance(kResources[r].share);
            QVariant serial, seal, note;
            if (mt.present) {
                serial = gentext::digits(rng_, rng_.between(8, 12));
                if (rng_.chance(0.7))
                    seal = gentext::digits(rng_, 7);
                if (rng_.chance(0.6)) {
                    const QDate d = today_.addDays(-rng_.between(30, 6 * 365));
                    note = (rng_.chance(0.5) ? u8("Поверка ") : u8("Установка ")) + dateText(d);
                }
            }
            ins(QLatin1String(meterColumns[r][0]), serial);
            ins(QLatin1String(meterColumns[r][1]), seal);
            ins(QLatin1String(meterColumns[r][2]), note);
        }
        ins.insert();

        const OwnerKind kind = OwnerKind(owners[size_t(i)]);
        if (kind == OwnerKind::Nobody)
            g.dues = Habit::Never;
        else
            g.dues = Habit(habits[size_t(i)]);
        // Debtors are mostly debtors for everything; some pay one bill and not the other.
        g.res = rng_.chance(0.75) || g.dues == Habit::Never ? g.dues : Habit(rng_.between(0, 4));
        const qint64 span = start_.daysTo(today_);
        g.stop = start_.addDays(span / 5 + rng_.between(0, int(span * 3 / 5)));
        g.stop = earlierOf(g.stop, today_.addDays(-120));

        // A fifth of the garages changed hands; most of those changes fall in the history.
        const bool former = rng_.chance(kind == OwnerKind::Nobody ? 0.5 : 0.2);
        QDate since;
        if (former) {
            const QDate from = start_.addYears(-3);
            since = from.addDays(rng_.between(0, int(from.daysTo(today_)) - 30));
        } else {
            since = earlierOf(laterOf(built, QDate(1985, 1, 1)).addDays(rng_.between(0, 400)),
                              today_.addDays(-30));
        }
        writeOwners(g, kind, former, since);

        for (int r = 0; r < 4; ++r) {
            Meter& mt = g.meters[r];
            if (!mt.present)
                continue;
            const int scale = kResources[r].scale;
            switch (r) {
                case 0:
                    mt.value = rng_.between(500, 40000);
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
            mt.every = h == Habit::Ahead                         ? (rng_.chance(0.5) ? 3 : 6)
                       : h == Habit::Late || h == Habit::Partial ? rng_.between(3, 6)
                                                                 : rng_.weighted({2, 1, 1}) + 1;
            mt.phase = rng_.between(0, mt.every - 1);
        }
        garages_.push_back(g);
    }
}

void Coop::writeOwners(Garage& g, OwnerKind kind, bool former, QDate since) {
    static const char* const ways[] = {"Купля-продажа", "Дарение", "Наследование", "Мена"};
    const QString original = u8(rng_.chance(0.7) ? "Выплата паевого взноса" : "Купля-продажа");
    QString way = original;
    if (former) {
        way = u8(ways[rng_.weighted({60, 20, 15, 5})]);
        const QDate firstSince = since.addDays(-rng_.between(365, 9000));
        const Person p = gentext::person(rng_, rng_.chance(0.82), 1935,
                                         qMin(firstSince.year() - 20, today_.year() - 25));
        const int kodVlad = writeOwner(g, p, 0, 1, firstSince, original, since, way);
        if (rng_.chance(0.4))
            writePass(g, kodVlad, firstSince.addDays(rng_.between(0, 60)), since);
        if (since >= start_ && kind != OwnerKind::Nobody)
            g.joinFee = since;
    }
    if (kind == OwnerKind::Nobody)
        return;
    const int count = rng_.chance(kind == OwnerKind::Responsible ? 0.12 : 0.5) ? 2 : 1;
    for (int k = 0; k < count; ++k) {
        const Person p = gentext::person(rng_, rng_.chance(0.82), 1940,
                                         qMin(since.year() - 18, today_.year() - 20));
        const int otv = kind == OwnerKind::Responsible && k == 0 ? 1 : 0;
        const int kodVlad = writeOwner(g, p, otv, count, since, way, QDate(), QString());
        if (rng_.chance(otv ? 0.95 : 0.8)) {
            // Passes are renewed: the current one was issued some time in the last years.
            const QDate issued =
                laterOf(since.addDays(rng_.between(0, 60)),
                        today_.addDays(-rng_.between(0, 365 * qMin(opt_.years, 6))));
            const QDate until =
                rng_.chance(0.55) ? QDate() : issued.addYears(rng_.between(1, 5)).addDays(-1);
            writePass(g, kodVlad, earlierOf(issued, today_), until);
        }
    }
}

int Coop::writeOwner(const Garage& g, const Person& p, int otv, int dola2, QDate datpr,
                     const QString& sposPr, QDate datot, const QString& sposOt) {
    const Town& t = *town_;
    const int kod = kodVlad_++;
    const QDate issued = gentext::passportIssued(rng_, p.birthday, today_);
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
    ins(QStringLiteral("LNUMPAS"), QVariant());
    ins(QStringLiteral("LGOTA"), benefit ? QVariant(u8(rng_.pick(benefits))) : QVariant());
    ins(QStringLiteral("NUMLGOT"),
        benefit ? QVariant(QStringLiteral("%1 %2").arg(u8(rng_.chance(0.5) ? "АА" : "ВТ"),
                                                       gentext::digits(rng_, 6)))
                : QVariant());
    const bool works = !retired && rng_.chance(0.6);
    ins(QStringLiteral("RABOTA"), works     ? QVariant(gentext::employer(rng_))
                                  : retired ? QVariant(u8("Пенсионер"))
                                            : QVariant());
    ins(QStringLiteral("DOLZN"), works ? QVariant(gentext::position(rng_)) : QVariant());
    ins(QStringLiteral("ADRESRAB"), works && rng_.chance(0.5)
                                        ? QVariant(gentext::address(rng_, t, false).left(50))
                                        : QVariant());
    ins(QStringLiteral("BIRTHDAY"), rng_.chance(0.9) ? QVariant(at(p.birthday)) : QVariant());
    ins(QStringLiteral("DOLA1"), 1)(QStringLiteral("DOLA2"), dola2);
    ins(QStringLiteral("OTV"), otv);
    ins(QStringLiteral("DATPR"), at(datpr))(QStringLiteral("SPOSPR"), sposPr);
    ins(QStringLiteral("DATOT"), datot.isValid() ? QVariant(at(datot)) : QVariant());
    ins(QStringLiteral("SPOSOT"), sposOt.isEmpty() ? QVariant() : QVariant(sposOt));
    ins.insert();
    return kod;
}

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

void Coop::writeMonth(int m) {
    const QDate monthStart = start_.addMonths(m);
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
    cashOperations(m, monthStart);
    electricityUsed_ = electricity;
    flushPayments(m);
}

void Coop::charge(Garage& g, const DuesRun& run) {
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
            if (issued > g.stop)
                return;
            [[fallthrough]];
        case Habit::Prompt: {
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
            const double paid = std::ceil(owed * rng_.real(1.1, 1.5) / 100) * 100;
            addDuesPay(g, kodNach, issued.addDays(rng_.between(0, 7)), paid, owed);
            return;
        }
    }
}

void Coop::addDuesPay(const Garage& g, int kodNach, QDate day, double amount, double owed) {
    if (day > today_ || amount <= 0)
        return;
    Pay p;
    p.when = at(day, officeTime());
    p.kodGar = g.kod;
    p.kodNach = kodNach;
    p.tipoper = 1;
    p.summa = amount;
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
    const int readDay = qMin(g.readDay, monthStart.daysInMonth());
    const QDate readOn = monthStart.addDays(readDay - 1);
    for (int r = 0; r < 4; ++r) {
        Meter& mt = g.meters[r];
        if (!mt.present)
            continue;
        const ResourceKind& kind = kResources[r];
        const QDate payOn = monthStart.addDays(rng_.between(0, readDay - 2));
        Habit h = g.res;
        if (h == Habit::Stopped)
            h = payOn > g.stop ? Habit::Never : Habit::Prompt;
        if (m > 0 && (m - mt.phase) % mt.every == 0 && h != Habit::Never && payOn <= today_) {
            qint64 units = 0;
            if (h == Habit::Ahead) {
                const double wanted = double(mt.unpaid) + mt.every * mt.monthly * 1.2;
                units = qint64(std::ceil(wanted / kind.payStep)) * kind.payStep;
            } else if (h == Habit::Late || h == Habit::Partial) {
                units = qint64(double(mt.unpaid) * rng_.real(0.6, 1.0));
            } else {
                units = mt.unpaid;
            }
            if (units > 0) {
                Pay p;
                p.when = at(payOn, officeTime());
                p.kodGar = g.kod;
                p.tipoper = kind.tip;
                p.sumEd = double(units) / kind.scale;
                p.summa = round2(p.sumEd * price(kind.tip));
                p.beznal = rng_.chance(0.1);
                paysByMonth_[size_t(m)].push_back(std::move(p));
                mt.unpaid -= units;
            }
        }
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
    if (day > today_ || summa == 0)
        return;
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

    addCash(monthStart.addDays(3), u8("Получено в банке на заработную плату"),
            salary * double(guards_.size()), bank, false);
    for (const Person& guard : guards_) {
        addCash(monthStart.addDays(4), u8("Заработная плата сторожей"), -salary / 2,
                guard.shortName(), false, u8("за ") + period);
        addCash(monthStart.addDays(19), u8("Заработная плата сторожей"), -salary / 2,
                guard.shortName(), false, u8("аванс за ") + period);
    }
    if (m > 0)
        addCash(monthStart.addDays(rng_.between(9, 14)), u8("Оплата электроэнергии"),
                -double(electricityUsed_) * price(2) * rng_.real(0.85, 0.95), u8("АО «Энергосбыт»"),
                true);
    addCash(monthStart.addDays(rng_.between(10, 17)), u8("Вывоз мусора"),
            -roundTo(deflate(3000 + n * 2, year), 10), u8("ООО «ЭкоТранс»"), true);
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
    std::stable_sort(pays.begin(), pays.end(),
                     [](const Pay& a, const Pay& b) { return a.when < b.when; });
    auto& ins = *plat_;
    for (const Pay& p : pays) {
        QVariant numkv;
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
    std::vector<Pay>().swap(pays);
}

}  // namespace

qint64 GenStats::totalRows() const {
    qint64 sum = 0;
    for (qint64 n : rows)
        sum += n;
    return sum;
}

double GenStats::rowsPerSecond() const {
    return elapsedMs > 0 ? double(totalRows()) * 1000.0 / double(elapsedMs) : 0.0;
}

int garageNumberDigits(const QString& numgar) {
    qint64 n = 0;
    for (QChar c : numgar)
        if (c >= u'0' && c <= u'9')
            n = qMin<qint64>(n * 10 + (c.unicode() - u'0'), 2147483647);
    return int(n);
}

GenStats generate(fb::Attachment& att, const GenOptions& options) {
    QElapsedTimer timer;
    timer.start();
    Coop coop(att, options);
    GenStats stats;
    try {
        stats = coop.run();
    } catch (...) {
        try {
            coop.discard();
        } catch (const fb::DbError&) {
            // The original failure is the one to report.
        }
        throw;
    }
    stats.elapsedMs = timer.elapsed();
    return stats;
}
