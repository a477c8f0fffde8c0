/*
 * Runs the validation of one document: the text is cleaned, the rule for its kind is applied, and
 * the outcome is reported by return value, message, handler or exception. The rules share their
 * state with Validar through the members: they work on the cleaned number, and an empty message
 * afterwards means acceptance. ValidarDocumento packs the sequence into one call with an object of
 * its own.
 */
#include "fiscal/validation/document_validator.h"

#include "fiscal/core/text_trim.h"

#include <algorithm>
#include <stdexcept>

namespace FisValidador {

namespace {

QString NomeDoTipo(TFisValTipoDocto tipo)
{
    switch (tipo) {
    case docCPF: return QStringLiteral("CPF");
    case docCNPJ: return QStringLiteral("CNPJ");
    case docUF: return QStringLiteral("UF");
    case docInscEst: return QStringLiteral("Inscrição Estadual");
    case docCEP: return QStringLiteral("CEP");
    case docGTIN: return QStringLiteral("GTIN");
    }
    return QString();
}

// Thrown whatever RaiseExcept says, and without calling the error handler.
[[noreturn]] void TipoInvalido()
{
    throw std::runtime_error("Tipo de documento informado inválido!");
}

} // namespace

TFisValidador::TFisValidador(TComponent *AOwner) : TFisComponent(AOwner), fIgnorarChar(QStringLiteral("./-")) {}

QString TFisValidador::Limpar(const QString &texto) const
{
    // Written in place; the few characters to ignore looked at here, and
    // ASCII upper-cased here too.
    const QStringView ignorar(fIgnorarChar);
    // Sized for the case where nothing is dropped; the unwritten tail is cut off by truncate below
    // before anything reads it.
    QString limpo(texto.size(), Qt::Uninitialized);
    QChar *d = limpo.data();
    for (const QChar c : texto) {
        if (std::find(ignorar.begin(), ignorar.end(), c) != ignorar.end())
            continue;
        const char16_t u = c.unicode();
        *d++ = u < 0x80 ? QChar(u >= u'a' && u <= u'z' ? char16_t(u - 0x20) : u) : c.toUpper();
    }
    limpo.truncate(d - limpo.constData());
    // Trimmed last, so a space that dropping a character leaves at an end goes too: "- 12" becomes
    // "12".
    return Trim(limpo);
}

void TFisValidador::SetDocumento(const QString &documento)
{
    // Setting the same text again keeps the last message and digits.
    if (documento == fDocumento)
        return;
    fDocumento = documento;
    fMsgErro = QStringLiteral("Função Validar não foi chamada");
    fDigitoCalculado.clear();
    fDoctoValidado = Limpar(documento);
}

bool TFisValidador::Validar()
{
    fMsgErro.clear();
    fDigitoCalculado.clear();
    // Cleaned again from the original text, because a rule may have padded the stored number and
    // IgnorarChar may have changed since SetDocumento.
    fDoctoValidado = Limpar(fDocumento);

    if (fDoctoValidado.isEmpty()) {
        if (fPermiteVazio)
            return true;
        fMsgErro = NomeDoTipo(fTipoDocto) + QStringLiteral(" não pode ser vazio.");
    } else {
        switch (fTipoDocto) {
        case docCPF: RegraCPF(); break;
        case docCNPJ: RegraCNPJ(); break;
        case docUF: RegraUF(fDoctoValidado); break;
        case docInscEst: RegraInscEst(); break;
        case docCEP: RegraCEP(); break;
        case docGTIN: RegraGTIN(); break;
        default: TipoInvalido();
        }
    }

    if (fMsgErro.isEmpty())
        return true;
    // The handler runs before the exception, so it is told of the refusal in either mode.
    if (fOnMsgErro)
        fOnMsgErro(fMsgErro);
    if (fRaiseExcept)
        throw std::runtime_error(fMsgErro.toStdString());
    return false;
}

QString ValidarDocumento(TFisValTipoDocto tipo, const QString &documento, const QString &complemento)
{
    TFisValidador validador;
    validador.SetRaiseExcept(false);
    validador.SetPermiteVazio(false);
    validador.SetTipoDocto(tipo);
    validador.SetDocumento(documento);
    validador.SetComplemento(complemento);
    return validador.Validar() ? QString() : validador.MsgErro();
}

} // namespace FisValidador
