#include "ui/period_box.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <utility>
#include "ui/captioned.h"
#include "ui/date_box.h"
#include "ui/plain_inputs.h"

PeriodBox periodBox() {
    PeriodBox p;
    p.frame = new QGroupBox(QStringLiteral("Период формирования"));
    p.row = new QHBoxLayout(p.frame);
    p.from = dateBox("dtFrom");
    p.to = dateBox("dtTo");
    for (auto [caption, picker] : {std::pair{"с", p.from}, std::pair{"по", p.to}}) {
        auto* label = new QLabel(QString::fromUtf8(caption));
        label->setBuddy(picker);
        nameInput(picker, QString::fromUtf8(caption));
        p.row->addWidget(label);
        p.row->addWidget(picker);
    }
    return p;
}
