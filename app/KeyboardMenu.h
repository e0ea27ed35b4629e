// A list's pop-up menu from the keyboard: Shift+F10 opens it as the Menu key does, both at the
// list's current row, where the keyboard user's eyes are, rather than under the mouse pointer.
#pragma once

class QAbstractItemView;
class QMenu;

namespace qm764::app {

// The list keeps the filter that does this for as long as it lives.
void openMenuFromKeyboard(QAbstractItemView& list, QMenu& menu);

}  // namespace qm764::app
