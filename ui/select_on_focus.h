#pragma once

class QLineEdit;

// The box selects its whole text whenever it takes the focus, by the mouse too, so what is
// typed next replaces the last search instead of joining it. With once, only the next time
// it takes the focus (a dialog's first box, whose proposed value typing replaces).
void selectOnFocus(QLineEdit* edit, bool once = false);
