// The message of a failed transfer (HTTPS, SMTP, a download), for a user:
// a first line in Portuguese that says what failed (a time-out, a refused
// connection, the server's certificate, a host not found, ...), from libcurl's
// code, and libcurl's own technical text as the second line. Every client of
// the program over libcurl words its failures here, so that one cause reads
// the same in every box.
//
//   FisCurl::MensagemDeFalha(CURLE_OPERATION_TIMEDOUT,
//                            u"Operation timed out after 5001 milliseconds with 0 bytes received"_s)
//   // "Tempo esgotado: o servidor não respondeu dentro do prazo\r\n"
//   // "Operation timed out after 5001 milliseconds with 0 bytes received"
//   FisCurl::MensagemDeFalha(CURLE_PEER_FAILED_VERIFICATION, tecnico, u"Erro ao baixar https://x/L.ZIP"_s,
//                            u"veja a chave ArquivoCA da seção ATUALIZACAO de vnRenova.ini"_s)
//   // "Erro ao baixar https://x/L.ZIP: certificado do servidor não confiável: ... falhou. Veja a chave
//   //  ArquivoCA da seção ATUALIZACAO de vnRenova.ini\r\n" + tecnico
#pragma once

#include <QString>

namespace FisCurl {

// What failed, in Portuguese, from libcurl's code (a CURLcode) and, where
// one code covers several causes (a refused recipient, a slow server), its
// technical text: "tempo esgotado: o servidor não respondeu dentro do prazo".
QString MotivoDaFalha(int codigoCurl, const QString &tecnico = QString());

// The whole message: `contexto` (what was being done; may be empty) and the
// reason on the first line, `dica` (a sentence on the setting to look at;
// may be empty) after it, then CR LF and the technical text (left out when
// empty).
QString MensagemDeFalha(int codigoCurl, const QString &tecnico, const QString &contexto = QString(),
                        const QString &dica = QString());

} // namespace FisCurl
