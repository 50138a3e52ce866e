/*
 * Builds the editing window and makes it its document's owner.
 */
#include "editing/xhtml.h"

CXHTML::CXHTML() { document.owner = this; }
