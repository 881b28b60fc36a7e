/*
 * Names the saved document first. The message then goes to the box of its kind, and None shows no
 * box.
 */
#include "core/outcome.h"

void Outcome::report(Prompter& prompter) const {
    if (!savedFile.isEmpty())
        prompter.documentSaved(savedFile);
    switch (kind) {
        case Kind::None:
            break;
        case Kind::Information:
            prompter.information(message);
            break;
        case Kind::Warning:
            prompter.warning(message);
            break;
        case Kind::Error:
            prompter.error(message);
            break;
    }
}
