#pragma once

class QLineEdit;

// A length limit on what a person types into a box, never on what the program puts there.
// QLineEdit's own maxLength also cuts setText(): a stored or computed amount shown for
// editing ("1498,3333333333335" in a box of 10) was silently saved back cut. With this limit
// a text the program sets is shown whole; typing, pasting or dropping cannot make the text
// longer than the limit, or than a longer text the program put there, which the person may
// shorten and mend but not lengthen.
void limitTyping(QLineEdit* edit, int maxLength);
