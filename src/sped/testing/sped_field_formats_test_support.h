// Test support: every field of a SPED writer's record tables as its field
// lists (<prefix>_<code>_FIELDS) give it, and what its format does with the
// values at the edge of the layout, through the one writing algorithm: a
// number's largest value that fits is written exactly and the next refused
// naming record and field, never in exponent form; a code of its whole
// length is written as it is and one character more refused by name (zt<n>
// cuts and reports it).
//
//   const std::vector<SpedTest::TRegistroFormatos> tabelas{
//       SPED_FIELD_FORMATS(FIS_EFD, H010) SPED_FIELD_FORMATS2(FIS_EFD, C170)};   // (F, G) lists: the second
//   EXPECT_EQ(SpedTest::FaltasNasBordas(tabelas), QStringList());
//   SpedTest::CamposQueCortam(tabelas);                                        // {"C460 NUM_DOC"}
//   const auto [listados, contados] = SpedTest::ListadosEContados(tabelas, {"0150", "C100"}, {"D600"});
#pragma once

#include "fiscal/core/currency.h"
#include "fiscal/core/date_time.h"
#include "sped/common/sped_record_table.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <cmath>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace SpedTest {

// What a field's member holds.
enum class TTipoCampo { Texto, Inteiro, Outro };

template <class T>
constexpr TTipoCampo TipoDoCampo()
{
    if constexpr (std::is_integral_v<T> || std::is_enum_v<T>)
        return TTipoCampo::Inteiro;
    else if constexpr (std::is_convertible_v<const T &, const QString &>)
        return TTipoCampo::Texto; // QString and the codes held in a form of their own
    else
        return TTipoCampo::Outro;
}

struct TCampoFormato {
    QString campo;
    SpedRecords::TSpedFmt fmt;
    TTipoCampo tipo;
};

struct TRegistroFormatos {
    QString registro;
    std::vector<TCampoFormato> campos;
};

#define SPED_FIELD_FORMAT_ROW(type, NAME, fmt, value, gate) \
    ::SpedTest::TCampoFormato{QStringLiteral(#NAME), ::SpedRecords::SpedFmt(fmt), ::SpedTest::TipoDoCampo<type>()},
// A record's fields, from its list of one row macro, or of two (F, G).
#define SPED_FIELD_FORMATS(prefix, code) \
    ::SpedTest::TRegistroFormatos{QStringLiteral(#code), {prefix##_##code##_FIELDS(SPED_FIELD_FORMAT_ROW)}},
#define SPED_FIELD_FORMATS2(prefix, code)                                                                     \
    ::SpedTest::TRegistroFormatos{QStringLiteral(#code),                                                      \
                                  {prefix##_##code##_FIELDS(SPED_FIELD_FORMAT_ROW, SPED_FIELD_FORMAT_ROW)}},

namespace detail {

// A writer set up as the SPED components set every block.
struct TEscritor : TFisTXTClass {
    TEscritor()
    {
        SetDelimitador(QStringLiteral("|"));
        SetCurMascara(QStringLiteral("#0.00"));
        SetTrimString(true);
        SetOnError([this](const QString &m) { avisos << m; });
    }
    QStringList avisos;
};

// One value through the algorithm: the field's text (after the delimiter)
// and what was reported, or what was raised.
struct TEscrito {
    QString texto;
    QString aviso;
    QString recusa;
};

inline TEscrito Escreve(const QString &registro, const TCampoFormato &c, const std::function<void(SpedRecords::TSpedValue &)> &valor)
{
    TEscritor w;
    SpedRecords::TSpedValue v;
    valor(v);
    QString linha;
    TEscrito e;
    try {
        SpedRecords::AppendValue(w, registro, c.campo, c.fmt, v, linha);
        e.texto = linha.mid(1);
        e.aviso = w.avisos.value(0);
    } catch (const EFisTXTClassErro &erro) {
        e.recusa = erro.Message();
    }
    return e;
}

// The places a money field writes: its own mask's, else those of "#0.00".
inline int Casas(const SpedRecords::TSpedFmt &f)
{
    const QString mask = f.MaskText();
    if (mask.isEmpty())
        return 2;
    const qsizetype ponto = mask.indexOf(u'.');
    return ponto < 0 ? 0 : int(mask.size() - ponto - 1);
}

// The text of the largest four-place amount, 922337203685477,5807, with
// `casas` places (halves away from zero).
inline QString MaiorValor(int casas)
{
    static const QString decimais = QStringLiteral("580700000000");
    if (casas == 0)
        return QStringLiteral("922337203685478");
    if (casas == 1)
        return QStringLiteral("922337203685477,6");
    if (casas == 3)
        return QStringLiteral("922337203685477,581");
    return QStringLiteral("922337203685477,") + decimais.left(casas);
}

// "999...9" of n digits, "," and the places.
inline QString Noves(int n, int casas)
{
    return QString(n, u'9') + (casas > 0 ? QStringLiteral(",") + QString(casas, u'0') : QString());
}

inline QString NaoCabe(const QString &registro, const QString &campo, const QString &valor)
{
    return QStringLiteral("(%1) Campo %2: o valor %3 não cabe no campo e o registro não foi escrito")
        .arg(registro, campo, valor);
}

inline QString NaoCabeNasPosicoes(const QString &registro, const QString &campo, const QString &valor, int n)
{
    return QStringLiteral("(%1) Campo %2: o valor \"%3\" não cabe nas %4 posições do campo e o registro não foi "
                          "escrito")
        .arg(registro, campo, valor)
        .arg(n);
}

} // namespace detail

// The faults of every number and code field at its edges, one line each
// ("H010 QTD: 1e15 written 1000000000000000,000"); empty when none. A text
// (t, t<n>) and a date have no such edge and are not tried.
inline QStringList FaltasNasBordas(const std::vector<TRegistroFormatos> &tabelas)
{
    using namespace SpedRecords;
    using detail::Escreve;
    using detail::TEscrito;
    using K = TSpedFmtKind;
    QStringList faltas;
    for (const TRegistroFormatos &t : tabelas) {
        for (const TCampoFormato &c : t.campos) {
            const QString nome = t.registro + u' ' + c.campo;
            // Written as expected, with no exponent form.
            const auto escreve = [&](const char *caso, const std::function<void(TSpedValue &)> &valor,
                                     const QString &esperado) {
                const TEscrito e = Escreve(t.registro, c, valor);
                if (e.texto != esperado || !e.recusa.isEmpty() || e.texto.contains(u'E', Qt::CaseInsensitive))
                    faltas << nome + QStringLiteral(": %1 written \"%2\" (%3) instead of \"%4\"")
                                         .arg(QLatin1String(caso), e.texto, e.recusa, esperado);
            };
            const auto recusa = [&](const char *caso, const std::function<void(TSpedValue &)> &valor,
                                    const QString &mensagem) {
                const TEscrito e = Escreve(t.registro, c, valor);
                if (e.recusa != mensagem)
                    faltas << nome + QStringLiteral(": %1 written \"%2\", refused \"%3\" instead of \"%4\"")
                                         .arg(QLatin1String(caso), e.texto, e.recusa, mensagem);
            };
            const auto real = [](double d) { return [d](TSpedValue &v) { v.Set(d); }; };
            const auto inteiro = [](int64_t i) { return [i](TSpedValue &v) { v.Set(i); }; };
            const auto variante = [](const QVariant &q) { return [q](TSpedValue &v) { v.Set(QVariant(q)); }; };
            const auto texto = [](const QString &s) { return [s](TSpedValue &v) { v.Set(QString(s)); }; };
            const QString semNumero = QStringLiteral("(%1) Campo %2: o valor \"ABC\" não é um número e o registro "
                                                     "não foi escrito")
                                          .arg(t.registro, c.campo);
            const int d = c.fmt.Decimals;
            constexpr double kMaiorReal = 922337203685477.5;
            switch (c.fmt.Kind) {
            case K::Int:
                escreve("999999999999999", inteiro(999999999999999), detail::Noves(15, 0));
                recusa("10^15", inteiro(1000000000000000),
                       detail::NaoCabe(t.registro, c.campo, QStringLiteral("1000000000000000")));
                break;
            case K::Dec:
                escreve("999999999999999", real(999999999999999.0), detail::Noves(15, d));
                recusa("1e15", real(1e15),
                       detail::NaoCabe(t.registro, c.campo, QStringLiteral("1000000000000000") +
                                                                (d > 0 ? u',' + QString(d, u'0') : QString())));
                recusa("1e20", real(1e20),
                       detail::NaoCabe(t.registro, c.campo, QStringLiteral("100000000000000000000") +
                                                                (d > 0 ? u',' + QString(d, u'0') : QString())));
                escreve("the largest amount", [](TSpedValue &v) { v.Set(Currency::Max()); },
                        d <= 4 ? detail::MaiorValor(d) : QStringLiteral("922337203685477,5807") + QString(d - 4, u'0'));
                break;
            case K::VarDec:
                escreve("999999999999999", variante(999999999999999.0), detail::Noves(15, d));
                recusa("1e20", variante(1e20),
                       detail::NaoCabe(t.registro, c.campo, QStringLiteral("100000000000000000000") +
                                                                (d > 0 ? u',' + QString(d, u'0') : QString())));
                recusa("a text", variante(QStringLiteral("ABC")), semNumero);
                break;
            case K::Money:
            case K::Var: {
                const int casas = detail::Casas(c.fmt);
                const QString maior = casas == 0 ? QStringLiteral("922337203685478")
                                                 : QStringLiteral("922337203685477,5") + QString(casas - 1, u'0');
                if (c.fmt.Kind == K::Money) {
                    escreve("the largest amount", [](TSpedValue &v) { v.Set(Currency::Max()); },
                            detail::MaiorValor(casas));
                    escreve("the largest double it takes", real(kMaiorReal), maior);
                    recusa("the next double", real(std::nextafter(kMaiorReal, 1e300)),
                           detail::NaoCabe(t.registro, c.campo, QStringLiteral("922337203685477,63")));
                } else {
                    escreve("the largest double it takes", variante(kMaiorReal), maior);
                    recusa("1e15", variante(1e15),
                           detail::NaoCabe(t.registro, c.campo, QStringLiteral("1000000000000000,00")));
                    recusa("a text", variante(QStringLiteral("ABC")), semNumero);
                }
                break;
            }
            case K::Code:
            case K::Zero:
            case K::ZeroCut: {
                const int n = c.fmt.Size;
                const QString inteiroCabe = QString(n, u'9');
                const QString maisUm = QString(n + 1, u'9');
                escreve("a code of its length", texto(inteiroCabe), inteiroCabe);
                if (c.fmt.Kind == K::ZeroCut) {
                    const TEscrito e = Escreve(t.registro, c, texto(maisUm));
                    const QString aviso = QStringLiteral("(%1) Campo %2: o valor \"%3\" é maior que o campo e foi "
                                                         "escrito \"%4\"")
                                              .arg(t.registro, c.campo, maisUm, inteiroCabe);
                    if (e.texto != inteiroCabe || e.aviso != aviso)
                        faltas << nome + QStringLiteral(": one character more written \"%1\", reported \"%2\"")
                                             .arg(e.texto, e.aviso);
                    break;
                }
                recusa("one character more", texto(maisUm),
                       detail::NaoCabeNasPosicoes(t.registro, c.campo, maisUm, n));
                if (c.tipo == TTipoCampo::Inteiro && n <= 17) {
                    escreve("an integer of its length", inteiro(QString(n, u'9').toLongLong()), inteiroCabe);
                    recusa("an integer of one digit more", inteiro(QString(n + 1, u'9').toLongLong()),
                           detail::NaoCabeNasPosicoes(t.registro, c.campo, maisUm, n));
                }
                break;
            }
            default:
                break;
            }
        }
    }
    return faltas;
}

// The fields whose format cuts a longer code ("C460 NUM_DOC"), once each.
inline QStringList CamposQueCortam(const std::vector<TRegistroFormatos> &tabelas)
{
    QStringList campos;
    for (const TRegistroFormatos &t : tabelas)
        for (const TCampoFormato &c : t.campos)
            if (c.fmt.Kind == SpedRecords::TSpedFmtKind::ZeroCut && !campos.contains(t.registro + u' ' + c.campo))
                campos << t.registro + u' ' + c.campo;
    return campos;
}

// The record codes of the tables but 0000, and those the blocks count but
// `semCampos` (types without fields of their own), each sorted: the same
// when the tables hold every record type written.
inline std::pair<QStringList, QStringList> ListadosEContados(const std::vector<TRegistroFormatos> &tabelas,
                                                             QStringList contados, const QStringList &semCampos)
{
    QStringList listados;
    for (const TRegistroFormatos &t : tabelas)
        if (t.registro != QStringLiteral("0000"))
            listados << t.registro;
    for (const QString &codigo : semCampos)
        contados.removeOne(codigo);
    listados.sort();
    contados.sort();
    return {listados, contados};
}

} // namespace SpedTest
