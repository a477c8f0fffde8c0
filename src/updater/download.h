// Downloads from the update server over HTTPS (libcurl): the server's
// certificate and host name verified against the system's CAs plus the file
// of the setting ArquivoCA, nothing below TLS 1.2, redirects to HTTPS only,
// the system's proxy (its environment variables). A download fails (ERenova)
// on an answer other than 200, an unreachable or untrusted server, no data
// for TempoLimite seconds or more than TempoTotal seconds in all; an archive
// also when its signature "<url>.sig" does not verify. A failed download
// leaves the destination as it was.
//
//   const TAjustesRenova a = LerAjustesRenova(pasta);
//   fDownloadVerificado(UrlDoServidor(a, "/sistemas/automatica/FISC_NF.zip"), pasta + "/LISTA_TEMP.ZIP", a);
#pragma once

#include "updater/ajustes_renova.h"

#include <QString>

class QIODevice;

// The server's base address followed by the path; raises ERenova when the
// setting is empty or is not an https address.
QString UrlDoServidor(const TAjustesRenova &ajustes, const QString &caminho);

// Writes the answer to `destino`; at most `limite` bytes when not negative.
void fDownloadArquivo(const QString &url, QIODevice &destino, const TAjustesRenova &ajustes, qint64 limite = -1);

// Downloads the archive beside its destination, checks its signature with the
// setting ChavePublica and only then puts it under the destination's name.
void fDownloadVerificado(const QString &url, const QString &destino, const TAjustesRenova &ajustes);
