#pragma once
#include <QString>
#include <QStringList>

// One updatable or read-only dataset of the data module: its table, the select that
// fills it (with :NAME parameters) and the columns written after KOD on insert/update.
struct DatasetDef {
    QString name;         // "VldTab", "Gar", ...
    QString table;        // "VLAD"; empty for read-only queries
    QString selectSql;    // lines joined with '\n'
    QStringList columns;  // written columns after KOD, in order
    bool canInsert = false;
    bool canDelete = false;

    QString insertSql() const;  // insert into T (KOD, C1..Cn) values (:KOD, :C1..:Cn)
    QString updateSql() const;  // update T set C1=:C1, ... where KOD=:KOD
    QString deleteSql() const;  // delete from T where KOD=:KOD
};

namespace ds {
const DatasetDef& MDat();
const DatasetDef& SprCen();
const DatasetDef& Spr_VP();
const DatasetDef& Spr_L();
const DatasetDef& Spr_VS();
const DatasetDef& Spr_NV();
const DatasetDef& Usr();
const DatasetDef& Sett();
const DatasetDef& VldTab();
const DatasetDef& Gar();
const DatasetDef& PropTab();
const DatasetDef& AvtoTab();
const DatasetDef& Nachis();
const DatasetDef& Platez_CV();
// Readings and payments of resource 2..5 (Nach_Energ/Platez_Energ, Nach_Hvoda/..., ...).
const DatasetDef& NachRes(int tipres);
const DatasetDef& PlatezRes(int tipoper);
const DatasetDef& Platez();  // the cash journal, parameters D1, D2
const DatasetDef& UsrLogIn();
const DatasetDef& Pokaz();
const DatasetDef& dbDelNachisl();

// The register statement's select list and source, without any condition.
QString registerSelect();
}  // namespace ds
