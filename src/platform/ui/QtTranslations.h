#pragma once

namespace ui {

// Qt's own texts (box buttons, file dialogs, command-line help and errors)
// in Brazilian Portuguese, from the Qt translations the system installs
// (Debian: qt6-translations-l10n), whatever the user's locale. Needs a
// QCoreApplication; false when the catalogue is not installed (Qt's texts
// then stay in English).
bool installQtTranslations();

} // namespace ui
