#pragma once
#include <QByteArray>
#include <QRectF>
#include <QSize>

class QChart;
class QPainter;
struct OverviewReport;

// The overview's two pictures, made anew from a report each time they are wanted (on the
// screen, in a picture file, on paper). Colours come from the program's palette; the two
// kinds of payment differ in lightness and the lines in dash and marker, so that a page
// printed in grey still tells them apart.

// "Поступления и начисления": each month's payments as a column, cash below and bank
// transfers above, and the charges of the month as a dashed line over them.
QChart* paymentsChart(const OverviewReport& report);
// "Долг по членским взносам": what the garages owed for dues in all at each month's end.
QChart* duesDebtChart(const OverviewReport& report);

// Paints the chart into target, laid out as on a screen of the painter's resolution (on
// paper its letters keep their point sizes); the chart is deleted.
void paintChart(QChart* chart, QPainter& painter, const QRectF& target);
// The chart as a PNG picture of the size given; the chart is deleted.
QByteArray chartPng(QChart* chart, const QSize& size);
