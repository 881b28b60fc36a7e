/*
 * A single registry, created on first use and shared by every caller.
 */
#include "ui/card_page.h"

CardExtensions& cardExtensions() {
    static CardExtensions extensions;
    return extensions;
}
