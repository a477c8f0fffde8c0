// The developer's list of databases, BD/MAQ. DESENVOLVEDOR.TXT in the
// program folder: lines "label: {host;path}". Choosing one writes its host
// and path into the settings file, read at the next start.
//
//   TBancoDesenv b = ExtraiBancoDesenv("TESTE: {LOCALHOST;C:\\BD\\NFCE.FDB}");
//   // b.Host == "LOCALHOST", b.Caminho == "C:\\BD\\NFCE.FDB"
//   GravarBancoDesenv(SettingsFileName(), b);
#pragma once

#include <QString>
#include <QStringList>

// The file of the list, under the program folder.
QString ArquivoBancosDesenv();

// Every line whose trimmed text is not empty, as read (Windows-1252, or
// UTF-8 after its byte-order mark). Raises std::runtime_error naming the
// file when it cannot be read.
QStringList LerBancosDesenv(const QString &fileName);

struct TBancoDesenv {
    QString Host;
    QString Caminho;
};

// The text after the first colon up to the last character (the closing
// brace), trimmed and without braces; the host is the part before the last
// ";" (after an earlier one), the path the part after it. Without ";" the
// host is empty.
TBancoDesenv ExtraiBancoDesenv(const QString &line);

// Writes camFDB and HostFDB of section PARAM_CONEXBD at once; the rest of the
// file is kept. Raises std::runtime_error when the file cannot be written.
void GravarBancoDesenv(const QString &settingsFile, const TBancoDesenv &banco);
