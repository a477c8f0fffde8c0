// The form of the NF-e groups' field tables, which both readers read: the
// XML reader (TNFeR) from TLeitor, the text layout reader (TNFeRTXT) from the
// current record. A row gives a field's tag, the member it fills, its kind
// and the layout versions each reader reads it in; where the text layout
// names or reads a field otherwise, the row says so. Internal to the readers.
//
//   using namespace pcnNFeR::tabelas;
//   constexpr TCampo<TCompra> kCompra[] = {Texto(u"xNEmp", &TCompra::xNEmp)};
//   constexpr TCampo<TIde> kIde[] = {Codigo<&TIde::indPag, StrToIndpag>(u"indPag").NoTxt(Ate(4.00))};
//   LerCampos(fonte, nfe.compra, kCompra, versao);   // fonte: a reader's field source
#pragma once

#include "fiscal/core/convert_error.h"
#include "fiscal/core/currency.h"
#include "fiscal/core/date_time.h"

#include <QString>
#include <QStringView>

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <type_traits>

namespace pcnNFeR::tabelas {

// How a field is read, by each reader's own routine of that kind.
enum class TTipo : unsigned char {
    Texto,           // text with entities reversed
    Bruto,           // text as found
    NumeroTexto,     // a whole number kept as its decimal text
    Inteiro,         // a whole number; 0 when none
    InteiroEstrito,  // a whole number that must be there: EConvertError when absent or not a number
    Valor,           // an amount (four places)
    Real,            // a decimal number as a double
    Data,
    DataHora,
    Hora,
    Codigo,          // a code converted from its text by its table
    CodigoInteiro,   // a code converted from the decimal text of a whole number ("03" is "3")
};

// Layout versions from Desde up to, not including, Ate.
struct TVersoes {
    double Desde = 0;
    double Ate = 100;
    constexpr bool Admite(double versao) const { return versao >= Desde && versao < Ate; }
};
constexpr TVersoes Desde(double versao) { return {versao, 100}; }
constexpr TVersoes Ate(double versao) { return {0, versao}; }
inline constexpr TVersoes kNenhuma{0, 0};

template <class G>
struct TCampo {
    using Grupo = G;
    QStringView Tag;
    TTipo Tipo = TTipo::Texto;
    // The member the field fills: the one of its kind's type.
    QString G::*Texto = nullptr;
    int G::*Inteiro = nullptr;
    Currency G::*Valor = nullptr;
    double G::*Real = nullptr;
    TDateTime G::*Data = nullptr;
    void (*Codigo)(G &, const QString &) = nullptr;
    TVersoes Xml;              // the versions the XML reader reads it in
    TVersoes Txt;              // those the text reader reads it in, with the rest of its group
    QStringView TagTxt;        // the text layout's name, when it differs
    TTipo TipoTxt = TTipo::Texto;   // the text layout's kind

    constexpr TCampo Versoes(TVersoes v) const { TCampo c = *this; c.Xml = c.Txt = v; return c; }
    constexpr TCampo NoXml(TVersoes v) const { TCampo c = *this; c.Xml = v; return c; }
    constexpr TCampo NoTxt(TVersoes v) const { TCampo c = *this; c.Txt = v; return c; }
    constexpr TCampo NomeTxt(QStringView tag) const { TCampo c = *this; c.TagTxt = tag; return c; }
    constexpr TCampo TipoNoTxt(TTipo tipo) const { TCampo c = *this; c.TipoTxt = tipo; return c; }
    constexpr QStringView TagDoTxt() const { return TagTxt.isEmpty() ? Tag : TagTxt; }
};

namespace detalhe {

template <class G, class M>
constexpr TCampo<G> Campo(QStringView tag, TTipo tipo, M G::*membro)
{
    TCampo<G> c;
    c.Tag = tag;
    c.Tipo = c.TipoTxt = tipo;
    if constexpr (std::is_same_v<M, QString>)
        c.Texto = membro;
    else if constexpr (std::is_same_v<M, int>)
        c.Inteiro = membro;
    else if constexpr (std::is_same_v<M, Currency>)
        c.Valor = membro;
    else if constexpr (std::is_same_v<M, double>)
        c.Real = membro;
    else
        c.Data = membro;
    return c;
}

template <class G, class M>
G ClasseDe(M G::*);

// Converts a code's text into its member; the found flag is not looked at,
// so an unknown code gives the table's value for not found. A document
// repeats its codes item after item, and a table's conversion depends on
// the text alone: the last text converted is kept with its value.
template <auto Membro, auto Conversor>
void Converter(decltype(ClasseDe(Membro)) &grupo, const QString &texto)
{
    using E = std::remove_cvref_t<decltype(grupo.*Membro)>;
    thread_local struct {
        bool Feita = false;
        QString Texto;
        E Valor{};
    } ultima;
    if (!ultima.Feita || texto != ultima.Texto) {
        bool ok = false;
        ultima.Valor = Conversor(ok, texto);
        ultima.Texto = texto;
        ultima.Feita = true;
    }
    grupo.*Membro = ultima.Valor;
}

template <auto Membro, auto Conversor>
constexpr auto CampoCodigo(QStringView tag, TTipo tipo)
{
    TCampo<decltype(ClasseDe(Membro))> c;
    c.Tag = tag;
    c.Tipo = tipo;
    // The text layout gives every code as its text.
    c.TipoTxt = TTipo::Codigo;
    c.Codigo = &Converter<Membro, Conversor>;
    return c;
}

} // namespace detalhe

template <class G> constexpr TCampo<G> Texto(QStringView t, QString G::*m) { return detalhe::Campo(t, TTipo::Texto, m); }
template <class G> constexpr TCampo<G> Bruto(QStringView t, QString G::*m) { return detalhe::Campo(t, TTipo::Bruto, m); }
template <class G> constexpr TCampo<G> NumeroTexto(QStringView t, QString G::*m) { return detalhe::Campo(t, TTipo::NumeroTexto, m); }
template <class G> constexpr TCampo<G> Inteiro(QStringView t, int G::*m) { return detalhe::Campo(t, TTipo::Inteiro, m); }
template <class G> constexpr TCampo<G> InteiroEstrito(QStringView t, int G::*m) { return detalhe::Campo(t, TTipo::InteiroEstrito, m); }
template <class G> constexpr TCampo<G> Valor(QStringView t, Currency G::*m) { return detalhe::Campo(t, TTipo::Valor, m); }
template <class G> constexpr TCampo<G> Real(QStringView t, double G::*m) { return detalhe::Campo(t, TTipo::Real, m); }
template <class G> constexpr TCampo<G> Data(QStringView t, TDateTime G::*m) { return detalhe::Campo(t, TTipo::Data, m); }
template <class G> constexpr TCampo<G> DataHora(QStringView t, TDateTime G::*m) { return detalhe::Campo(t, TTipo::DataHora, m); }
template <class G> constexpr TCampo<G> Hora(QStringView t, TDateTime G::*m) { return detalhe::Campo(t, TTipo::Hora, m); }
template <auto Membro, auto Conversor>
constexpr auto Codigo(QStringView t) { return detalhe::CampoCodigo<Membro, Conversor>(t, TTipo::Codigo); }
template <auto Membro, auto Conversor>
constexpr auto CodigoInteiro(QStringView t) { return detalhe::CampoCodigo<Membro, Conversor>(t, TTipo::CodigoInteiro); }

// The rows of several tables of one group, one after the other.
template <class G, std::size_t... N>
constexpr auto Juntar(const TCampo<G> (&...tabelas)[N])
{
    std::array<TCampo<G>, (N + ...)> r{};
    std::size_t i = 0;
    ((std::copy(std::begin(tabelas), std::end(tabelas), r.begin() + i), i += N), ...);
    return r;
}

template <class G>
using TTabela = std::span<const TCampo<G>>;

// A reader's field source: Texto, Bruto, Inteiro, Valor, Real, Data,
// DataHora and Hora by tag, and kTxt telling which columns of a row it reads.
template <class F, class G>
void LerCampo(F &fonte, G &grupo, const TCampo<G> &c)
{
    const QStringView tag = F::kTxt ? c.TagDoTxt() : c.Tag;
    switch (F::kTxt ? c.TipoTxt : c.Tipo) {
    case TTipo::Texto: grupo.*c.Texto = fonte.Texto(tag); break;
    case TTipo::Bruto: grupo.*c.Texto = fonte.Bruto(tag); break;
    case TTipo::NumeroTexto: grupo.*c.Texto = QString::number(fonte.Inteiro(tag)); break;
    case TTipo::Inteiro: grupo.*c.Inteiro = fonte.Inteiro(tag); break;
    case TTipo::InteiroEstrito: grupo.*c.Inteiro = StrToInt(fonte.Texto(tag)); break;
    case TTipo::Valor: grupo.*c.Valor = fonte.Valor(tag); break;
    case TTipo::Real: grupo.*c.Real = fonte.Real(tag); break;
    case TTipo::Data: grupo.*c.Data = fonte.Data(tag); break;
    case TTipo::DataHora: grupo.*c.Data = fonte.DataHora(tag); break;
    case TTipo::Hora: grupo.*c.Data = fonte.Hora(tag); break;
    case TTipo::Codigo: c.Codigo(grupo, fonte.Texto(tag)); break;
    case TTipo::CodigoInteiro: c.Codigo(grupo, QString::number(fonte.Inteiro(tag))); break;
    }
}

// Every row of the table that the source's reader reads in `versao`, in table order.
template <class F, class G>
void LerCampos(F &fonte, G &grupo, std::type_identity_t<TTabela<G>> tabela, double versao)
{
    for (const TCampo<G> &c : tabela)
        if ((F::kTxt ? c.Txt : c.Xml).Admite(versao))
            LerCampo(fonte, grupo, c);
}

// The rows of the given tags, in the given order, whatever their versions:
// a text layout record that holds part of a group.
template <class F, class G>
void LerNomeados(F &fonte, G &grupo, std::type_identity_t<TTabela<G>> tabela, std::initializer_list<QStringView> tags)
{
    for (QStringView tag : tags) {
        const auto c = std::find_if(tabela.begin(), tabela.end(), [&](const TCampo<G> &c) { return c.Tag == tag; });
        if (c == tabela.end())
            throw std::logic_error("no such field in the group's table: " + tag.toString().toStdString());
        LerCampo(fonte, grupo, *c);
    }
}

} // namespace pcnNFeR::tabelas
