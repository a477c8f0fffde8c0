// The check of a downloaded archive: its detached Ed25519 signature (the 64
// bytes that `openssl pkeyutl -sign -rawin` writes, published beside it as
// "<archive>.sig") against the public key of a PEM file. Raises ERenova with
// the reason when the key is unusable or the signature does not match.
//
//   VerificaAssinatura("/opt/vnfiscor/.baixando", sig, "/opt/vnfiscor/vnRenova.pem", "FISC_NF.zip");
#pragma once

#include <QByteArray>
#include <QString>

// `nome` names the archive in the message.
void VerificaAssinatura(const QString &arquivo, const QByteArray &assinatura, const QString &arquivoChave,
                        const QString &nome);
