#pragma once

class Element;

// Restyles the element's subtree after children moved in or out (the cascade's change kind 0).
void RestyleSubtree(Element* element);
