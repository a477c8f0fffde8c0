/*
 * Computes the counter's amounts from the texts on screen and in the item and payment lists. Texts
 * are read into Currency, computed in whole units and written back through Texto, so no binary
 * floating point takes part. The list sums share one walk that returns the cursor to its row. The
 * closing computation keeps the exact total as a 128-bit fraction and rounds only the results it
 * hands out.
 */
#include "app/counter/counter_math.h"

#include "fiscal/core/convert_error.h"
#include "fiscal/core/number_format.h"
#include "platform/dataset/client_data_set.h"
#include "platform/ui/regional_settings.h"

#include <algorithm>
#include <array>

namespace Counter {

namespace {

using int128 = __int128;

// The value num / den (num in units of 1/den) rounded to n decimals.
Currency Racional(int128 num, int128 den, int decimals)
{
    return Currency::FromQuotient(num, den, decimals);
}

// Calls valor once per row with the cursor on that row, so the function passed in reads the
// current fields. An empty list gives T's zero value.
template <typename T, typename F> T Soma(TClientDataSet &cds, F valor)
{
    T soma{};
    // The walk moves the cursor the grid also uses, so the row is remembered and selected again.
    // Without a current row there is no positive number to return to.
    const int rec = cds.RecNo();
    for (cds.First(); !cds.Eof(); cds.Next())
        soma += valor();
    if (rec > 0)
        cds.SetRecNo(rec);
    return soma;
}

constexpr int128 kEscala = Currency::Scale;

} // namespace

Currency Numero(const QString &text, const TFormatSettings &fs) { return ReadCurrency(text, QString(), 4, fs); }

QString Texto(Currency value, int decimals, const TFormatSettings &fs)
{
    // Two decimals give the pattern 0.00, where the dot stands for the separator in fs. The
    // pattern has no grouping, so the text can be read back by Numero.
    return FormatCurr(decimals > 0 ? QStringLiteral("0.") + QString(decimals, u'0') : QStringLiteral("0"), value, fs);
}

QString Arredonda(const QString &text, int decimals, const TFormatSettings &fs)
{
    if (text.isEmpty())
        return text;
    return Texto(Arredondado(text, decimals, fs), decimals, fs);
}

Currency Arredondado(const QString &text, int decimals, const TFormatSettings &fs)
{
    return ReadCurrency(text, QString(), decimals, fs);
}

Currency ValorLinha(const QString &quant, const QString &valor, const TFormatSettings &fs)
{
    if (quant.isEmpty() || valor.isEmpty())
        return Currency();
    // Each factor is cut to four decimals before multiplying: 2,5 x 3,99 is 9,975 and gives 9,98.
    return ValorDaLinha(Arredondado(quant, 4, fs), Arredondado(valor, 4, fs));
}

QString TotalLinha(const QString &quant, const QString &valor, const TFormatSettings &fs)
{
    // Tested here as well because ValorLinha returns zero for an empty text, which would show as
    // 0,00 instead of a blank.
    if (quant.isEmpty() || valor.isEmpty())
        return QString();
    return Texto(ValorLinha(quant, valor, fs), 2, fs);
}

Currency SubTotalItens(TClientDataSet &cdsItens, const TFormatSettings &fs)
{
    // Adds lines already rounded to the cent, so the subtotal matches the printed totals: three
    // lines of 9,98 make 29,94, while three times the exact 9,975 would round to 29,93.
    return Soma<Currency>(cdsItens, [&] {
        return ValorLinha(cdsItens.FieldByName("QUANT").AsString(), cdsItens.FieldByName("VALOR").AsString(), fs);
    });
}

Currency SomaTotaisItens(TClientDataSet &cdsItens, const TFormatSettings &fs)
{
    return Soma<Currency>(cdsItens, [&] {
        const QString total = cdsItens.FieldByName("TOTAL").AsString();
        return total.isEmpty() ? Currency() : Numero(total, fs);
    });
}

Currency SomaPagamentos(TClientDataSet &cdsFormaPgto, const TFormatSettings &fs)
{
    return Soma<Currency>(cdsFormaPgto, [&] { return Numero(cdsFormaPgto.FieldByName("VALOR").AsString(), fs); });
}

TCalculoFinal CalculoFinal(const QString &altDesconto, const QString &subTotal, const QString &descValor,
                           const QString &descPerc, Currency recebido, const TFormatSettings &fs)
{
    // Starts with both discount texts as given; each mode below overwrites at most the one that
    // follows.
    TCalculoFinal r{descValor, descPerc, {}, {}, {}};
    const Currency sub = Numero(subTotal, fs);
    // The exact total, in units of 1 / kDen: subtotal x percentage / 100 has
    // up to ten decimals.
    constexpr int128 kDen = kEscala * kEscala * 100;
    int128 total;
    if (altDesconto == u"V") {
        const Currency valor = Numero(descValor, fs);
        // Both raw values carry the same scale, which cancels out: 10,00 of 30,00 gives 33,33. The
        // zero test avoids dividing by zero.
        r.descPerc = Texto(sub.IsZero() ? Currency() : Racional(int128(valor.Raw()) * 100, sub.Raw(), 2), 2, fs);
        total = int128((sub - valor).Raw()) * (kDen / kEscala);
    } else if (altDesconto == u"P") {
        const int128 desconto = int128(sub.Raw()) * Numero(descPerc, fs).Raw();   // units of 1 / kDen
        r.descValor = Texto(Racional(desconto, kDen, 2), 2, fs);
        total = int128(sub.Raw()) * (kDen / kEscala) - desconto;
    } else {
        const Currency valor = descValor.isEmpty() ? Currency() : Numero(descValor, fs);
        total = int128((sub - valor).Raw()) * (kDen / kEscala);
    }
    r.total = Texto(Racional(total, kDen, 2), 2, fs);
    r.recebido = Texto(recebido, 2, fs);
    // Taken from the unrounded total: 2,00 received for 0,575 gives 1,425 and so 1,43, where the
    // rounded 0,58 would give 1,42. A payment that falls short gives zero, not a negative change.
    const int128 troco = int128(recebido.Raw()) * (kDen / kEscala) - total;
    r.troco = Texto(troco > 0 ? Racional(troco, kDen, 2) : Currency(), 2, fs);
    return r;
}

TConversaoBarras ConverteBarras(const QString &preco, const QString &quant, Currency quilos,
                                const TFormatSettings &fs)
{
    const std::optional<TConversaoBarras> c = ConverteBarrasEmQuilos(Numero(preco, fs), Numero(quant, fs), quilos);
    // No result has two causes. A positive weight means the price per kilogram came to zero;
    // otherwise the weight itself is missing.
    if (!c)
        throw EConvertError(quilos > Currency()
                                ? QStringLiteral("Preço por quilo zero: barras não convertidas.")
                                : QStringLiteral("Produto sem quilos por barra (COEFI): barras não convertidas."));
    return *c;
}

bool AliquotaValida(int aliquota)
{
    constexpr std::array<int, 6> kAliquotas = {4, 7, 12, 17, 18, 25};
    return std::find(kAliquotas.begin(), kAliquotas.end(), aliquota) != kAliquotas.end();
}

} // namespace Counter
