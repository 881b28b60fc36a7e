/*
 * Offers the garage-info sheet options as check boxes and writes the sheets for a given list of
 * garages. run stores the garages and clears failed_, then calls prepare before the modal exec, so
 * every showing starts with all boxes unticked and only the allowed ones enabled. onAccept writes
 * the sheets under a cancellable progress and records the garage where writing failed.
 */
#include "sheets/tgarinfo.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QVBoxLayout>

#include "core/session.h"
#include "ui/dialog_buttons.h"
#include "ui/wait.h"

namespace {
// One caption per meter box, in the order of meters_ and of the meters flags in GarageInfoOptions.
const char* const kMeterBoxes[4] = {
    "Печать сведений об электроэнергии", "Печать сведений о холодной воде",
    "Печать сведений о горячей воде", "Печать сведений об отоплении"};
}  // namespace

TGarInfo::TGarInfo(Session& session, QWidget* parent) : QDialog(parent), session_(session) {
    setWindowTitle(QStringLiteral("Вывод сведений о гаражах"));
    setModal(true);
    auto* group = new QGroupBox(QStringLiteral("Дополнительная информация"), this);
    auto* boxes = new QVBoxLayout(group);
    auto box = [&](const char* text) {
        auto* b = new QCheckBox(QString::fromUtf8(text), group);
        boxes->addWidget(b);
        return b;
    };
    passes_ = box("Печать сведений о пропусках");
    dues_ = box("Печать сведений о членских взносах");
    for (size_t i = 0; i < meters_.size(); ++i)
        meters_[i] = box(kMeterBoxes[i]);
    const DialogButtons buttons = makeDialogButtons(
        this, QStringLiteral("Принять"), QStringLiteral("Отмена"), [this] { onAccept(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons.row);
}

void TGarInfo::prepare() {
    const GarageInfoOptions allowed = allowedGarageInfoOptions(session_);
    auto reset = [](QCheckBox* b, bool enabled) {
        b->setChecked(false);
        b->setEnabled(enabled);
    };
    reset(passes_, allowed.passes);
    reset(dues_, allowed.dues);
    for (size_t i = 0; i < meters_.size(); ++i)
        reset(meters_[i], allowed.meters[i]);
}

std::optional<int> TGarInfo::run(const QList<int>& garages) {
    garages_ = garages;
    failed_.reset();
    prepare();
    // failed_ is set only by onAccept, so closing or cancelling the dialog returns nullopt.
    exec();
    return failed_;
}

GarageInfoOptions TGarInfo::options() const {
    GarageInfoOptions o;
    o.passes = passes_->isChecked();
    o.dues = dues_->isChecked();
    for (size_t i = 0; i < meters_.size(); ++i)
        o.meters[i] = meters_[i]->isChecked();
    return o;
}

void TGarInfo::onAccept() {
    GarageInfoRun result;
    {
        // The progress lives in this block so that it is gone before accept closes the dialog and
        // the outcome is reported.
        DialogProgress progress(this, QStringLiteral("Вывод сведений о гаражах..."),
                                DialogProgress::Cancel::Allowed);
        result = garageInfoSheets(session_, options(), garages_, progress);
    }
    failed_ = result.failedGarage;
    accept();
    result.outcome.report(session_.prompter);
}
