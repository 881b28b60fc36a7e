#pragma once

class DateBox;
class QGroupBox;
class QHBoxLayout;

// The "Период формирования" frame of the journal and the reports: "с" and "по" date boxes
// (dtFrom, dtTo), each named by its caption; the window adds its own buttons to the row.
struct PeriodBox {
    QGroupBox* frame = nullptr;
    QHBoxLayout* row = nullptr;
    DateBox* from = nullptr;
    DateBox* to = nullptr;
};

PeriodBox periodBox();
