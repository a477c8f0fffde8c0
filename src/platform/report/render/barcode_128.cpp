/*
 * Turns a text into Code 128 bars, each a start and a width given as fractions of the symbol. Text
 * with a capital letter goes first to the encoder here, whose symbol values are then looked up in
 * the width table. When that encoder yields no symbols, or the text has no capital letter, libzint
 * encodes it. Both ways give the bars from left to right.
 */
#include "platform/report/render/barcode_128.h"

#include "platform/report/report_error.h"

#include <zint.h>

#include <algorithm>
#include <memory>

namespace Report {

namespace {

// The widths of each symbol's bars and spaces, bar first, by value (the
// standard Code 128 table); Stop has a seventh, a bar.
constexpr const char *kLarguras[] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232", "2331112",
};

// What a value means depends on the set in force: 99 switches to C from set A, but within set C it
// is the digit pair 99.
constexpr int kCodeC = 99, kCodeA = 101, kStartA = 103, kStartC = 105, kStop = 106;

bool Digito(QChar c) { return c >= u'0' && c <= u'9'; }

// Digits in a row from position i.
qsizetype Sequencia(const QString &v, qsizetype i)
{
    qsizetype f = i;
    while (f < v.size() && Digito(v[f]))
        ++f;
    return f - i;
}

// A set-A character's value: ASCII 32 to 95 less 32.
int ValorA(QChar c) { return c.unicode() - 32; }

QList<QPair<double, double>> BarrasZint(const QString &valor)
{
    std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> s(ZBarcode_Create(), &ZBarcode_Delete);
    if (!s)
        throw EReport(QStringLiteral("Sem memória para o código de barras"));
    s->symbology = BARCODE_CODE128;
    s->input_mode = UNICODE_MODE;
    s->show_hrt = 0;
    const QByteArray utf8 = valor.toUtf8();
    const int erro = ZBarcode_Encode_and_Buffer_Vector(
        s.get(), reinterpret_cast<const unsigned char *>(utf8.constData()), int(utf8.size()), 0);
    // Codes below ZINT_ERROR are warnings and pass; the width test keeps the divisions below from
    // dividing by zero.
    if (erro >= ZINT_ERROR || !s->vector || s->vector->width <= 0)
        throw EReport(QStringLiteral("Código de barras \"%1\" inválido: %2").arg(valor, QString::fromLatin1(s->errtxt)));
    QList<QPair<double, double>> barras;
    const double largura = s->vector->width;
    for (const zint_vector_rect *r = s->vector->rectangles; r; r = r->next)
        barras.append({r->x / largura, r->width / largura});
    // Pairs compare by start first, so the leftmost bar leads.
    std::sort(barras.begin(), barras.end());
    return barras;
}

} // namespace

QVector<int> SimbolosCode128CA(const QString &valor)
{
    const bool valido = !valor.isEmpty() && std::all_of(valor.begin(), valor.end(), [](QChar c) {
        return Digito(c) || (c >= u'A' && c <= u'Z');
    });
    if (!valido)
        return {};
    QVector<int> s;
    // Starting in set C costs no switch symbol, so two digits are enough here, while a later
    // switch asks for more.
    bool emC = Sequencia(valor, 0) >= 2;
    s << (emC ? kStartC : kStartA);
    for (qsizetype i = 0; i < valor.size();) {
        const qsizetype n = Sequencia(valor, i);
        if (emC) {
            if (n >= 2) {
                s << valor.mid(i, 2).toInt();
                i += 2;
            } else {
                // One digit left before a letter, or a letter: set A.
                s << kCodeA;
                // Nothing is consumed: the next pass meets the same character with a run below
                // two, so it is written in A and cannot switch straight back.
                emC = false;
            }
            continue;
        }
        if (n >= 4 || (n >= 2 && i + n == valor.size())) {
            // An odd run gives its first digit to A so that the rest pairs up: a closing 123
            // becomes 17, Code C, 23.
            if (n % 2 == 1)
                s << ValorA(valor[i++]);
            s << kCodeC;
            emC = true;
            continue;
        }
        s << ValorA(valor[i++]);
    }
    // The start value counts once and each later value by its position: A123 gives 103 + 1*33 +
    // 2*17 + 3*99 + 4*23 = 559, and 559 % 103 = 44.
    int soma = s[0];
    for (qsizetype i = 1; i < s.size(); ++i)
        soma += int(i) * s[i];
    s << soma % 103 << kStop;
    return s;
}

// Each value indexes the width table directly, so it must lie in 0 to 106.
QList<QPair<double, double>> BarrasDosSimbolos(const QVector<int> &simbolos)
{
    QList<QPair<double, double>> barras;
    // Summed first because each fraction needs it: A123 has six symbols of 11 modules and a Stop
    // of 13, 79 in all, so its first bar is 2/79 wide.
    int total = 0;
    for (int s : simbolos)
        for (const char *w = kLarguras[s]; *w; ++w)
            total += *w - '0';
    int x = 0;
    for (int s : simbolos) {
        bool barra = true;
        for (const char *w = kLarguras[s]; *w; ++w, barra = !barra) {
            const int largura = *w - '0';
            if (barra)
                barras.append({double(x) / total, double(largura) / total});
            x += largura;
        }
    }
    return barras;
}

QList<QPair<double, double>> BarrasCode128(const QString &valor)
{
    const bool letra = std::any_of(valor.begin(), valor.end(), [](QChar c) { return c >= u'A' && c <= u'Z'; });
    const QVector<int> simbolos = letra ? SimbolosCode128CA(valor) : QVector<int>();
    return simbolos.isEmpty() ? BarrasZint(valor) : BarrasDosSimbolos(simbolos);
}

} // namespace Report
