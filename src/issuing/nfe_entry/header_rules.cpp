/*
 * Turns the typed text of the invoice header into padded codes, verdicts and search keys, keeping
 * no state between calls. fZerosAEsquerda is the shared base: fComZeros falls back to the typed
 * text when it yields nothing, and fBuscaTransportadora uses it for a carrier code once the text
 * is ruled out as a CPF or CNPJ. fEscolhaInd reads its value out of the lines of fLinhasListaInd,
 * so that list and the refused index must change together.
 */
#include "issuing/nfe_entry/header_rules.h"

#include "fiscal/core/date_format.h"
#include "fiscal/validation/tax_id_validation.h"

#include <QRegularExpression>

std::optional<QString> fZerosAEsquerda(const QString &texto, int largura)
{
    bool ok = false;
    const qlonglong numero = texto.trimmed().toLongLong(&ok);
    // toLongLong clears `ok` for empty text, letters and numbers beyond 64 bits, so none of these
    // is padded. Zero passes: "0" at width 5 gives "00000".
    if (!ok || numero < 0)
        return std::nullopt;
    // The width is a minimum and cuts nothing: 123456 at width 5 keeps its six digits.
    return QStringLiteral("%1").arg(numero, largura, 10, QChar(u'0'));
}

QString fComZeros(const QString &texto, int largura)
{
    return fZerosAEsquerda(texto, largura).value_or(texto);
}

bool fClienteBloqueado(const QString &tipo)
{
    return tipo.trimmed() == u"B";
}

bool fDataSaidaAceita(const QString &texto)
{
    // Compared untrimmed, so only the untouched mask counts as empty; a partly filled one goes on
    // to the date parser.
    if (texto == u"  /  /    ")
        return true;
    TDateTime data;
    return TryStrToDate(texto, data, TFormatSettings{});
}

QStringList fLinhasListaDBA()
{
    return {
        QStringLiteral("00 - NÃO GEROU C. CREDITO"),
        QStringLiteral("01 - VISA"),
        QStringLiteral("02 - MASTERCARD"),
        QStringLiteral("03 - AMERICAN EXPRESS"),
        QStringLiteral("04 - SOROCRED"),
        QStringLiteral("05 - DINER CLUB"),
        QStringLiteral("06 - ELO"),
        QStringLiteral("07 - HYPERCARD"),
        QStringLiteral("08 - AURA"),
        QStringLiteral("09 - CABAL"),
        QStringLiteral("99 - OUTROS"),
    };
}

QStringList fLinhasListaInd()
{
    return {
        QStringLiteral("0 - NÃO SE APLICA (EX. NF COMPLEMENTAR OU AJUSTE)"),
        QStringLiteral("1 - OPERAÇÃO PRESENCIAL"),
        QStringLiteral("2 - OPERAÇÃO NÃO PRESENCIAL (INTERNET)"),
        QStringLiteral("3 - OPERAÇÃO NÃO PRESENCIAL (TELEFONICO)"),
        QStringLiteral("4 - NFCE (OPERAÇÃO COM ENTREGA EM DOMICILIO)"),
        QStringLiteral("9 - OPERAÇÃO NÃO PRESENCIA, OUTROS"),
        QStringLiteral("OBS.: NFCE ACEITA SOMENTE OP 1-4"),
    };
}

QString fEscolhaDBA(const QString &linha)
{
    return linha.left(2);
}

TEscolhaInd fEscolhaInd(int indice)
{
    // Counted from 0, the place of the "OBS.:" line. A line inserted above it must move this
    // number too, or the note would be accepted with the value "OB".
    static constexpr int kLinhaNota = 6;
    const QStringList linhas = fLinhasListaInd();
    if (indice == kLinhaNota || indice < 0 || indice >= linhas.size())
        return {false, {}, QStringLiteral("Opção Invalida")};
    return {true, linhas.at(indice).left(2).trimmed(), {}};
}

TBuscaTransportadora fBuscaTransportadora(const QString &texto)
{
    static constexpr int kLarguraCodigo = 5;
    static const QRegularExpression kPontuado(QStringLiteral("^[0-9A-Za-z./ -]+$"));
    static const QRegularExpression kCNPJ(QStringLiteral("^[0-9A-Z]{12}[0-9]{2}$"));
    static const QRegularExpression kCPF(QStringLiteral("^[0-9]{11}$"));
    const QString limpo = FisValidador::LimparCNPJouCPF(texto);
    // A name may look like a CNPJ with letters: such a one must be valid.
    const bool documento =
        kPontuado.match(texto.trimmed()).hasMatch() &&
        (kCPF.match(limpo).hasMatch() ||
         (kCNPJ.match(limpo).hasMatch() &&
          (!FisValidador::CNPJAlfanumerico(limpo) || FisValidador::ValidarCNPJ(limpo).isEmpty())));
    if (documento)
        return {texto.trimmed(), std::nullopt, limpo};
    std::optional<QString> codigo = fZerosAEsquerda(texto, kLarguraCodigo);
    // The size is that of the rewritten number, not of the typing: "0000012" becomes "00012" and
    // stays, while "123456" is dropped.
    if (codigo && codigo->size() > kLarguraCodigo)
        codigo.reset();   // longer than any code: a CNPJ fragment or a name only
    return {texto.trimmed(), codigo, std::nullopt};
}
