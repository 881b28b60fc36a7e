#pragma once
#include <QRectF>

class QPainter;
class QPrinter;
struct OverviewReport;

// The overview on one landscape page: the title and the time it was read across the top;
// the totals and the largest debtors on the left; the two charts on the right.
void paintOverviewPage(QPainter& painter, const QRectF& page, const OverviewReport& report);

// "Печать": the page on A4 landscape on the printer given; false when the printer could not
// start.
bool printOverview(QPrinter& printer, const OverviewReport& report);
