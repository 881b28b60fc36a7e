#include "data/balances.h"

#include <QLocale>
#include <cmath>
#include "data/datasets.h"
#include "data/fb/transaction.h"
#include "data/row_set.h"
#include "data/tdm.h"
#include "data/unit_of_work.h"

namespace {

const QString kKodGar = QStringLiteral("KOD_GAR");

double sumOrZero(UnitOfWork& uow, const QString& sql, const QVariantMap& params) {
    const QVariant v = uow.scalar(sql, params);
    return v.isNull() ? 0.0 : v.toDouble();
}

// Runs f in a read-only transaction of its own.
template <class F>
auto reading(TDM& dm, F&& f) {
    UnitOfWork uow(dm.attachment(), fb::TxMode::ReadOnly);
    auto result = f(uow);
    uow.transaction().commit();
    return result;
}

QString textOf(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

}  // namespace

double CHV_Dolg(UnitOfWork& uow, int kodGar) {
    const QVariantMap params{{kKodGar, kodGar}};
    const double charged = sumOrZero(
        uow, QStringLiteral("select sum(SUMMA) as SM from Nachisl where KOD_GAR=:KOD_GAR"), params);
    const double paid = sumOrZero(
        uow,
        QStringLiteral("select sum(SUMMA) as SM from Platez where TIPOPER=1 and KOD_GAR=:KOD_GAR"),
        params);
    // paid - charged rather than (charged - paid) * -1: a settled garage gives 0, not -0.
    return settledBalance(paid - charged);
}

double CHV_Dolg(TDM& dm, int kodGar) {
    return reading(dm, [&](UnitOfWork& uow) { return CHV_Dolg(uow, kodGar); });
}

double Energ_Dolg(UnitOfWork& uow, int kodGar, int typeOper) {
    const double charged = sumOrZero(
        uow,
        QStringLiteral("select sum(NACH) as SM from NACHISL_RES where KOD_GAR=:KOD_GAR and "
                       "TIPRES=:TIPRES"),
        {{kKodGar, kodGar}, {QStringLiteral("TIPRES"), typeOper}});
    const double paid = sumOrZero(
        uow,
        QStringLiteral(
            "select sum(SUM_ED) as SM from PLATEZ where KOD_GAR=:KOD_GAR and TIPOPER=:TIPOPER"),
        {{kKodGar, kodGar}, {QStringLiteral("TIPOPER"), typeOper}});
    return settledBalance(paid - charged);
}

double Energ_Dolg(TDM& dm, int kodGar, int typeOper) {
    return reading(dm, [&](UnitOfWork& uow) { return Energ_Dolg(uow, kodGar, typeOper); });
}

double settledBalance(double v) {
    // Decimal rounding through text: exact for every magnitude, unlike scaling by 1e9.
    const double rounded = QString::number(v, 'f', kBalanceDecimals).toDouble();
    return rounded == 0 ? 0.0 : rounded;
}

QString decimalText(double v) {
    if (v == 0)
        v = 0;  // no "-0"
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    // The 'g' format turns scientific below 1e-4; the general format stays fixed down to
    // 1e-5. Between the two, round to 15 significant digits first and write that value
    // in its shortest fixed form.
    const double rounded = QLocale::c().toString(v, 'g', 15).toDouble();
    const double magnitude = std::fabs(rounded);
    if (magnitude >= 1e-5 && magnitude < 1e-4)
        return locale.toString(rounded, 'f', QLocale::FloatingPointShortest);
    return locale.toString(v, 'g', 15);
}

QString decimalText(const QVariant& v) {
    return v.isNull() ? QString() : decimalText(v.toDouble());
}

QString balanceText(double v) {
    v = settledBalance(v);
    if (v > 0)
        return u'+' + decimalText(v);
    return decimalText(std::fabs(v));
}

int balanceTone(const QVariant& v) {
    const double d = v.isNull() ? 0.0 : settledBalance(v.toDouble());
    return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

void computeRegisterTexts(RowSet& rows, Spot spot, const PriceCache& prices) {
    struct Resource {
        const char* balance;
        const char* text;
        int tip;
    };
    static const Resource resources[] = {{"ELECTRO", "ElectroS", 2},
                                         {"HVODA", "HvodaS", 3},
                                         {"GVODA", "GvodaS", 4},
                                         {"OTOPL", "OtoplS", 5}};
    const QString nn = QStringLiteral("NN");
    const QString vznosS = QStringLiteral("VznosS");
    if (!rows.hasColumn(nn))
        rows.addColumn(nn, QMetaType::fromType<int>());
    if (!rows.hasColumn(vznosS))
        rows.addColumn(vznosS, QMetaType::fromType<QString>());
    for (const Resource& r : resources) {
        if (!rows.hasColumn(QLatin1String(r.text)))
            rows.addColumn(QLatin1String(r.text), QMetaType::fromType<QString>());
    }
    auto number = [](const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); };
    // By fetch position: NN numbers the rows as they came, whatever order is current.
    for (int id = 0; id < rows.rowCount(); ++id) {
        int row = rows.rowOfId(id);
        rows.setValue(row, vznosS, balanceText(number(rows.value(row, QStringLiteral("VZNOS")))));
        for (const Resource& r : resources) {
            double v = number(rows.value(row, QLatin1String(r.balance)));
            if (spot == SpotCurrency)
                v *= prices.forResource(r.tip);
            rows.setValue(row, QLatin1String(r.text), balanceText(v));
        }
        row = rows.rowOfId(id);  // a current index on a text column may have moved it
        rows.setValue(row, nn, id + 1);
    }
}

ChargeBalance chargeBalance(UnitOfWork& uow, int kodNach, double summa) {
    const double sm =
        sumOrZero(uow,
                  QStringLiteral(
                      "select sum(SUMMA) as SM from Platez where TIPOPER=1 and KOD_NACH=:KOD_NACH"),
                  {{QStringLiteral("KOD_NACH"), kodNach}});
    ChargeBalance b;
    b.sumPlat = sm < 0 ? 0 : sm;
    b.zadolz = settledBalance(b.sumPlat - summa);
    b.zadolzS = balanceText(b.zadolz);
    return b;
}

ChargeBalance chargeBalance(TDM& dm, int kodNach, double summa) {
    return reading(dm, [&](UnitOfWork& uow) { return chargeBalance(uow, kodNach, summa); });
}

QString journalPurposeText(int tipoper, const QVariant& nazn, const QVariant& numgar,
                           const QVariant& sumEd, const QVariant& naz) {
    const QString garage = QStringLiteral(" / Гараж №") + textOf(numgar);
    const auto payment = [&](const char* what) {
        return QStringLiteral("Оплата ") + decimalText(sumEd) + QStringLiteral(" ед. ") +
               QString::fromUtf8(what) + garage;
    };
    switch (tipoper) {
        case 1:
            return textOf(nazn) + garage;
        case 2:
            return payment("электроэнергии");
        case 3:
            return payment("холодной воды");
        case 4:
            return payment("горячей воды");
        case 5:
            return payment("отопления");
        case 6:
            return textOf(naz);
        default:
            return QString();
    }
}

QString journalPayerText(TDM& dm, int tipoper, int kodGar, const QVariant& ktoopl) {
    if (tipoper == 6)
        return textOf(ktoopl);
    // The owners in the order the owners list shows them, newest acquisition first.
    const RowSet owners = dm.open(ds::VldTab(), {{kKodGar, kodGar}});
    if (owners.rowCount() == 0)
        return QString();
    int chosen = 0;
    for (int row = 0; row < owners.rowCount(); ++row) {
        const QVariant otv = owners.value(row, QStringLiteral("OTV"));
        if (!otv.isNull() && otv.toInt() == 1) {
            chosen = row;
            break;
        }
    }
    return textOf(owners.value(chosen, QStringLiteral("FIO")));
}

QString ownerShareText(const QVariant& dola1, const QVariant& dola2) {
    return decimalText(dola1) + u'/' + decimalText(dola2);
}

QString ownerOtvText(const QVariant& otv) {
    return !otv.isNull() && otv.toInt() == 1 ? QStringLiteral("Отв-й") : QString();
}

QString passNumberText(const QVariant& num) {
    return QStringLiteral("Пропуск №") + decimalText(num);
}
