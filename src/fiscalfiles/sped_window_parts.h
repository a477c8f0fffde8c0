// Pieces both SPED windows are built of: the accountant's group ("DADOS
// CONTADOR") with its twelve edits in the order of TContador, the "NÃO"/"SIM"
// choices, the period pickers (dd/MM/yyyy whatever the locale), and the
// generated file shown in the memo.
//
//   QLineEdit **contador[] = {&edContNome, &edContCPF, ...};   // TContador's order
//   layout->addWidget(GrupoContador(pagina, contador));
//   TContador c = LerContador(contador);
#pragma once

#include "fiscalfiles/sped_complement.h"

#include <QString>
#include <QStringList>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;

constexpr int kCamposContador = 12;
using TEditsContador = QLineEdit **const (&)[kCamposContador];

// Creates the twelve edits (the municipality code takes digits only).
QGroupBox *GrupoContador(QWidget *parent, TEditsContador edits);
TContador LerContador(TEditsContador edits);
void MostrarContador(TEditsContador edits, const TContador &c);

// A drop-down of the entries with one selected.
QComboBox *Lista(QWidget *parent, const QStringList &itens, int selecionado = 0);
// A drop-down "NÃO", "SIM" with "NÃO" selected.
QComboBox *NaoSim(QWidget *parent);
// A date picker showing dd/MM/yyyy.
QDateEdit *SeletorData(QWidget *parent);
// A line edit that takes the digits 0 to 9 only.
void SoDigitos(QLineEdit *edit);

// The page "Geração Speed" of `paginas`: the two read-only memos, "Lista de
// erros" and "Arquivo Gerado"; returns the page.
QWidget *PaginaGeracao(QTabWidget *paginas, QPlainTextEdit *&memoError, QPlainTextEdit *&memoTXT);
// The windows' bottom row: "D. COMPLEMENTAR" at the left, "GERAR" and
// "FECHAR" at the right.
QHBoxLayout *BotoesSped(QWidget *parent, QPushButton *&btGerar, QPushButton *&btDadosComp, QPushButton *&btClose);

// Empties the memo and loads the file when it exists; while a generation
// writes "<file>.tmp", that one.
void CarregarArquivo(QPlainTextEdit *memo, const QString &arquivo);
