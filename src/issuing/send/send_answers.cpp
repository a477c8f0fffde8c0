/*
 * Turns the answer to a sent note into the status to store and the text to show. The functions
 * work on their arguments alone, with no database, service or window, so the caller passes in
 * codes, reasons and names and shows or stores the result itself. An empty text from the refusal
 * and lost-answer messages means there is nothing special to say. Within a text, \r separates the
 * lines.
 */
#include "issuing/send/send_answers.h"

QString StatusNFCeAposEnvio(bool emitidaOffline, bool impressaEmContingencia, int cStatNota)
{
    // Tested first, so an offline issue keeps this status whatever code is passed with it.
    if (emitidaOffline)
        return QStringLiteral("CONTIGENCIA");
    if (cStatNota == 100)
        return QStringLiteral("AUTORIZADA");
    // Printed with its key, never judged: still to be transmitted as it is.
    if (impressaEmContingencia && cStatNota == 0)
        return QStringLiteral("CONTIGENCIA");
    // Any other code lands here, also for a note printed in contingency: with 204 it was answered,
    // so the test for 0 above fails.
    return QStringLiteral("PENDENTE");
}

QString MensagemLoteRecusado(int cStat, const QString &xMotivo, const QString &uf, const QString &nota,
                             const QString &situacao)
{
    // The three values go into a single arg call, so a percent sign followed by a digit inside
    // xMotivo is not taken for a placeholder, as it could be in chained calls.
    if (cStat == 452)
        return QStringLiteral("A SEFAZ RECUSOU O ENVIO DA %1 (452): FOI PEDIDA A RESPOSTA ASSÍNCRONA PARA UM LOTE DE "
                              "UMA SÓ NOTA\rA NOTA %2. ENVIE-A NOVAMENTE; SE A RECUSA SE REPETIR, ATUALIZE O "
                              "PROGRAMA OU PROCURE O SUPORTE.\r%3")
            .arg(nota, situacao, xMotivo);
    if (cStat == 776)
        return QStringLiteral("A SEFAZ DE %1 NÃO OFERECE A RESPOSTA SÍNCRONA (776): A %2 NÃO FOI AUTORIZADA\rA NOTA "
                              "%3. ENVIE-A NOVAMENTE MAIS TARDE; SE A RECUSA SE REPETIR, PROCURE O SUPORTE.\r%4")
            .arg(uf.isEmpty() ? QStringLiteral("SUA UF") : uf, nota, situacao, xMotivo);
    return QString();
}

QString MensagemRespostaPerdida(TConsultaPerdida consulta, const QString &nota, const QString &protocolo,
                                const QString &situacao, const QString &tecnico)
{
    const QString inicio = QStringLiteral("A RESPOSTA DA SEFAZ AO ENVIO DA %1 NÃO CHEGOU\r").arg(nota);
    switch (consulta) {
    case TConsultaPerdida::Autorizada:
        // arg applies to this literal alone, before the concatenation, so its %1 is the protocol
        // and not the note already filled into inicio.
        return inicio + QStringLiteral("A CONSULTA À SEFAZ CONFIRMOU: NOTA AUTORIZADA, PROTOCOLO %1\r%2")
                            .arg(protocolo, tecnico);
    case TConsultaPerdida::NaoRecebida:
        return inicio + QStringLiteral("A CONSULTA À SEFAZ MOSTROU QUE ELA NÃO A RECEBEU: A NOTA %1. ENVIE-A "
                                       "NOVAMENTE.\r%2")
                            .arg(situacao, tecnico);
    // Leaves the switch for the empty text at the end; inicio is dropped.
    case TConsultaPerdida::SemResposta:
        break;
    }
    return QString();
}

QString MensagemNFeEnviada(const QString &protocolo)
{
    return protocolo.isEmpty() ? QStringLiteral("NF-e EMITIDA EM CONTINGÊNCIA\rTRANSMITA-A À SEFAZ DENTRO DO PRAZO")
                               : QStringLiteral("NF-e AUTORIZADA\rPROTOCOLO: ") + protocolo;
}

QString NomeDaNota(int modelo, int numero)
{
    // Zeros fill up to six places and longer numbers are not cut: 42 gives 000042, 1234567 stays
    // whole. Any model other than 55 is named NFC-e.
    return QStringLiteral("%1 %2").arg(modelo == 55 ? QStringLiteral("NF-e") : QStringLiteral("NFC-e"))
        .arg(numero, 6, 10, QLatin1Char('0'));
}
