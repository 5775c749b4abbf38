#pragma once
// Names for screen readers: every control of a dialog carries an accessible
// name, so that the desktop's screen reader says what it is. Buttons and
// check boxes are named after their text; the other controls are named where
// they are made.

class QWidget;

namespace veskar {

// Gives each button and check box under `root` that has no accessible name
// its text, without the mnemonic's "&".
void nameButtonsByText(QWidget& root);

} // namespace veskar
