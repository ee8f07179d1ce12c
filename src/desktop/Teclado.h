#pragma once

class QTabWidget;

namespace desktop {

// Ctrl+Tab and Ctrl+PgDn go to the next visible tab, Ctrl+Shift+Tab and
// Ctrl+PgUp to the previous one, from anywhere inside `abas` (a grid's own
// Ctrl+PgDn, to its last row, gives way); the keyboard goes to the page
// shown.
void teclasDeAbas(QTabWidget *abas);

} // namespace desktop
