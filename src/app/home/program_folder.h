// The program folder and the files the program keeps there: the folder is
// VNFISCOR_HOME when set, else the executable's folder; the settings file is
// named after the executable with the extension ".ini".
//
//   TMemIniFile ini(SettingsFileName());     // e.g. "/opt/vnfiscor/vnfiscor.ini"
//   QString list = ProgramFile("BD/MAQ. DESENVOLVEDOR.TXT");
#pragma once

#include <QString>

// The program folder, without a trailing "/".
QString ProgramFolder();
// A file of the program folder by its relative name.
QString ProgramFile(const QString &relativeName);
// The settings file: the executable's name with the extension ".ini".
QString SettingsFileName();
