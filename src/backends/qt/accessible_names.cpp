/*
 * Walks every button below a widget and gives each one that has no accessible name but shows text
 * that text as its name.
 */
#include "backends/qt/accessible_names.h"

#include <QAbstractButton>
#include <QWidget>

namespace veskar {

void nameButtonsByText(QWidget& root) {
    for (QAbstractButton* button : root.findChildren<QAbstractButton*>()) {
        if (!button->accessibleName().isEmpty() || button->text().isEmpty()) continue;
        QString name = button->text();
        name.remove(QLatin1Char('&'));
        button->setAccessibleName(name);
    }
}

} // namespace veskar
