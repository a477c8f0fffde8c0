/*
 * Checks four kinds of product numbers and cuts one element out of an XML text. The number checks
 * look at length and characters before reading fixed positions; two of them also compare a year
 * with the system clock, so their answer for the same number can change with time. Check digits
 * are recomputed from the digits before them through the shared modulus-11 calculator.
 */
#include "fiscal/validation/dfe_util.h"

#include "fiscal/validation/check_digit.h"
#include "fiscal/core/date_time.h"
#include "fiscal/util/fis_util_text.h"
#include "fiscal/util/fis_util_search.h"
#include "fiscal/util/fis_util_xml.h"

namespace FisDFeUtil {

namespace {

int AnoCorrente2Digitos()
{
    int ano, mes, dia;
    DecodeDate(Date(), ano, mes, dia);
    return ano % 100;
}

// posicao counts from 1, and all digits before it are weighed. For position 9 the first eight give
// the digit that the ninth must equal.
bool DigitoConfere(const QString &digitos, qsizetype posicao, int pesoInicial, int pesoFinal)
{
    return FisValidador::Modulo11(digitos.left(posicao - 1), pesoInicial, pesoFinal) == digitos.mid(posicao - 1, 1);
}

} // namespace

bool ValidaRE(const QString &numero)
{
    if (numero.isEmpty() || numero == u"000000000000")
        return true;
    // Nothing is stripped here, so a number with punctuation is refused.
    if (numero.size() != 12 || !FisUtil::StrIsNumber(numero))
        return false;
    const int y = AnoCorrente2Digitos();
    const int ano = numero.left(2).toInt();
    const int serie = numero.mid(9, 3).toInt();
    return ano >= y - 1 && ano <= y + 1 && serie >= 1 && serie <= 999;
}

bool ValidaDrawback(const QString &numero)
{
    QString digitos = FisUtil::OnlyNumber(numero);
    // Eleven digits are taken as a number with a four-digit year: from 2024 only 24 is kept.
    if (digitos.size() == 11)
        digitos = digitos.mid(2);
    if (digitos.size() != 9)
        return false;
    const int y = AnoCorrente2Digitos();
    const int ano = digitos.left(2).toInt();
    return ano >= y - 2 && ano <= y + 2 && DigitoConfere(digitos, 9, 2, 9);
}

bool ValidaRECOPI(const QString &numero)
{
    const QString digitos = FisUtil::OnlyNumber(numero);
    // The second digit also covers the first. The length test comes first so that both positions
    // exist.
    return digitos.size() == 20 && DigitoConfere(digitos, 19, 1, 18) && DigitoConfere(digitos, 20, 1, 19);
}

bool ValidaNVE(const QString &nve)
{
    // The length test must stay first, as it guards the access to the first two characters.
    return nve.size() == 6 && FisUtil::CharIsAlpha(nve[0]) && FisUtil::CharIsAlpha(nve[1]) &&
           FisUtil::StrIsNumber(nve.mid(2));
}

QString ObterDFeXML(const QString &xml, const QString &elemento, const QString &namespaceURI)
{
    const QString declaracao = FisUtil::ObtemDeclaracaoXML(xml);
    QString resultado;

    // Matches only when xmlns follows the name directly; the branch below needs a start tag with
    // no attributes.
    const qsizetype inicio = xml.indexOf(u'<' + elemento + QStringLiteral(" xmlns"));
    if (inicio >= 0) {
        const QString fechamento = QStringLiteral("</") + elemento + u'>';
        const qsizetype fim = xml.indexOf(fechamento, inicio);
        // Without a closing tag the result stays empty.
        if (fim >= 0)
            resultado = xml.mid(inicio, fim + fechamento.size() - inicio);
    } else if (xml.contains(u'<' + elemento + u'>', Qt::CaseInsensitive)) {
        resultado = u'<' + elemento + QStringLiteral(" xmlns=\"") + namespaceURI + QStringLiteral("\">") +
                    FisUtil::LerTagXML(xml, elemento, true) + QStringLiteral("</") + elemento + u'>';
    }

    return resultado.isEmpty() ? QString() : declaracao + resultado;
}

} // namespace FisDFeUtil
