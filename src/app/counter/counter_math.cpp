#include "app/counter/counter_math.h"

#include "fiscal/core/number_format.h"
#include "platform/dataset/client_data_set.h"

#include <algorithm>
#include <array>

namespace Counter {

double Numero(const QString &text, const TFormatSettings &fs) { return StrToFloat(text, fs); }

QString Texto(double value, int decimals, const TFormatSettings &fs) { return FormatFixed(value, decimals, fs); }

QString Arredonda(const QString &text, int decimals, const TFormatSettings &fs)
{
    if (text.isEmpty())
        return text;
    return Texto(Numero(text, fs), decimals, fs);
}

double Arredondado(const QString &text, int decimals, const TFormatSettings &fs)
{
    return RoundFixed(Numero(text, fs), decimals, fs);
}

double ValorLinha(const QString &quant, const QString &valor, const TFormatSettings &fs)
{
    if (quant.isEmpty() || valor.isEmpty())
        return 0;
    return RoundFixed(Arredondado(quant, 4, fs) * Arredondado(valor, 4, fs), 2, fs);
}

QString TotalLinha(const QString &quant, const QString &valor, const TFormatSettings &fs)
{
    if (quant.isEmpty() || valor.isEmpty())
        return QString();
    return Texto(ValorLinha(quant, valor, fs), 2, fs);
}

namespace {

template <typename F> double Soma(TClientDataSet &cds, F valor)
{
    double soma = 0;
    const int rec = cds.RecNo();
    for (cds.First(); !cds.Eof(); cds.Next())
        soma += valor();
    if (rec > 0)
        cds.SetRecNo(rec);
    return soma;
}

} // namespace

double SubTotalItens(TClientDataSet &cdsItens, const TFormatSettings &fs)
{
    return Soma(cdsItens, [&] {
        return ValorLinha(cdsItens.FieldByName("QUANT").AsString(), cdsItens.FieldByName("VALOR").AsString(), fs);
    });
}

double SomaTotaisItens(TClientDataSet &cdsItens, const TFormatSettings &fs)
{
    return Soma(cdsItens, [&] {
        const QString total = cdsItens.FieldByName("TOTAL").AsString();
        return total.isEmpty() ? 0.0 : Numero(total, fs);
    });
}

double SomaPagamentos(TClientDataSet &cdsFormaPgto, const TFormatSettings &fs)
{
    return Soma(cdsFormaPgto, [&] { return Numero(cdsFormaPgto.FieldByName("VALOR").AsString(), fs); });
}

TCalculoFinal CalculoFinal(const QString &altDesconto, const QString &subTotal, const QString &descValor,
                           const QString &descPerc, double recebido, const TFormatSettings &fs)
{
    TCalculoFinal r{descValor, descPerc, {}, {}, {}};
    const long double sub = Numero(subTotal, fs);
    long double total;
    if (altDesconto == u"V") {
        const long double valor = Numero(descValor, fs);
        r.descPerc = Texto(sub == 0 ? 0.0 : double(valor * 100 / sub), 2, fs);
        total = sub - valor;
    } else if (altDesconto == u"P") {
        const long double perc = Numero(descPerc, fs);
        r.descValor = Texto(double(sub * perc / 100), 2, fs);
        total = sub - sub * perc / 100;
    } else {
        total = sub - (descValor.isEmpty() ? 0.0L : (long double)Numero(descValor, fs));
    }
    r.total = Texto(double(total), 2, fs);
    r.recebido = Texto(recebido, 2, fs);
    r.troco = Texto(recebido > total ? double(recebido - total) : 0.0, 2, fs);
    return r;
}

TConversaoBarras ConverteBarras(const QString &preco, const QString &quant, double coefi,
                                const TFormatSettings &fs)
{
    const double pr = Numero(preco, fs);
    const double t = RoundFixed(pr * Numero(quant, fs), 2, fs);
    const double p = RoundFixed(pr / coefi, 4, fs);
    const double q = RoundFixed(t / p, 4, fs);
    return {Texto(p, 4, fs), Texto(q, 4, fs)};
}

bool AliquotaValida(int aliquota)
{
    constexpr std::array<int, 6> kAliquotas = {4, 7, 12, 17, 18, 25};
    return std::find(kAliquotas.begin(), kAliquotas.end(), aliquota) != kAliquotas.end();
}

} // namespace Counter
