#pragma once

class QApplication;

// Fusion with a turquoise-grey palette and the Breeze icon theme.
void applyKorvelStyle(QApplication& app);
