#include "data/datasets.h"

QString DatasetDef::insertSql() const {
    QStringList cols{QStringLiteral("KOD")};
    cols += columns;
    QStringList params;
    for (const QString& c : cols)
        params << u':' + c;
    return QStringLiteral("insert into %1 (%2) values (%3)")
        .arg(table, cols.join(QStringLiteral(", ")), params.join(QStringLiteral(", ")));
}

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

QString lines(std::initializer_list<const char*> parts) {
    QStringList out;
    for (const char* p : parts)
        out << QString::fromUtf8(p);
    return out.join(u'\n');
}

QStringList cols(const char* list) {
    return QString::fromLatin1(list)
        .split(u',', Qt::SkipEmptyParts)
        .replaceInStrings(QStringLiteral(" "), QString());
}

DatasetDef make(const char* name, const char* table, QString select, const char* columns,
                bool canInsert, bool canDelete) {
    return DatasetDef{QString::fromLatin1(name),
                      QString::fromLatin1(table),
                      std::move(select),
                      cols(columns),
                      canInsert,
                      canDelete};
}

const char* const kPlatezColumns =
    "KOD_GAR, KOD_NACH, NUMPP, NUMKV, DATPL, SUMMA, PEREPLATA, PRIM, TIPOPER, BEZNAL, SUM_ED";

DatasetDef directory(const char* name, const char* table) {
    return make(name, table,
                QStringLiteral("select * from %1\norder by NAZV").arg(QLatin1String(table)), "NAZV",
                true, true);
}

}  // namespace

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
    return lines({
        "select kod,regorg,numgar,numrd,resh,DATRESH,REGORG,VIDSTR,DLINA,SHIR,VYS,STOIM,INV,SE1,"
        "SE2,SE3,SH1,SH2,SH3,SG1,SG2,SG3,SO1,SO2,SO3,NUMGARN,",
        "(select fio from vlad where kod_gar=g.kod and otv=1) as otv,",
        "(select TELKON from vlad where kod_gar=g.kod and otv=1) as Tel,",
        "(select LGOTA from vlad where kod_gar=g.kod and otv=1) as Lgota,",
        "(select NUMLGOT from vlad where kod_gar=g.kod and otv=1) as Numlgot,",
        "(select Birthday from vlad where kod_gar=g.kod and otv=1) as Birthday,",
        "(coalesce((select sum(bb.summa) from Nachisl bb where KOD_GAR=g.kod),0)-",
        "coalesce((select sum(aa.summa) from Platez aa where aa.kod_gar=g.kod and "
        "aa.tipoper=1),0)) * -1 as Vznos,",
        "(coalesce((select sum(t.sum_ed) from PLATEZ t where KOD_GAR=g.kod and t.tipoper=2),0)-",
        "coalesce((select sum(y.nach) from NACHISL_RES y where y.kod_gar=g.kod and "
        "y.tipres=2),0)) as Electro,",
        "(coalesce((select sum(e.sum_ed) from PLATEZ e where KOD_GAR=g.kod and e.tipoper=3),0)-",
        "coalesce((select sum(f.nach) from NACHISL_RES f where f.kod_gar=g.kod and "
        "f.tipres=3),0)) as Hvoda,",
        "(coalesce((select sum(c.sum_ed) from PLATEZ c where KOD_GAR=g.kod and c.tipoper=4),0)-",
        "coalesce((select sum(d.nach) from NACHISL_RES d where d.kod_gar=g.kod and "
        "d.tipres=4),0)) as Gvoda,",
        "(coalesce((select sum(b.sum_ed) from PLATEZ b where KOD_GAR=g.kod and b.tipoper=5),0)-",
        "coalesce((select sum(a.nach) from NACHISL_RES a where a.kod_gar=g.kod and "
        "a.tipres=5),0)) as Otopl",
        "from gar g",
    });
}

const DatasetDef& Gar() {
    static const DatasetDef d =
        make("Gar", "GAR", registerSelect(),
             "NUMGAR, NUMGARN, NUMRD, RESH, DATRESH, REGORG, VIDSTR, DLINA, SHIR, VYS, STOIM, INV, "
             "SE1, SE2, SE3, SH1, SH2, SH3, SG1, SG2, SG3, SO1, SO2, SO3",
             true, true);
    return d;
}

const DatasetDef& PropTab() {
    static const DatasetDef d =
        make("PropTab", "PROP",
             lines({"select * from PROP", "where KOD_VLAD=:KOD_VLAD", "order by DATOT desc"}),
             "KOD_VLAD, KOD_GAR, NUM, DATOT, DATDO, NUMCARD", true, true);
    return d;
}

const DatasetDef& AvtoTab() {
    static const DatasetDef d =
        make("AvtoTab", "AVTO",
             lines({"select * from AVTO", "where KOD_PROP=:KOD_PROP", "order by KOD"}),
             "KOD_PROP, KOD_GAR, GOSNOM, MARKA, CVET, PRIM", true, true);
    return d;
}

const DatasetDef& Nachis() {
    static const DatasetDef d =
        make("Nachis", "NACHISL",
             lines({"select *  from NACHISL", "where KOD_GAR=:KOD_GAR", "order by  KOD desc"}),
             "KOD_GAR, SROK, SUMMA, SUMPER, NAZN, TIP_PL, SUM_PL", true, true);
    return d;
}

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
    return make(name, "NACHISL_RES",
                QStringLiteral("select * from NACHISL_RES\nwhere TIPRES=%1 and KOD_GAR=:KOD_GAR\n"
                               "order by KOD desc")
                    .arg(tipres),
                "KOD_GAR, TIPRES, DAT, NOVPOK, PREDPOK, NACH, PRIM", true, true);
}

DatasetDef resourcePayments(const char* name, int tipoper) {
    return make(name, "PLATEZ",
                QStringLiteral("select *  from PLATEZ\nwhere TIPOPER=%1 and KOD_GAR=:KOD_GAR\n"
                               "order by KOD desc")
                    .arg(tipoper),
                kPlatezColumns, true, true);
}

const DatasetDef& NachRes(int tipres) {
    static const DatasetDef defs[4] = {readings("Nach_Energ", 2), readings("Nach_Hvoda", 3),
                                       readings("Nach_Gvoda", 4), readings("Nach_Otopl", 5)};
    return defs[qBound(2, tipres, 5) - 2];
}

const DatasetDef& PlatezRes(int tipoper) {
    static const DatasetDef defs[4] = {
        resourcePayments("Platez_Energ", 2), resourcePayments("Platez_Hvoda", 3),
        resourcePayments("Platez_Gvoda", 4), resourcePayments("Platez_Otopl", 5)};
    return defs[qBound(2, tipoper, 5) - 2];
}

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

const DatasetDef& Pokaz() {
    static const DatasetDef d = make(
        "Pokaz", "",
        lines(
            {"SELECT c.NUMGAR, c.NUMRD, d.FIO, a.KOD_GAR, a.NOVPOK, a.DAT  ",
             "from NACHISL_RES a, GAR c, VLAD d", "where a.KOD in (",
             "select max(b.KOD) from NACHISL_RES b", "where b.KOD_GAR=a.KOD_GAR and b.TIPRES=:TIP",
             ") and c.KOD=a.KOD_GAR and d.KOD_GAR=c.KOD and d.OTV=1", "order by c.NUMRD,c.NUMGAR"}),
        "", false, false);
    return d;
}

const DatasetDef& dbDelNachisl() {
    static const DatasetDef d =
        make("dbDelNachisl", "",
             lines({"select * from nachisl a", "inner join gar b", "on b.kod=a.kod_gar"}), "",
             false, false);
    return d;
}

}  // namespace ds
