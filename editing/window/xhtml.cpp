#include "editing/window/xhtml.h"

CXHTML::CXHTML() { document.owner = this; }
