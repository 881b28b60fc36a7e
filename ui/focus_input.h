#pragma once

class QWidget;
struct Outcome;

// Puts the focus on the input a refused save names (Outcome::field holds its caption, which
// is the input's accessible name), bringing forward the tab it lies on and selecting its
// text. Nothing happens when the outcome names no input of the window.
void focusRefusedInput(QWidget* window, const Outcome& outcome);
