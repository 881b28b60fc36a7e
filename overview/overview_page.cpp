/*
 * Lays the overview report out on one page through any QPainter. A title line runs across the top;
 * the totals table with the largest debtors below it fills the left 44%, and the two charts share
 * the right side. Each table is first built as a PageTable from the report, then drawn by
 * paintTable(), which returns the height it used so that the second table starts below the first.
 * printOverview() sets A4 landscape with 10 mm margins and paints into the printable area. Line
 * widths and font metrics follow the device's resolution, so the same code serves screen and
 * paper.
 */
#include "overview/overview_page.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QStringList>
#include <QVector>
#include <algorithm>
#include "data/formatting.h"
#include "overview/overview_charts.h"
#include "overview/overview_report.h"

namespace {

// A table of text for the page: the caption, the header and the rows; money right-aligned.
struct PageTable {
    QString caption;
    QStringList headers;
    QVector<QStringList> rows;
    // shares and right need one entry per cell of the header and of every row, since paintTable()
    // indexes them by column. Both tables' shares add up to 1.
    QVector<qreal> shares;  // each column's part of the width
    QVector<bool> right;    // columns aligned right (money, counts)
    // When set, the last row is drawn in bold, as in the totals table.
    bool boldLastRow = false;
};

PageTable totalsTable(const OverviewReport& report) {
    PageTable t{QStringLiteral("Долги и переплаты на ") + dateText(report.made.date()),
                overviewTotalsHeaders(),
                {},
                {0.30, 0.23, 0.23, 0.24},
                {false, true, true, true},
                true};
    for (const OverviewTotalsLine& line : overviewTotalsLines(report.totals))
        t.rows.append(overviewTotalsTexts(line));
    return t;
}

PageTable debtorsTable(const OverviewReport& report) {
    PageTable t{QStringLiteral("Наибольшие долги"), overviewDebtorsHeaders(),    {},
                {0.17, 0.41, 0.22, 0.20},           {false, false, false, true}, false};
    const RowSet& d = report.debtors;
    // Each debtor row takes NUMGAR, FIO, TEL and DEBT from the result; only DEBT is formatted as
    // grouped money.
    for (int r = 0; r < d.rowCount(); ++r)
        t.rows.append({d.value(r, QStringLiteral("NUMGAR")).toString(),
                       d.value(r, QStringLiteral("FIO")).toString(),
                       d.value(r, QStringLiteral("TEL")).toString(),
                       groupedMoneyText(d.value(r, QStringLiteral("DEBT")).toDouble())});
    return t;
}

// Paints the table from the top of area down, one line of rowHeight each; the height used.
qreal paintTable(QPainter& p, const QRectF& area, const PageTable& t, qreal rowHeight) {
    const QFont plain = p.font();
    QFont bold = plain;
    bold.setBold(true);
    // Text keeps a fifth of the row height clear of each cell's left and right borders.
    const qreal pad = rowHeight * 0.2;
    qreal y = area.top();
    p.setFont(bold);
    p.drawText(QRectF(area.left(), y, area.width(), rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
               t.caption);
    y += rowHeight;
    auto line = [&](const QStringList& cells, bool header, bool strong) {
        p.setFont(header || strong ? bold : plain);
        qreal x = area.left();
        for (int c = 0; c < cells.size(); ++c) {
            const QRectF cell(x, y, area.width() * t.shares[c], rowHeight);
            p.drawRect(cell);
            // Header cells are centred; other cells go right or left by their column's flag.
            const Qt::Alignment align = header       ? Qt::AlignHCenter
                                        : t.right[c] ? Qt::AlignRight
                                                     : Qt::AlignLeft;
            const QRectF inner = cell.adjusted(pad, 0, -pad, 0);
            // Text too long for its cell is cut with an ellipsis, so it never runs into the next
            // cell.
            p.drawText(inner, align | Qt::AlignVCenter,
                       p.fontMetrics().elidedText(cells[c], Qt::ElideRight, int(inner.width())));
            x += cell.width();
        }
        y += rowHeight;
    };
    line(t.headers, true, false);
    for (int r = 0; r < t.rows.size(); ++r)
        line(t.rows[r], false, t.boldLastRow && r == t.rows.size() - 1);
    p.setFont(plain);
    return y - area.top();
}

}  // namespace

void paintOverviewPage(QPainter& painter, const QRectF& page, const OverviewReport& report) {
    painter.save();
    // Lines of about a fifth of a millimetre on paper as on a screen.
    const qreal dpi = painter.device() ? painter.device()->logicalDpiX() : 96;
    // At 96 dpi, 96/127 is under 1, so the pen stays at one dot. At 600 dpi it is about 4.7 dots,
    // which is 0.2 mm.
    painter.setPen(QPen(Qt::black, std::max<qreal>(1, dpi / 127)));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(14);
    font.setBold(true);
    painter.setFont(font);
    // The metrics are taken for the painter's device, so the height is in that device's units, not
    // the screen's.
    const qreal titleHeight = QFontMetricsF(painter.font(), painter.device()).height() * 1.5;
    const QRectF titleArea(page.left(), page.top(), page.width(), titleHeight);
    painter.drawText(titleArea, Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Сводка за ") + overviewPeriodText(report.choice));
    font.setPointSizeF(9);
    font.setBold(false);
    painter.setFont(font);
    // The time shares the title's area, aligned right, in the smaller 9-point font.
    painter.drawText(
        titleArea, Qt::AlignRight | Qt::AlignVCenter,
        QStringLiteral("Данные на ") + report.made.toString(QStringLiteral("dd.MM.yyyy HH:mm")));

    // The left column holds both tables: their lines share its height.
    const QRectF body = page.adjusted(0, titleHeight, 0, 0);
    const qreal gap = body.width() * 0.02;
    const QRectF left(body.left(), body.top(), body.width() * 0.44, body.height());
    const QRectF right(left.right() + gap, body.top(), body.right() - left.right() - gap,
                       body.height());
    const PageTable totals = totalsTable(report);
    const PageTable debtors = debtorsTable(report);
    // The count covers the totals' caption and header, their rows, one blank line, the debtors'
    // caption and header, and their rows, with at least one row kept even when there are no
    // debtors. For example, 6 totals rows and 10 debtors give 21 lines.
    const int lines = 2 + int(totals.rows.size()) + 2 + std::max(1, int(debtors.rows.size())) + 1;
    const qreal rowHeight =
        std::min(left.height() / lines, QFontMetricsF(font, painter.device()).height() * 1.6);
    const qreal used = paintTable(painter, left, totals, rowHeight);
    // The debtors start one blank row below the totals, which the count above includes.
    paintTable(painter, left.adjusted(0, used + rowHeight, 0, 0), debtors, rowHeight);

    // Each chart gets half of what is left once the gap between them is taken away.
    const qreal half = (right.height() - gap) / 2;
    // paintChart() deletes the chart it is given, so each chart is made anew here.
    paintChart(paymentsChart(report), painter,
               QRectF(right.topLeft(), QSizeF(right.width(), half)));
    paintChart(duesDebtChart(report), painter,
               QRectF(right.left(), right.top() + half + gap, right.width(), half));
    painter.restore();
}

bool printOverview(QPrinter& printer, const OverviewReport& report) {
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    printer.setDocName(QStringLiteral("Сводка"));
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The painter starts at the corner of the printable area.
    const QSize area = printer.pageLayout().paintRectPixels(printer.resolution()).size();
    paintOverviewPage(painter, QRectF(QPointF(0, 0), QSizeF(area)), report);
    // The result of end() tells whether the page was finished for the printer.
    return painter.end();
}
