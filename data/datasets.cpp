/*
 * Builds, once per process, the definitions of the data module's datasets. Each accessor keeps a
 * function-local static DatasetDef that make() assembles from a name, a table, a select and a
 * comma-separated column list. The DatasetDef methods turn the table and columns into bound
 * insert, update and delete statements. Plain name directories share one shape through
 * directory(). The per-resource readings and payments are built together by perResource, in the
 * order of kResources. A definition with an empty table is a read-only query.
 */
#include "data/datasets.h"
#include "data/balance_sql.h"
#include "data/resources.h"

// KOD leads the column list, so a writable definition's columns must not name KOD again. Each
// column binds to a parameter of its own name: Spr_L gives insert into SPR_L (KOD, NAZV) values
// (:KOD, :NAZV).
QString DatasetDef::insertSql() const {
    QStringList cols{QStringLiteral("KOD")};
    cols += columns;
    QStringList params;
    for (const QString& c : cols)
        params << u':' + c;
    return QStringLiteral("insert into %1 (%2) values (%3)")
        .arg(table, cols.join(QStringLiteral(", ")), params.join(QStringLiteral(", ")));
}

// KOD appears only in the condition, never in the set list: Spr_L gives update SPR_L set
// NAZV=:NAZV where KOD=:KOD.
QString DatasetDef::updateSql() const {
    QStringList sets;
    for (const QString& c : columns)
        sets << c + QStringLiteral("=:") + c;
    return QStringLiteral("update %1 set %2 where KOD=:KOD")
        .arg(table, sets.join(QStringLiteral(", ")));
}

QString DatasetDef::deleteSql() const {
    return QStringLiteral("delete from %1 where KOD=:KOD").arg(table);
}

namespace ds {
namespace {

// Decodes each part as UTF-8 and joins the parts with newlines, which is the form selectSql holds.
QString lines(std::initializer_list<const char*> parts) {
    QStringList out;
    for (const char* p : parts)
        out << QString::fromUtf8(p);
    return out.join(u'\n');
}

// Splits on commas and drops every space, so "FIO, LG" gives FIO and LG. The empty string that
// read-only definitions pass gives no columns.
QStringList cols(const char* list) {
    return QString::fromLatin1(list)
        .split(u',', Qt::SkipEmptyParts)
        .replaceInStrings(QStringLiteral(" "), QString());
}

// The name and table are Latin-1 text; the select arrives already built and is moved in.
DatasetDef make(const char* name, const char* table, QString select, const char* columns,
                bool canInsert, bool canDelete) {
    return DatasetDef{QString::fromLatin1(name),
                      QString::fromLatin1(table),
                      std::move(select),
                      cols(columns),
                      canInsert,
                      canDelete};
}

// These written columns are shared by Platez_CV and every per-resource payments dataset; Platez
// adds NAZ and KTOOPL to them.
const char* const kPlatezColumns =
    "KOD_GAR, KOD_NACH, NUMPP, NUMKV, DATPL, SUMMA, PEREPLATA, PRIM, TIPOPER, BEZNAL, SUM_ED";

// A name directory reads every row ordered by NAZV and writes NAZV as its only column. Its rows
// may be added and deleted.
DatasetDef directory(const char* name, const char* table) {
    return make(name, table,
                QStringLiteral("select * from %1\norder by NAZV").arg(QLatin1String(table)), "NAZV",
                true, true);
}

}  // namespace

// Each accessor builds its definition on the first call and returns that same object afterwards.
// The one-row tables MDAT, SPRCEN and SETT read the row with KOD 1 and allow updates only, with no
// insert or delete.
const DatasetDef& MDat() {
    static const DatasetDef d =
        make("MDat", "MDAT", lines({"select * from MDAT", "where KOD=1"}),
             "NAIM, INN, FAKADR, EMAIL, TEL, RUK, GLBUH, KASSIR, BDATA", false, false);
    return d;
}

const DatasetDef& SprCen() {
    static const DatasetDef d =
        make("SprCen", "SPRCEN", lines({"select * from SPRCEN", "where KOD=1"}), "EE, HV, GV, OT",
             false, false);
    return d;
}

const DatasetDef& Spr_VP() {
    static const DatasetDef d = directory("Spr_VP", "SPR_VP");
    return d;
}
const DatasetDef& Spr_L() {
    static const DatasetDef d = directory("Spr_L", "SPR_L");
    return d;
}
const DatasetDef& Spr_VS() {
    static const DatasetDef d = directory("Spr_VS", "SPR_VS");
    return d;
}
const DatasetDef& Spr_NV() {
    static const DatasetDef d = directory("Spr_NV", "SPR_NV");
    return d;
}

// Reads all users ordered by FIO; the whole row, PS included, is written back on save.
const DatasetDef& Usr() {
    static const DatasetDef d =
        make("Usr", "USR", lines({"select * from USR", "order by FIO"}),
             "FIO, LG, PS, ZG, ZK, OO, OS, SOS, SC, SVP, SL, SVS, SNV, SP, NAS", true, true);
    return d;
}

const DatasetDef& Sett() {
    static const DatasetDef d = make("Sett", "SETT", lines({"select * from SETT", "where KOD=1"}),
                                     "NUMP, VALUTA, VER, IPADR, BASEPATH, CHV_ACT, E_ACT, HV_ACT, "
                                     "GV_ACT, O_ACT, SDLIN, SSHIR, SVYS, SPLOS, VZNOSM, VZNOSP",
                                     false, false);
    return d;
}

// Reads the owners of the garage bound to :KOD_GAR, with the latest DATPR first.
const DatasetDef& VldTab() {
    static const DatasetDef d = make(
        "VldTab", "VLAD",
        lines({"select * from VLAD", "where KOD_GAR=:KOD_GAR", "order by DATPR desc"}),
        "KOD_GAR, INN, FIO, ADRES, TELDOM, TELKON, TELRAB, EMAIL, NUMPAS, PASVYD, PASVYDKEM, "
        "LNUMPAS, LGOTA, RABOTA, DOLZN, ADRESRAB, DOLA1, DOLA2, OTV, DATPR, DATOT, SPOSPR, SPOSOT, "
        "BIRTHDAY, NUMLGOT",
        true, true);
    return d;
}

QString registerSelect() {
    // The responsible owner is joined once, by the lowest key among the garage's owners
    // marked responsible: data written by other tools may mark two, and one garage must not
    // make the whole register fail.
    const QString head = QStringLiteral(
        "select g.KOD, g.REGORG, g.NUMGAR, g.NUMRD, g.RESH, g.DATRESH, g.VIDSTR, g.DLINA, "
        "g.SHIR, g.VYS, g.STOIM, g.INV, g.SE1, g.SE2, g.SE3, g.SH1, g.SH2, g.SH3, g.SG1, g.SG2, "
        "g.SG3, g.SO1, g.SO2, g.SO3, g.NUMGARN,\n"
        "o.FIO as OTV, o.TELKON as TEL, o.LGOTA, o.NUMLGOT, o.BIRTHDAY,\n");
    // VZNOS comes first, then one balance for each entry of kResources under that entry's
    // balanceAlias. Each balance is computed for the row's g.KOD.
    QStringList balances{duesBalanceSql(QStringLiteral("g.KOD")) + QStringLiteral(" as VZNOS")};
    for (const ResourceDef& r : kResources)
        balances << resourceBalanceSql(r.code, QStringLiteral("g.KOD")) + QStringLiteral(" as ") +
                        QLatin1String(r.balanceAlias);
    // A left join: a garage with no owner marked responsible still appears, with OTV, TEL, LGOTA,
    // NUMLGOT and BIRTHDAY null.
    return head + balances.join(QStringLiteral(",\n")) +
           QStringLiteral(
               "\nfrom GAR g\n"
               "left join VLAD o on o.KOD=(select min(r.KOD) from VLAD r where r.KOD_GAR=g.KOD "
               "and r.OTV=1)");
}

// Reads through the register select but writes only GAR's own columns. The joined owner fields and
// balances are never written back.
const DatasetDef& Gar() {
    static const DatasetDef d =
        make("Gar", "GAR", registerSelect(),
             "NUMGAR, NUMGARN, NUMRD, RESH, DATRESH, REGORG, VIDSTR, DLINA, SHIR, VYS, STOIM, INV, "
             "SE1, SE2, SE3, SH1, SH2, SH3, SG1, SG2, SG3, SO1, SO2, SO3",
             true, true);
    return d;
}

// Reads the rows of one owner bound to :KOD_VLAD, with the latest DATOT first.
const DatasetDef& PropTab() {
    static const DatasetDef d =
        make("PropTab", "PROP",
             lines({"select * from PROP", "where KOD_VLAD=:KOD_VLAD", "order by DATOT desc"}),
             "KOD_VLAD, KOD_GAR, NUM, DATOT, DATDO, NUMCARD", true, true);
    return d;
}

// Reads the vehicles of one row of PROP, in key order.
const DatasetDef& AvtoTab() {
    static const DatasetDef d =
        make("AvtoTab", "AVTO",
             lines({"select * from AVTO", "where KOD_PROP=:KOD_PROP", "order by KOD"}),
             "KOD_PROP, KOD_GAR, GOSNOM, MARKA, CVET, PRIM", true, true);
    return d;
}

// Reads the charges of one garage, newest key first.
const DatasetDef& Nachis() {
    static const DatasetDef d =
        make("Nachis", "NACHISL",
             lines({"select *  from NACHISL", "where KOD_GAR=:KOD_GAR", "order by  KOD desc"}),
             "KOD_GAR, SROK, SUMMA, SUMPER, NAZN, TIP_PL, SUM_PL, KOD_PAKET", true, true);
    return d;
}

// Takes only operations of type 1, tied to one charge through :KOD_NACH rather than to a garage.
const DatasetDef& Platez_CV() {
    static const DatasetDef d =
        make("Platez_CV", "PLATEZ",
             lines({"select *  from PLATEZ", "where TIPOPER=1 and KOD_NACH=:KOD_NACH",
                    "order by KOD desc"}),
             kPlatezColumns, true, true);
    return d;
}

// The four resource families differ only in the code in their select.
DatasetDef readings(const char* name, int tipres) {
    // The resource code is written into the text, not bound, so each resource gets a select of its
    // own. For example, code 3 gives where TIPRES=3 and KOD_GAR=:KOD_GAR.
    return make(name, "NACHISL_RES",
                QStringLiteral("select * from NACHISL_RES\nwhere TIPRES=%1 and KOD_GAR=:KOD_GAR\n"
                               "order by KOD desc")
                    .arg(tipres),
                "KOD_GAR, TIPRES, DAT, NOVPOK, PREDPOK, NACH, PRIM, KOD_PAKET", true, true);
}

// Has the same shape over PLATEZ: the operation type is fixed in the text, the garage is bound,
// and the shared payment columns are written.
DatasetDef resourcePayments(const char* name, int tipoper) {
    return make(name, "PLATEZ",
                QStringLiteral("select *  from PLATEZ\nwhere TIPOPER=%1 and KOD_GAR=:KOD_GAR\n"
                               "order by KOD desc")
                    .arg(tipoper),
                kPlatezColumns, true, true);
}

// One dataset of each family per resource, in the order of kResources.
template <DatasetDef (*build)(const char*, int)>
const DatasetDef& perResource(int code, const char* ResourceDef::*name) {
    // Each instantiation fills its array once, on its first call, from the member pointer passed
    // then. NachRes always passes readingsName and PlatezRes always passes paymentsName.
    static const std::array<DatasetDef, 4> defs = [name] {
        std::array<DatasetDef, 4> out;
        // Slot i holds entry i of kResources, so the four slots follow that array's order.
        for (size_t i = 0; i < kResources.size(); ++i)
            out[i] = build(kResources[i].*name, kResources[i].code);
        return out;
    }();
    // The slot is the code minus kFirstResource. This matches the fill order as long as kResources
    // lists its codes consecutively from kFirstResource.
    return defs[size_t(resourceOf(code).code - kFirstResource)];
}

const DatasetDef& NachRes(int tipres) {
    return perResource<readings>(tipres, &ResourceDef::readingsName);
}

const DatasetDef& PlatezRes(int tipoper) {
    return perResource<resourcePayments>(tipoper, &ResourceDef::paymentsName);
}

// The cash journal covers a half-open range, DATPL from D1 up to but not including D2, newest
// first. The joined NUMGAR and NAZN are display only. The left joins keep payments that have no
// charge or no garage.
const DatasetDef& Platez() {
    static const DatasetDef d =
        make("Platez", "PLATEZ",
             lines({"SELECT g.NUMGAR, p.*, n.NAZN FROM PLATEZ p",
                    "left join NACHISL n on n.KOD=p.KOD_NACH", "left join GAR g on g.KOD=p.KOD_GAR",
                    "where DATPL>=:D1 and DATPL<:D2", "order by DATPL desc, KOD desc"}),
             "KOD_GAR, KOD_NACH, NUMPP, NUMKV, DATPL, SUMMA, PEREPLATA, PRIM, TIPOPER, BEZNAL, "
             "SUM_ED, NAZ, KTOOPL",
             true, true);
    return d;
}

const DatasetDef& UsrLogIn() {
    // Passwords are stored as salted hashes: users are found by login alone and the
    // caller verifies the typed password against each candidate's hash.
    static const DatasetDef d =
        make("UsrLogIn", "", lines({"select * from USR", "where LG=:LG", "order by KOD"}), "",
             false, false);
    return d;
}

// The inner join to VLAD on OTV=1 drops garages with no responsible owner. It also lists a garage
// once for each owner marked responsible.
const DatasetDef& Pokaz() {
    // The reading entered last (greatest key) of type TIP for every garage, read in one pass
    // over that type's readings: the same rows as matching each reading against the
    // greatest key of its garage, which took minutes on a cooperative of 2,000 garages.
    // Garage numbers in a row go by their integer form, as the register orders them
    // (2 before 10), then by their text (12А before 12Б).
    static const DatasetDef d = make(
        "Pokaz", "",
        lines({"SELECT c.NUMGAR, c.NUMGARN, c.NUMRD, d.FIO, a.KOD_GAR, a.NOVPOK, a.DAT",
               "from (select KOD_GAR, max(KOD) as LAST_KOD from NACHISL_RES",
               "where TIPRES=:TIP group by KOD_GAR) m", "join NACHISL_RES a on a.KOD=m.LAST_KOD",
               "join GAR c on c.KOD=a.KOD_GAR", "join VLAD d on d.KOD_GAR=c.KOD and d.OTV=1",
               "order by c.NUMRD, c.NUMGARN, c.NUMGAR"}),
        "", false, false);
    return d;
}

// Reads every charge with its garage row; the inner join leaves out charges whose KOD_GAR matches
// no garage. The query is read-only and takes no parameters.
const DatasetDef& dbDelNachisl() {
    static const DatasetDef d =
        make("dbDelNachisl", "",
             lines({"select * from nachisl a", "inner join gar b", "on b.kod=a.kod_gar"}), "",
             false, false);
    return d;
}

}  // namespace ds
