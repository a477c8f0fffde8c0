/*
 * Checks and rewrites the fields of an item row, and maps stored codes to lines of the lists. Each
 * field check follows one path: fLeValor reads the text, a failed read or a broken tax rule ends
 * in Recusa, and a good value goes through fTexto4 or fTexto2 into Aceita. Quantities and unit
 * prices are shown with four decimals, rates with two. Nothing is stored here; the separators come
 * in through `fs`, so reading and writing must be given the same one.
 */
#include "issuing/nfe_entry/item_rules.h"

#include "data/record_codes.h"
#include "fiscal/core/number_format.h"
#include "platform/ui/regional_settings.h"

namespace {

// A refusal carries no text, only the message. `limpaItem` is off unless asked for, and only the
// stock check asks for it.
TChecagemItem Recusa(const QString &mensagem, bool limpaItem = false)
{
    return {.aceita = false, .texto = {}, .mensagem = mensagem, .limpaItem = limpaItem};
}

TChecagemItem Aceita(const QString &texto)
{
    return {.aceita = true, .texto = texto, .mensagem = {}, .limpaItem = false};
}

// The CST is trimmed but otherwise compared whole, so " 010" matches "010" while "10" does not.
bool Entre(const QString &cst, std::initializer_list<const char16_t *> lista)
{
    for (const char16_t *c : lista)
        if (cst.trimmed() == QStringView(c))
            return true;
    return false;
}

}  // namespace

std::optional<Currency> fLeValor(const QString &texto, const TFormatSettings &fs)
{
    return TryReadCurrency(texto, 4, fs);
}

QString fTexto4(Currency valor, const TFormatSettings &fs)
{
    return FormatCurr(QStringLiteral(",0.0000"), valor, fs);
}

QString fTexto2(Currency valor, const TFormatSettings &fs)
{
    return FormatCurr(QStringLiteral(",0.00"), valor, fs);
}

TChecagemItem fChecaQuantidade(const QString &texto, Currency estoque, bool validaEstoque,
                               const TFormatSettings &fs)
{
    const auto q = fLeValor(texto, fs);
    if (!q)
        return Recusa(kQuantidadeInvalida);
    // The comparison is strict: with a stock of 2, a quantity of 2 passes and 3 is refused, which
    // also abandons the item. The stock is ignored when `validaEstoque` is off.
    if (validaEstoque && estoque < *q)
        return Recusa(kEstoqueNegativo, true);
    return Aceita(fTexto4(*q, fs));
}

TChecagemItem fChecaVUnit(const QString &texto, const TFormatSettings &fs)
{
    const auto v = fLeValor(texto, fs);
    return v ? Aceita(fTexto4(*v, fs)) : Recusa(kVUnitInvalido);
}

TChecagemItem fChecaIcms(const QString &texto, const QString &cst, const TFormatSettings &fs)
{
    const auto v = fLeValor(texto, fs);
    if (!v)
        return Recusa(kIcmsInvalido);
    // Only a rate above zero depends on the CST, so 0 passes with CST 040 while 18 is refused.
    if (*v > Currency() && !Entre(cst, {u"000", u"010", u"020", u"030", u"070"}))
        return Recusa(kAliquotaCst);
    return Aceita(fTexto2(*v, fs));
}

TChecagemItem fChecaIpi(const QString &texto, const TFormatSettings &fs)
{
    const auto v = fLeValor(texto, fs);
    return v ? Aceita(fTexto2(*v, fs)) : Recusa(kIpiInvalido);
}

TChecagemItem fChecaAliqST(const QString &texto, const QString &st, const QString &cst,
                           const TFormatSettings &fs)
{
    const auto v = fLeValor(texto, fs);
    if (!v)
        return Recusa(kAliqSTInvalida);
    const bool comST = st.trimmed() == u"S";
    // Zero is tested apart from positive rates because the messages differ: 0 with "S" gives
    // kAliqSTComST, while 18 with "S" and CST 060 falls to the next test and gives kAliqSTSemST.
    if (*v <= Currency() && comST)
        return Recusa(kAliqSTComST);
    if (*v > Currency() && !(comST && Entre(cst, {u"010", u"030", u"070"})))
        return Recusa(kAliqSTSemST);
    return Aceita(fTexto2(*v, fs));
}

QString fChecaRegistro(Currency aliqST, Currency icms)
{
    // fChecaIcms does not see the ST rate and fChecaAliqST does not see the ICMS rate, so the pair
    // can only be checked here. ST 18 with ICMS 0 gives the message; with ICMS 12 the result is
    // empty.
    return aliqST != Currency() && icms == Currency() ? kIcmsComST : QString();
}

// For a price of 10, 3 bars and 2.5 kg per bar, the result is 7.5 kg at 4.00 per kg, and the line
// total stays 30.00.
std::optional<TConversaoBarras> fConverteBarras(Currency preco, Currency quantidade, Currency coefi)
{
    return ConverteBarrasEmQuilos(preco, quantidade, coefi);
}

QString fCodigoAlinhado(const QString &codigo)
{
    // Trimming first lets a code that already has blanks be aligned afresh: " 12 " becomes eleven
    // blanks and "12".
    return CodigoProduto(codigo.trimmed());
}

QStringList fLinhasModIcms()
{
    // The blank choice comes first, so code n stands on line n + 1. fLinhaModalidade counts on
    // this order here and in fLinhasModST.
    return {QStringLiteral("  - NÃO GERAR MODALIDADE"), QStringLiteral("0 - MARGEM VALOR AGREGADO %"),
            QStringLiteral("1 - PAUTA"), QStringLiteral("2 - PREÇO TABELADO MAX. (VR)"),
            QStringLiteral("3 - VALOR DA OPERAÇÃO")};
}

QStringList fLinhasModST()
{
    return {QStringLiteral("  - NÃO GERA MODALIDADE"),       QStringLiteral("0 - PREÇO TABELADO OU MAX. SUGERIDO"),
            QStringLiteral("1 - LISTA NEGATIVA (VALOR)"),    QStringLiteral("2 - LISTA POSITIVA (VALOR)"),
            QStringLiteral("3 - LISTA NEUTRA (VALOR)"),      QStringLiteral("4 - MARGEM VALOR AGREGADO %"),
            QStringLiteral("5 - PAUTA (VALOR)")};
}

QStringList fLinhasCstIpi()
{
    return {QStringLiteral("50 - SAIDA TRIBUTADA"),     QStringLiteral("51 - SAIDA TRIB.  ALIQ. ZERO"),
            QStringLiteral("52 - SAIDA ISENTA "),       QStringLiteral("53 - SAIDA NÃO TRIBUTADA"),
            QStringLiteral("54 - SAIDA IMUNE"),         QStringLiteral("55 - SAIDA COM SUSPENSÃO"),
            QStringLiteral("99 - OUTRAS SAIDAS")};
}

QStringList fLinhasOrigem()
{
    return {QStringLiteral("0 - NAC. EX. IND. NOS COD. 3 A 5"),
            QStringLiteral("1 - EST. IMPORTAÇÃO DIRETA, EX. IND. NO COD. 6"),
            QStringLiteral("2 - EST. ADQ. MERC. INT. EXCETO IND. NO COD. 7"),
            QStringLiteral("3 - NAC. MERC. OU BENS COM CONT. DE IMPORTAÇÃO SU. A 40%"),
            QStringLiteral("4 - NAC. CUJA PROD. FEITA EM CONF. C/ PROC. PRODUTIVO"),
            QStringLiteral("5 - NAC. MERC. OU BENS COM CONT. DE IMPORTAÇÃO INF. OU IGUAL A 40%"),
            QStringLiteral("6 - EST. IMPORTAÇÃO DIRETA, SEM SIMILAR NACIONAL, CONSTANTE EM LISTA DA RESOLUÇÃO CAMEX"),
            QStringLiteral("7 - EST. ADIQUIRIDA NO MERCADO INTERNO, SEM SIMILAR NACIONAL, CONSTANTE NA LISTA DE RESOL"),
            QString()};
}

int fLinhaModalidade(const QString &codigo, int ultimo)
{
    const QString c = codigo.trimmed();
    if (c.size() == 1 && c[0] >= u'0' && c[0].unicode() <= u'0' + ultimo)
        return c[0].unicode() - u'0' + 1;
    return 0;
}

int fLinhaCstIpi(const QString &cst)
{
    const QStringList linhas = fLinhasCstIpi();
    for (int i = 0; i < linhas.size(); ++i)
        if (!cst.trimmed().isEmpty() && linhas[i].startsWith(cst.trimmed().left(2)))
            return i;
    return -1;
}
