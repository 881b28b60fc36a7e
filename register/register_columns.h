#pragma once
#include <QString>
#include <QVariantMap>
#include <Qt>
#include <vector>

// The visible columns of the register grid, in order, and what stands behind each.
struct RegisterColumn {
    enum class Sort {
        Plain,    // sorts on its own field; resets the other visible columns
        Balance,  // sorts on the hidden balance; resets the other visible columns
        Number,   // "№ гар.": sorts on the hidden integer number; leaves the others alone
    };

    const char* field;    // column of the register rows
    const char* caption;  // header text
    Sort sort;
    const char* sortKey;      // hidden column for Balance and Number, else nullptr
    const char* serviceFlag;  // SETT flag that shows a debt column, else nullptr
    Qt::Alignment alignment;
    int defaultWidth;  // pixels, before the columns are stretched to the grid's width
};

const std::vector<RegisterColumn>& registerColumns();
// Position among registerColumns() of the column showing that field, or -1.
int registerColumnOf(const QString& field);
// Whether a column is shown under the settings row: debt columns follow their service
// flag (not zero = shown), every other column is always shown.
bool registerColumnShown(const RegisterColumn& column, const QVariantMap& settRow);
