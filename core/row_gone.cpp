/*
 * The information outcome for a row that another copy removed meanwhile.
 */
#include "core/row_gone.h"

Outcome rowGone() {
    return Outcome::information(QString::fromUtf8(kRowGoneMessage));
}
