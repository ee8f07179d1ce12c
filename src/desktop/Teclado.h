#pragma once

class QAbstractItemView;
class QTabWidget;

namespace desktop {

// Ctrl+Tab and Ctrl+PgDn go to the next visible tab, Ctrl+Shift+Tab and
// Ctrl+PgUp to the previous one, from anywhere inside `abas` (a grid's own
// Ctrl+PgDn, to its last row, gives way); the keyboard goes to the page
// shown.
void teclasDeAbas(QTabWidget *abas);

// A grid the keyboard enters with no current row takes its first one, so
// that the keyboard is always on a row (a grid whose current row was
// cleared, as when another grid's choice filters it, has none).
void linhaAtualAoEntrar(QAbstractItemView *grade);

} // namespace desktop
