/*
 * Builds the reader's error in two forms: the bare reason, and the reason preceded by file, line
 * and record. The parts are also stored, so a caller need not take the message apart.
 */
#include "nfe/model/nfe_txt_reader_error.h"

namespace {

// Gives, for example, "Erro ao ler o arquivo TXT a.txt, linha 3 (registro I): motivo"; an empty
// file name or record is left out together with its punctuation.
QString Mensagem(const QString &arquivo, int linha, const QString &registro, const QString &motivo)
{
    QString m = QStringLiteral("Erro ao ler o arquivo TXT");
    if (!arquivo.isEmpty())
        m += u' ' + arquivo;
    m += QStringLiteral(", linha ") + QString::number(linha);
    if (!registro.isEmpty())
        m += QStringLiteral(" (registro ") + registro + u')';
    m += QStringLiteral(": ") + motivo;
    return m;
}

} // namespace

// The text goes to the base class as UTF-8, which Message() relies on when it decodes what().
ENFeRTXTException::ENFeRTXTException(const QString &motivo)
    : std::runtime_error(motivo.toStdString()), fMotivo(motivo)
{
}

ENFeRTXTException::ENFeRTXTException(const QString &arquivo, int linha, const QString &registro,
                                     const QString &motivo)
    : std::runtime_error(Mensagem(arquivo, linha, registro, motivo).toStdString()),
      fArquivo(arquivo),
      fLinha(linha),
      fRegistro(registro),
      fMotivo(motivo)
{
}
