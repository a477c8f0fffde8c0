// What the send roads make of the answer to one note sent in its own
// synchronous batch: the status an NFC-e is stored with, and the boxes that
// say in Portuguese what became of the note where the authority's own text
// does not (the batch refused whole with 452 or 776, an answer lost and
// settled by a protocol query), the technical text as their last line.
//
//   StatusNFCeAposEnvio(false, true, 0);            // "CONTIGENCIA": printed offline, not yet judged
//   MensagemLoteRecusado(776, motivo, "SP", "NFC-e 000042", "FICOU PENDENTE");
//   // "A SEFAZ DE SP NÃO OFERECE A RESPOSTA SÍNCRONA (776) ..."
#pragma once

#include <QString>

// The NFCE_CAPA status after a send: "CONTIGENCIA" for a note issued
// offline now, or sent while printed in contingency and not judged (no
// protocol of its own, cStatNota 0: the batch refused whole, or no answer);
// "AUTORIZADA" for 100; else "PENDENTE".
QString StatusNFCeAposEnvio(bool emitidaOffline, bool impressaEmContingencia, int cStatNota);

// The box for a batch refused whole with a code that needs words of its own
// (452: the asynchronous answer asked for one note; 776: the state gives no
// synchronous answer), naming the note, what became of it (`situacao`, e.g.
// "FICOU PENDENTE, COM O MESMO NÚMERO") and what to do; empty for another code.
QString MensagemLoteRecusado(int cStat, const QString &xMotivo, const QString &uf, const QString &nota,
                             const QString &situacao);

// What a protocol query told of a note whose answer was lost.
enum class TConsultaPerdida { Autorizada, NaoRecebida, SemResposta };

// The box after an answer lost and settled by the query: authorised with its
// protocol, or not received (what became of the note in `situacao`); empty
// when the query told nothing (the transport's failure is shown instead).
// `tecnico` is the send's error text.
QString MensagemRespostaPerdida(TConsultaPerdida consulta, const QString &nota, const QString &protocolo,
                                const QString &situacao, const QString &tecnico);

// The box after an NF-e was sent: "NF-e AUTORIZADA" with its protocol, or,
// without one, built in contingency.
QString MensagemNFeEnviada(const QString &protocolo);

// "NFC-e 000042" / "NF-e 000123": a note named in a box.
QString NomeDaNota(int modelo, int numero);
