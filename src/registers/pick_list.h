// TListaEscolha: a hidden pick list that belongs to one field of a window: a
// grid over rows the caller loads, shown under the field and given the focus;
// Enter or a double click hands the chosen row to the caller and returns the
// focus to the field (the caller may move it on), Esc returns it without a
// value, leaving the list hides it.
//
//   TListaEscolha dbListaNCM(this, edClFiscal, {{"N1", ""}, {"N3", "DESCRICAO"}});
//   dbListaNCM.SetOnEscolha([this](const TClientDataSet &r) { edClFiscal->setText(r.FieldByName("N1").AsString()); });
//   dbListaNCM.Mostrar({{"01012100", "CAVALOS"}, ...});   // the rows, one value per column
#pragma once

#include "platform/dataset/client_data_set.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

class QLineEdit;
class QWidget;
class TDBGrid;

class TListaEscolha {
public:
    // The columns: field name and title ("" the field's name).
    TListaEscolha(QWidget *janela, QLineEdit *campo, const std::vector<std::pair<QString, QString>> &colunas,
                  int altura = 160);

    void SetOnEscolha(std::function<void(const TClientDataSet &linha)> onEscolha) { onEscolha_ = std::move(onEscolha); }
    // Shown under this control instead of the field (the focus still returns to the field).
    void SetAncora(QWidget *ancora) { ancora_ = ancora; }
    // A double click of its own; unset, a double click is Enter.
    void SetOnDuploClique(std::function<void(const TClientDataSet &linha)> onDuplo) { onDuplo_ = std::move(onDuplo); }
    // Fills the list with the rows and shows it under its field, focused.
    void Mostrar(const std::vector<QStringList> &linhas);

    TDBGrid *Grade() const { return grade_; }
    TClientDataSet &Linhas() { return linhas_; }
    bool Visivel() const;

private:
    void Escolhe(const std::function<void(const TClientDataSet &)> &handler);

    QWidget *janela_;
    QLineEdit *campo_;
    QWidget *ancora_ = nullptr;
    int altura_;
    TClientDataSet linhas_;
    TDBGrid *grade_;
    std::function<void(const TClientDataSet &)> onEscolha_;
    std::function<void(const TClientDataSet &)> onDuplo_;
};
