#pragma once
// The generator's own working parts, shared by its source files (generator.cpp: the run as
// a whole; gen_register.cpp: garages and owners; gen_ledger.cpp: the months of charges,
// readings and payments). Private to them: callers use tools/generator.h.
#include <QDateTime>
#include <QMap>
#include <QStringList>
#include <cmath>
#include <memory>
#include <vector>
#include "data/fb/statement.h"
#include "data/fb/transaction.h"
#include "tools/gen_random.h"
#include "tools/gen_texts.h"
#include "tools/generator.h"

namespace gen {

using gentext::Person;
using gentext::Town;

inline QString u8(const char* s) {
    return QString::fromUtf8(s);
}

inline double round2(double v) {
    return std::round(v * 100.0) / 100.0;
}

inline double roundTo(double v, double step) {
    return std::round(v / step) * step;
}

// Dates are bound as UTC so that no time-zone lookup is paid per row; the stored value is
// the same wall-clock date and time.
inline QDateTime at(QDate d, QTime t = QTime(0, 0)) {
    return QDateTime(d, t, Qt::UTC);
}

inline QString dateText(QDate d) {
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}

inline QDate laterOf(QDate a, QDate b) {
    return a < b ? b : a;
}
inline QDate earlierOf(QDate a, QDate b) {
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
std::vector<int> dealt(GenRandom& rng, int n, std::initializer_list<double> shares);

// How a garage's payer treats the bills.
enum class Habit { Prompt, Late, Partial, Ahead, Stopped, Never };

enum class OwnerKind { Responsible, NoResponsible, Nobody };

struct ResourceKind {
    int tip;       // TIPRES / TIPOPER
    int scale;     // readings are kept as integers of 1/scale unit
    double share;  // garages that have this meter
    int payStep;   // payments ahead are rounded up to this many scaled units
};
inline const ResourceKind kResources[4] = {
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

inline const double kRatePerSqm = 130;  // dues a square metre a year at today's prices
inline const double kEntryFee = 5000;
inline const double kGuardSalary = 28000;
inline const double kPrices[4] = {6.43, 52.1, 248.3, 2917.6};  // EE, HV, GV, OT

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

}  // namespace gen
