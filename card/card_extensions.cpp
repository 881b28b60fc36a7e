/*
 * One process-wide CardExtensions, created on first use, that subsystems fill and every new card
 * reads.
 */
#include "card/card_extensions.h"

CardExtensions& cardExtensions() {
    static CardExtensions extensions;
    return extensions;
}
