// What the report windows' layouts share: the title line, a labelled row,
// a date field ("99/99/9999") and the "GERAR RELATORIO" / "FECHAR" buttons;
// and setting the texts of named objects of a template.
//
//   auto *ed = NovoCampoData(this);
//   grade->addLayout(Linha(this, "PERIODO GERADA", {edPIniGerada, Rotulo(this, "A"), edPFimGerada}));
//   DefinirTextos(rlVenda, Relatorios::TitulosVendas(filtro));
#pragma once

#include "registers/reports/sales_report.h"

#include <QString>

#include <initializer_list>
#include <vector>

class QBoxLayout;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;
class TZQuery;

namespace Report {
class TReport;
}

QWidget *TituloJanela(QWidget *janela, const QString &titulo);
QWidget *Rotulo(QWidget *janela, const QString &texto);
QHBoxLayout *Linha(QWidget *janela, const QString &rotulo, std::initializer_list<QWidget *> controles);
QLineEdit *NovoCampoData(QWidget *janela);
// The two buttons in a row at the bottom of `layout`.
void BotoesRelatorio(QWidget *janela, QBoxLayout *layout, QPushButton *&btGerar, QPushButton *&btFechar);
// The open query's rows, the columns' values as text, for a pick list.
std::vector<QStringList> LinhasDaConsulta(TZQuery &q, const QStringList &colunas);
// Sets the text of each named text object, printed as it is; a name the
// template lacks is skipped.
void DefinirTextos(Report::TReport &relatorio, const Relatorios::TTextos &textos);
