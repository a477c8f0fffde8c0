// The text layout reader's reading of the group tables: a record's fields
// read by the same table as the XML reader's group. Internal to the text
// layout reader's record files.
//
//   {u"ZB", [](TNFeRTXT &r) { r.Ler(r.Alvo().compra, pcnNFeR::tabelas::kCompra); }},
//   {u"Q05", [](TNFeRTXT &r) { r.Ler(r.Item().Imposto.PIS, kPIS, {u"CST", u"vPIS"}); }},
#pragma once

#include "nfe/model/nfe_group_tables.h"
#include "nfe/model/nfe_txt_reader.h"

#include <iterator>
#include <type_traits>

// The current record as a field source of the tables.
struct TNFeRTXT::Fonte {
    static constexpr bool kTxt = true;
    TNFeRTXT &r;
    QString Texto(QStringView tag) { return r.Texto(tag); }
    QString Bruto(QStringView tag) { return r.Esp(tag); }
    int Inteiro(QStringView tag) { return r.Inteiro(tag); }
    Currency Valor(QStringView tag) { return r.Valor(tag); }
    double Real(QStringView tag) { return r.Real(tag); }
    TDateTime Data(QStringView tag) { return r.Data(tag); }
    TDateTime DataHora(QStringView tag) { return r.DataHora(tag); }
    TDateTime Hora(QStringView tag) { return r.Hora(tag); }
};

template <class G, class T>
void TNFeRTXT::Ler(G &grupo, const T &tabela)
{
    using Grupo = typename std::remove_cvref_t<decltype(*std::begin(tabela))>::Grupo;
    Fonte fonte{*this};
    pcnNFeR::tabelas::LerCampos(fonte, static_cast<Grupo &>(grupo), tabela, Versao());
}

template <class G, class T>
void TNFeRTXT::Ler(G &grupo, const T &tabela, std::initializer_list<QStringView> tags)
{
    using Grupo = typename std::remove_cvref_t<decltype(*std::begin(tabela))>::Grupo;
    Fonte fonte{*this};
    pcnNFeR::tabelas::LerNomeados(fonte, static_cast<Grupo &>(grupo), tabela, tags);
}
