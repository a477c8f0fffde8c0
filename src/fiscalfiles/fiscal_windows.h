// The windows of the menu "ARQ. FISCAIS", registered with the window
// registry at start-up under their class names.
//
//   RegistrarJanelasArquivosFiscais(ProgramFolder(), SettingsFileName());
//   ShowRegisteredWindow("TfrmSintegra", mainWindow);
#pragma once

#include <QString>

// programa: the program folder (files are written there); arquivoIni: the
// settings file that keeps the windows' complementary data.
void RegistrarJanelasArquivosFiscais(const QString &programa, const QString &arquivoIni);
