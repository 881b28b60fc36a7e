/*
 * Builds a generated cooperative inside one transaction on the given attachment. The Coop
 * constructor fixes the seed, the last day and the first month, and run() takes each table's next
 * key, writes garages, then month after month of history, then the directories, the organisation
 * and SETT. The seven first keys run() records let discard() delete what commitRetaining had
 * already made permanent. generate() is the entry point: it times the run and, on any failure,
 * discards the partial rows before passing the failure on.
 */
#include "tools/generator.h"

#include "data/datasets.h"
#include "data/fb/attachment.h"
#include "data/fb/db_error.h"
#include "tools/gen_coop.h"

#include <QElapsedTimer>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace gen {

// Exact counts for shares of n (at least one of each kind when n allows), in random order.
std::vector<int> dealt(GenRandom& rng, int n, std::initializer_list<double> shares) {
    // Kinds are the indices of shares. E.g. n=3, shares {0.9, 0.05, 0.05}: truncation gives {2, 0,
    // 0}, the remainder makes {3, 0, 0}, then each empty kind takes one from the largest, giving
    // {1, 1, 1}; out is {0, 1, 2} shuffled.
    std::vector<double> w(shares);
    double total = 0;
    for (double s : w)
        total += s;
    std::vector<int> counts(w.size());
    int given = 0;
    for (size_t i = 0; i < w.size(); ++i)
        given += counts[i] = int(n * w[i] / total);
    // Truncation leaves counts short of n; the first kind takes the remainder so the counts always
    // sum to n.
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

// An invalid options date means the current date, so only a fixed today together with the seed
// reproduces the same rows.
Coop::Coop(fb::Attachment& att, const GenOptions& o)
    : opt_(o),
      rng_(quint64(o.seed) * 0x100000001B3ull + 7),
      today_(o.today.isValid() ? o.today : QDate::currentDate()),
      months_(12 * o.years),
      tx_(att) {
    if (o.garages < 1 || o.years < 1)
        throw std::runtime_error("garages and years must be at least 1");
    // The first of today's month, moved back months_-1 months, so month index months_-1 is the
    // current month.
    start_ = QDate(today_.year(), today_.month(), 1).addMonths(1 - months_);
}

int Coop::nextKod(const char* table) {
    fb::Statement st(tx_, QStringLiteral("select max(KOD) from %1").arg(QLatin1String(table)));
    // An empty table yields a NULL max, so keys then start at 1.
    return st.next() && !st.value(0).isNull() ? st.value(0).toInt() + 1 : 1;
}

void Coop::checkEmpty() {
    fb::Statement st(tx_, QStringLiteral("select count(*) from GAR"));
    if (st.next() && st.value(0).toLongLong() > 0)
        throw std::runtime_error("the database already holds garages");
}

// Undoes 7% a year of growth: 1000 today, two years back, gives 1000 / 1.1449 ≈ 873.4; a later
// year than today's gives more than todayValue.
double Coop::deflate(double todayValue, int year) const {
    return todayValue / std::pow(1.07, today_.year() - year);
}

double Coop::price(int tip) const {
    // Codes start at 2: tip 2 to 5 read kPrices[0] to [3], the same slots writeOrganisation stores
    // as EE, HV, GV and OT.
    return kPrices[tip - 2];
}

GenStats Coop::run() {
    // Runs before any key is taken, so a refused database leaves first_ empty and discard()
    // deletes nothing.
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
            // A stored number below 1 is raised to 1; splos_ keeps its default unless SETT holds a
            // positive area.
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
    // The generated history was made by no bulk run of this program: bound once, kept.
    (*nach_)(QStringLiteral("KOD_PAKET"), QVariant());
    (*res_)(QStringLiteral("KOD_PAKET"), QVariant());
    plat_ = std::make_unique<Inserter>(tx_, ds::Platez().insertSql());

    town_ = &gentext::pickTown(rng_);
    cashier_ = gentext::person(rng_, false, 1960, 1990);
    // One guard per 1500 garages on top of two, never more than twelve.
    for (int i = 0, n = qMin(12, 2 + opt_.garages / 1500); i < n; ++i)
        guards_.push_back(gentext::person(rng_, true, 1955, 1985));

    // Taken before anything is written; discard() pairs these by position with its own table list,
    // so both must keep the same order.
    first_ = {kodGar_, kodVlad_, kodProp_, kodAvto_, kodNach_, kodRes_, kodPlat_};
    planDues();
    writeGarages();
    // Makes the garages permanent before the long monthly part, which is why discard() deletes
    // instead of only rolling back.
    tx_.commitRetaining();

    paysByMonth_.assign(size_t(months_), {});
    qint64 lastReported = 0;
    for (int m = 0; m < months_; ++m) {
        writeMonth(m);
        const QDate month = start_.addMonths(m);
        // A commit after every December and after the last month, so a history that does not end
        // in December still gets its final commit; the report gives the running total and the rows
        // added since the previous report.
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
    // Directory counts go in under their own table names beside the seven main tables.
    for (auto it = dirRows_.cbegin(); it != dirRows_.cend(); ++it)
        stats.rows.insert(it.key(), it.value());
    return stats;
}

void Coop::discard() {
    // Undoes everything since the last commitRetaining; a failed rollback means the connection is
    // lost, and no delete is attempted.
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
    // A fresh transaction on the same attachment, since tx_ has just been rolled back; keys from
    // each recorded first key up are exactly the rows this run added.
    fb::Transaction tx(tx_.attachment());
    for (size_t i = 0; i < first_.size(); ++i) {
        fb::Statement st(
            tx, QStringLiteral("delete from %1 where KOD>=:KOD").arg(QLatin1String(tables[i])));
        st.bind(QStringLiteral("KOD"), first_[i]);
        st.execute();
    }
    tx.commit();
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
        // Names already in the table, and repeats within one list, are skipped, so a second run
        // adds nothing and only new rows are counted.
        QSet<QString> present;
        {
            fb::Statement st(tx_, QStringLiteral("select NAZV from %1").arg(table));
            while (st.next())
                present.insert(st.value(0).toString());
        }
        // New keys continue after the table's largest KOD.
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
    // Updates the single details row with KOD 1 instead of inserting one.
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
    // The KPP is the town's taxpayer region followed by fixed digits, so it agrees with the region
    // of the generated taxpayer number.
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

}  // namespace gen

qint64 GenStats::totalRows() const {
    qint64 sum = 0;
    for (qint64 n : rows)
        sum += n;
    return sum;
}

double GenStats::rowsPerSecond() const {
    // Zero elapsed time gives 0 instead of a division by zero.
    return elapsedMs > 0 ? double(totalRows()) * 1000.0 / double(elapsedMs) : 0.0;
}

// Non-digits are skipped: "12-05" gives 1205. qMin holds n at the int maximum, so a long digit run
// clamps instead of overflowing, and n*10 stays within qint64.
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
    gen::Coop coop(att, options);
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
    // Timing covers construction and the whole run; a failed run reports no time.
    stats.elapsedMs = timer.elapsed();
    return stats;
}
