// The pick list of the report windows' searches: the rows of a query in a
// grid opened under a field, with its columns; Enter or a double click
// chooses the current row, Esc gives up, leaving the list hides it.
//
//   lista = new TListaEscolha(this, {{"CODIGO", ""}, {"CGC", "CPF"}, {"COMERC", "CLIENTE"}});
//   lista->OnEscolha = [this] { edNomeCliente->setText(lista->Valor("COMERC")); };
//   lista->OnDesiste = [this] { edNomeCliente->setFocus(); };
//   lista->Mostrar(qryConsulta, edNomeCliente, edNomeCliente->width(), 160);
#pragma once

#include "platform/dataset/client_data_set.h"

#include <QString>

#include <functional>
#include <utility>
#include <vector>

class QWidget;
class TDBGrid;
class TZQuery;

class TListaEscolha {
public:
    // Columns as field and caption (empty: the field's name).
    TListaEscolha(QWidget *janela, std::vector<std::pair<QString, QString>> colunas, int largura = 400);

    TDBGrid *Grade() const { return FGrade; }
    // The query's rows in the grid, opened just below `campo` and focused.
    void Mostrar(TZQuery &q, QWidget *campo, int largura, int altura);
    // The current row's field; empty without rows.
    QString Valor(const QString &campo) const;
    bool Visivel() const;

    std::function<void()> OnEscolha;     // Enter, and a double click unless OnDuploClique is set
    std::function<void()> OnDuploClique;
    std::function<void()> OnDesiste; // Esc

private:
    QWidget *FJanela;
    std::vector<std::pair<QString, QString>> FColunas;
    TClientDataSet FLinhas;
    TDBGrid *FGrade;
};
