/*
 * Builds, checks and takes apart access keys as text. Outside text passes through LimparChave
 * first, so the fixed offsets used afterwards count key characters and not separators.
 * GerarChaveAcesso joins the fields into 43 characters and GerarDigito supplies the last;
 * ValidarChave recomputes that digit and then checks the fields. The extraction routines slice by
 * offset, and some change their offsets when Modelo59 recognises the key.
 */
#include "fiscal/validation/access_key.h"

#include "fiscal/validation/check_digit.h"
#include "fiscal/core/cp1252.h"
#include "fiscal/util/fis_util_text.h"
#include "fiscal/validation/layout_code_checks.h"
#include "fiscal/validation/tax_id_validation.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <algorithm>

namespace FisDFeUtil {

QString LimparChave(const QString &texto)
{
    QString limpa;
    limpa.reserve(texto.size());
    for (const QChar c : texto) {
        const QChar u = c.unicode() >= u'a' && c.unicode() <= u'z' ? QChar(c.unicode() - 0x20) : c;
        // A letter counts only once a digit has been kept: "NFe3521" gives "3521".
        if (FisUtil::CharIsNum(u) || (!limpa.isEmpty() && FisValidador::ValorAlfanumerico(u) >= 0))
            limpa += u;
    }
    return limpa;
}

namespace {

// [0-9]{6}[A-Z0-9]{12}[0-9]{26}, or its first 43 places.
bool FormaDaChave(const QString &c)
{
    for (qsizetype i = 0; i < c.size(); ++i)
        if (!(i >= 6 && i < 18 ? FisValidador::ValorAlfanumerico(c[i]) >= 0 : FisUtil::CharIsNum(c[i])))
            return false;
    return true;
}

} // namespace

bool ChaveComLetras(const QString &texto)
{
    return texto.size() == 44 && FormaDaChave(texto) &&
           std::any_of(texto.begin(), texto.end(), [](QChar c) { return !FisUtil::CharIsNum(c); });
}

} // namespace FisDFeUtil

namespace pcnAuxiliar {

using FisDFeUtil::FormaDaChave;

bool GerarDigito(int &digito, const QString &chave)
{
    const QString caracteres = FisDFeUtil::LimparChave(chave);
    digito = 0;
    if (caracteres.size() < 43)
        return false;
    FisValidador::TFisCalcDigito calc;
    // Longer text still gets the digit of its first 43 characters, although the result is then
    // false.
    calc.Documento = caracteres.left(43);
    calc.Alfanumerico = true;
    calc.Calcular();
    digito = calc.DigitoFinal();
    return caracteres.size() == 43;
}

bool ValidarChave(const QString &chave)
{
    const QString caracteres = FisDFeUtil::LimparChave(chave);
    if (caracteres.size() != 44 || !FormaDaChave(caracteres))
        return false;
    int digito = 0;
    // The pattern check above guarantees that the last place is a digit, so toInt cannot fail
    // here.
    if (!GerarDigito(digito, caracteres.left(43)) || digito != caracteres.right(1).toInt())
        return false;
    if (!ValidarCodigoUF(caracteres.left(2).toInt()) || !ValidarAAMM(caracteres.mid(2, 4)))
        return false;
    const int serie = caracteres.mid(22, 3).toInt();
    // A CPF fills the last 11 of the 14 places that start at offset 6, hence offset 9.
    if (serie >= 920 && serie <= 969)
        return ValidarCPF(caracteres.mid(9, 11));
    return ValidarCNPJ(caracteres.mid(6, 14));
}

} // namespace pcnAuxiliar

namespace FisDFeUtil {

namespace {

// 1234567 stands for the eight-digit code 01234567.
constexpr int kCodigosInvalidos[] = {
    0,        11111111, 22222222, 33333333, 44444444, 55555555, 66666666, 77777777, 88888888, 99999999,
    12345678, 23456789, 34567890, 45678901, 56789012, 67890123, 78901234, 89012345, 90123456, 1234567,
};

// The key's characters, or empty text.
QString Digitos(const QString &chave) { return LimparChave(chave); }

// Requires a fully valid key, so a damaged one with "59" in the model's place is read with the
// ordinary offsets.
bool Modelo59(const QString &digitos)
{
    return pcnAuxiliar::ValidarChave(digitos) && digitos.mid(20, 2) == u"59";
}

} // namespace

bool ValidarCodigoDFe(int codigo, int numeroDocumento)
{
    if (codigo == numeroDocumento)
        return false;
    for (int invalido : kCodigosInvalidos)
        if (codigo == invalido)
            return false;
    return true;
}

int GerarCodigoDFe(int numeroDocumento)
{
    int codigo;
    // The upper bound is exclusive; draws repeat until one passes, so the result is never 0 or the
    // document number.
    do
        codigo = static_cast<int>(QRandomGenerator::system()->bounded(99999999));
    while (!ValidarCodigoDFe(codigo, numeroDocumento));
    return codigo;
}

QString GerarChaveAcesso(int codigoUF, TDateTime dataEmissao, const QString &cnpjCpf, int serie, int numero,
                         int tipoEmissao, int codigo, int modelo)
{
    // -1 is folded into 0 before the test, so both are drawn; -5 reaches the last branch and stays
    // 0.
    if (codigo == -1)
        codigo = 0;
    if (codigo == 0)
        codigo = GerarCodigoDFe(numero);
    else if (codigo < -1)
        codigo = 0;

    int ano, mes, dia;
    DecodeDate(dataEmissao, ano, mes, dia);

    QString chave;
    // The widths add up to 43: 2+2+2+14+2+3+9+1+8, leaving one place for the digit.
    chave.reserve(44);
    chave += FisUtil::IntToStrZero(codigoUF, 2);
    chave += FisUtil::IntToStrZero(ano % 100, 2);
    chave += FisUtil::IntToStrZero(mes, 2);
    // An 11-digit CPF gains three leading zeros and so lands at offset 9, where ValidarChave reads
    // it.
    chave += FisUtil::PadLeft(FisValidador::LimparCNPJouCPF(cnpjCpf), 14, u'0');
    chave += FisUtil::IntToStrZero(modelo, 2);
    chave += FisUtil::IntToStrZero(serie, 3);
    chave += FisUtil::IntToStrZero(numero, 9);
    chave += FisUtil::IntToStrZero(tipoEmissao, 1);
    chave += FisUtil::IntToStrZero(codigo, 8);
    int digito = 0;
    pcnAuxiliar::GerarDigito(digito, chave);
    return chave + QChar(u'0' + digito);
}

QString FormatarChaveAcesso(const QString &chave)
{
    const QString digitos = Digitos(chave);
    QString r;
    r.reserve(digitos.size() + digitos.size() / 4);
    for (qsizetype i = 0; i < digitos.size(); i += 4) {
        if (i > 0)
            r += u' ';
        r += digitos.mid(i, 4);
    }
    return r;
}

QString FormatarNumeroDocumentoFiscal(const QString &numero)
{
    const QString n = FisUtil::Poem_Zeros(numero, 9);
    return n.left(3) + u'.' + n.mid(3, 3) + u'.' + n.mid(6, 3);
}

QString CalcularHashCSRT(const QString &csrt, const QString &chave)
{
    // The hash depends on the order: the code goes before the key. Base64 is taken of the 20 raw
    // digest bytes, not of their hex form.
    const QByteArray digest = QCryptographicHash::hash(ToCp1252(csrt + chave), QCryptographicHash::Sha1);
    return QString::fromLatin1(digest.toBase64());
}

QString ExtrairModeloChaveAcesso(const QString &chave)
{
    const QString digitos = Digitos(chave);
    return pcnAuxiliar::ValidarChave(digitos) ? digitos.mid(20, 2) : QString();
}

int ExtrairUFChaveAcesso(const QString &chave) { return Digitos(chave).left(2).toInt(); }

QString ExtrairCNPJChaveAcesso(const QString &chave) { return Digitos(chave).mid(6, 14); }

int ExtrairSerieChaveAcesso(const QString &chave)
{
    const QString digitos = Digitos(chave);
    // Model 59 has nine digits at offset 22 where the other keys have a three-digit series.
    return Modelo59(digitos) ? digitos.mid(22, 9).toInt() : digitos.mid(22, 3).toInt();
}

int ExtrairTipoEmissaoChaveAcesso(const QString &chave)
{
    const QString digitos = Digitos(chave);
    // Offset 34 follows the series (22-24) and the number (25-33); for model 59 the result is
    // fixed at 0.
    return Modelo59(digitos) ? 0 : digitos.mid(34, 1).toInt();
}

int ExtrairCodigoChaveAcesso(const QString &chave)
{
    const QString digitos = Digitos(chave);
    // Both slices end at offset 42, just before the check digit: six places from 37, or eight from
    // 35.
    return Modelo59(digitos) ? digitos.mid(37, 6).toInt() : digitos.mid(35, 8).toInt();
}

int ExtrairDigitoChaveAcesso(const QString &chave) { return Digitos(chave).right(1).toInt(); }

} // namespace FisDFeUtil
