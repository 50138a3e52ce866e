#pragma once

class Element;

// Moving loose inline content into paragraphs and taking it out again. New paragraphs are p
// elements made with the element's creation context, root and owner.

// Moves the element and the non-block siblings after it into the target (appended last), up to
// the next block sibling; the target's subtree is then restyled. The target and any element
// holding it are never moved into it.
void MoveToBlock(Element* element, Element* target);
// On the body, or on an element with a block child: every run of non-block children goes into a
// new p in the run's place. script, noscript and comment children stay where they are without
// ending a run; a child holding blocks inside custom elements ends it and stays. A run of
// nothing but text runs of spaces goes instead of becoming a paragraph. The element's subtree
// is then restyled.
void WrapInlineChildren(Element* element);
// WrapInlineChildren on the cell; without one given, on the td, th or caption that holds the
// element when it lies in a table.
void EnsureParagraphs(Element* element, Element* cell);
// Moves the children out into the element's parent at its place, block children as they are and
// each run of non-block children inside a new p. The element stays, empty, for the caller to
// remove. The result of the last insertion; 0 when nothing was inserted.
int SplitAtBlockChildren(Element* element);
