// Qt's own texts (message-box buttons, file dialogs) in the program's
// language, from the translations Qt ships (qt6-translations-l10n).
//
//   CarregarTraducoesQt(app);   // "Cancel" -> "Cancelar", "Yes" -> "Sim"
#pragma once

class QCoreApplication;
class QString;

// Installs Qt's translations for the locale (pt_BR by default) on the
// application; false when none are installed for it.
bool CarregarTraducoesQt(QCoreApplication &app, const QString &localidade);
bool CarregarTraducoesQt(QCoreApplication &app);
