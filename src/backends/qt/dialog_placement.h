#pragma once
// Dialogs open over the main window and never stick out of the screen.

class QWidget;

namespace veskar {

// Moves a shown window back inside the available area of its screen.
void keepInsideScreen(QWidget& window);

} // namespace veskar
