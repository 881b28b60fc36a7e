#pragma once
#include <QString>
#include <array>
#include "core/outcome.h"

struct Session;

inline constexpr char kBadSettingsMessage[] = "Введены неверные значения!";
inline constexpr char kAreaWarningText[] = "Площадь не равна Д * Ш";
inline constexpr int kNumpMin = 1;
inline constexpr int kNumpMax = 1000000;

// The service flags of SETT in the order of the dialog's check boxes (dues, electricity,
// cold water, hot water, heating).
inline constexpr const char* kServiceFlags[] = {"CHV_ACT", "E_ACT", "HV_ACT", "GV_ACT", "O_ACT"};

// What the dialog "Настройки программы" shows and edits: the settings row and the
// connection file's last three lines.
struct SettingsForm {
    int nump = kNumpMin;
    int loadedNump = 0;  // the number as the dialog was opened
    int valuta = 0;      // the hidden currency selector: read and written back unchanged
    std::array<bool, 5> services{};
    // Decimal texts as the edits hold them.
    QString sdlin, sshir, svys, splos, vznosm, vznosp;
    bool network = false;  // "Сетевая"; "Локальная" otherwise
    QString ipadr;
    QString basePath;
};

// Opening: re-reads the settings row (the data module's copy follows) and, when the
// connection file exists, its lines 4 to 6; without the file the connection fields keep
// what previous holds.
Result<SettingsForm> openSettings(Session& session, const SettingsForm& previous);

// A change of "Длина" or "Ширина": the area edit becomes their product, "0" when either
// cannot be read as a number.
QString standardAreaText(const QString& length, const QString& width);

// A change of the area edit: the warning "Площадь не равна Д * Ш" is shown when the area
// differs from length × width (exactly), hidden when equal, left as it is while one of the
// three is empty, and shown with a note when one cannot be read.
enum class AreaCheck { Show, Hide, Keep, Unreadable };
AreaCheck checkStandardArea(const QString& length, const QString& width, const QString& area);
inline constexpr char kAreaUnreadableNote[] = "Размеры стандартного гаража должны быть числами.";

// "Принять": refused below NAS 2; every numeric edit must hold a number or nothing is
// saved. The settings row is saved in one unit of work (the running payment number only
// when the person changed it, so payments taken meanwhile by other copies keep theirs),
// then the connection file is written. A file that cannot be written gives "Введены
// неверные значения!" with the row already saved and the old file kept.
struct SettingsSave {
    Outcome outcome;
    bool rowSaved = false;
    bool saved() const { return !outcome.hasMessage(); }
};
SettingsSave saveSettings(Session& session, const SettingsForm& form);
