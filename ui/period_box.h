#pragma once

class DateBox;
class QGroupBox;
class QHBoxLayout;
class QWidget;
#include <QList>
#include <QString>

// The "Период формирования" frame of the journal and the reports: "с" and "по" date boxes
// (dtFrom, dtTo), each named by its caption; the window adds its own buttons to the row.
struct PeriodBox {
    QGroupBox* frame = nullptr;
    QHBoxLayout* row = nullptr;
    DateBox* from = nullptr;
    DateBox* to = nullptr;
};

PeriodBox periodBox();

// The panel of filters at the top of a journal or a report: a titled group box whose row
// starts with the period; the window adds its own filters and buttons to the row.
struct FilterPanel {
    QGroupBox* panel = nullptr;
    QHBoxLayout* row = nullptr;
    PeriodBox period;
};
FilterPanel filterPanel(const QString& title, const QString& objectName);

// The Tab order of a window: each widget after the one before it.
void setTabChain(const QList<QWidget*>& chain);
