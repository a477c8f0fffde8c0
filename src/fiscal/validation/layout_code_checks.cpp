#include "fiscal/validation/layout_code_checks.h"

#include "fiscal/util/fis_util_text.h"
#include "fiscal/util/pcn_auxiliar.h"
#include "fiscal/codes/states.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace pcnAuxiliar {

namespace {

// Besides the 27 states of the state table: 90 and 91 stand for DF, and
// "EX" (abroad) is an abbreviation.
constexpr int kCodigosDF[] = {90, 91};
constexpr QStringView kUFExterior = u"EX";

bool CodigoDF(int codigo)
{
    return std::find(std::begin(kCodigosDF), std::end(kCodigosDF), codigo) != std::end(kCodigosDF);
}

// Index of the state code in the state table, or -1.
int IndiceUF(int codigo)
{
    for (int i = 0; i < int(std::size(pcnConversao::DFeUFCodigo)); ++i)
        if (pcnConversao::DFeUFCodigo[i] == codigo)
            return i;
    return -1;
}

// Municipalities whose check digit does not follow the rule.
constexpr int kMunicipiosExcecao[] = {2201919, 2202251, 2201988, 2611533, 3117836,
                                      3152131, 4305871, 5203939, 5203962};

// The country codes of the NF-e layout.
constexpr short kPaises[] = {
    132,  7560, 175,  230,  370,  400,  418,  434,  477,  531,  590,  639,  647,  655,  698,  728,
    736,  779,  809,  817,  833,  850,  876,  884,  2291, 906,  973,  981,  1015, 1058, 1082, 1112,
    310,  1155, 1198, 1279, 1457, 1414, 1490, 1511, 1546, 1376, 1538, 7889, 1589, 1600, 1635, 5118,
    7412, 1651, 1694, 1732, 1775, 8885, 1830, 1872, 1902, 1937, 1961, 1988, 1953, 1996, 2321, 7838,
    2356, 2402, 6874, 2445, 2399, 2437, 2470, 2461, 2453, 2496, 2518, 2534, 2550, 2593, 8702, 2674,
    2712, 1619, 2755, 2810, 2852, 2895, 2917, 2933, 2976, 3018, 3050, 3093, 3131, 3174, 1504, 3379,
    3255, 3298, 3344, 3310, 3417, 3450, 3514, 3557, 3573, 3611, 3654, 3727, 3697, 3751, 3794, 3832,
    3867, 3913, 3999, 1508, 3964, 4030, 4111, 4200, 4235, 4260, 4278, 4316, 4340, 4383, 4405, 4421,
    4456, 4472, 4499, 4502, 4525, 4553, 4588, 4618, 4642, 4677, 3595, 4723, 4740, 4766, 4774, 4855,
    4880, 4936, 930,  4995, 4901, 5053, 4944, 4952, 4979, 4985, 5010, 5070, 5088, 5177, 5215, 5258,
    5282, 5312, 5355, 5380, 5428, 5487, 5568, 5665, 5738, 5754, 5800, 5452, 5762, 5860, 5894, 5932,
    5991, 6033, 6114, 6076, 6238, 6254, 6289, 6408, 6475, 6602, 6700, 6750, 6769, 6858, 6781, 6777,
    6904, 6912, 6971, 7102, 7153, 6955, 7005, 7056, 7285, 7358, 7370, 7315, 7447, 7480, 7501, 7544,
    7595, 7641, 7676, 7706, 7722, 7765, 7803, 7919, 7820, 7951, 8001, 8109, 8052, 8150, 8206, 8230,
    8249, 8273, 8281, 8311, 8338, 8451, 8478, 5517, 8486, 8508, 8583, 8630, 8664, 8737, 8907, 6653,
};
static_assert(std::size(kPaises) == 240);

// The municipal service list as ranges of item numbers without the dot.
struct Faixa {
    short de, ate;
};
constexpr Faixa kListaServicos[] = {
    {101, 108},   {201, 201},   {302, 305},   {401, 423},   {501, 509},   {601, 605},   {701, 713},
    {716, 722},   {801, 802},   {901, 903},   {1001, 1010}, {1101, 1104}, {1201, 1217}, {1302, 1305},
    {1401, 1413}, {1501, 1518}, {1601, 1601}, {1701, 1706}, {1708, 1724}, {1801, 1801}, {1901, 1901},
    {2001, 2003}, {2101, 2101}, {2201, 2201}, {2301, 2301}, {2401, 2401}, {2501, 2504}, {2601, 2601},
    {2701, 2701}, {2801, 2801}, {2901, 2901}, {3001, 3001}, {3101, 3101}, {3201, 3201}, {3301, 3301},
    {3401, 3401}, {3501, 3501}, {3601, 3601}, {3701, 3701}, {3801, 3801}, {3901, 3901}, {4001, 4001},
};

constexpr int ListaServicosTamanho()
{
    int n = 0;
    for (const Faixa &f : kListaServicos)
        n += f.ate - f.de + 1;
    return n;
}
static_assert(ListaServicosTamanho() == 193);

int Digito(QChar c) { return c.unicode() - u'0'; }

} // namespace

bool ValidarCodigoUF(int codigo) { return CodigoDF(codigo) || IndiceUF(codigo) >= 0; }

bool ValidarUF(const QString &uf)
{
    return uf == kUFExterior || pcnConversao::UFtoCUF(uf) >= 0;
}

QString CodigoParaUF(int codigo)
{
    if (CodigoDF(codigo))
        return QStringLiteral("DF");
    const int i = IndiceUF(codigo);
    return i < 0 ? QString() : pcnConversao::DFeUF[i].toString();
}

bool ValidarMunicipio(int codigo)
{
    if (codigo == 9999999)
        return true;
    // Seven digits; any other code fails every rule below.
    if (codigo < 1000000 || codigo > 9999999)
        return false;

    // A code that shares its first six digits with one of the exceptions is
    // valid only as that very exception.
    for (int excecao : kMunicipiosExcecao)
        if (codigo / 10 == excecao / 10)
            return std::find(std::begin(kMunicipiosExcecao), std::end(kMunicipiosExcecao), codigo) !=
                   std::end(kMunicipiosExcecao);

    if (!ValidarCodigoUF(codigo / 100000) || (codigo / 10) % 10000 == 0)
        return false;

    // Weights 1, 2, 1, 2, 1, 2 from the first digit; a two-digit product adds
    // the sum of its digits.
    int soma = 0;
    int resto = codigo / 10;
    for (int i = 6; i >= 1; --i, resto /= 10) {
        const int produto = (resto % 10) * (i % 2 == 0 ? 2 : 1);
        soma += produto < 10 ? produto : produto / 10 + produto % 10;
    }
    const int s = soma % 10;
    const int esperado = s == 0 ? 0 : 10 - s;
    return codigo % 10 == esperado;
}

int ValidarCodigoPais(int codigo)
{
    const QString texto = IntToStrZero(codigo, 4);
    if (!FisUtil::StrIsNumber(texto))
        return -1;
    const int quatro = texto.toInt();
    for (short p : kPaises)
        if (p == quatro)
            return 1;

    const int soma = Digito(texto[0]) * 4 + Digito(texto[1]) * 3 + Digito(texto[2]) * 2;
    const int r = soma % 11;
    const int esperado = (r == 0 || r == 1) ? 0 : 11 - r;
    return Digito(texto[3]) == esperado ? 0 : -1;
}

bool ValidarCListServ(int codigo)
{
    for (const Faixa &f : kListaServicos)
        if (codigo >= f.de && codigo <= f.ate)
            return true;
    return false;
}

bool ValidarAAMM(const QString &aamm)
{
    if (aamm.size() != 4 || !FisUtil::StrIsNumber(aamm))
        return false;
    const int mes = aamm.mid(2, 2).toInt();
    return mes >= 1 && mes <= 12;
}

bool ValidarMod(int modelo, double versao)
{
    if (!std::isnan(versao) && versao >= 4.00)
        return modelo == 1 || modelo == 2;
    return modelo == 1;
}

bool ValidarISUF(const QString &isuf)
{
    if (FisUtil::OnlyNumber(isuf).size() < 9)
        return false;
    // A formatted registration (first nine characters not all digits) is
    // refused here rather than raising a conversion error in the writer.
    const QString nove = isuf.left(9);
    if (!FisUtil::StrIsNumber(nove))
        return false;

    int soma = 0;
    for (int i = 0; i < 8; ++i)
        soma += Digito(nove[i]) * (9 - i);
    int d = 11 - soma % 11;
    if (d > 9)
        d = 0;
    return Digito(nove[8]) == d;
}

} // namespace pcnAuxiliar
