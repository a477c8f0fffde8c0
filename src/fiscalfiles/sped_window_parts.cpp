/*
 * Builds the widgets of the SPED windows and moves the accountant's data between edits and
 * TContador. The edits, kCampos and kRotulos are parallel arrays read with one index, so creating,
 * reading and showing are each a single loop. GrupoContador must run first, because LerContador
 * and MostrarContador follow the pointers it sets.
 */
#include "fiscalfiles/sped_window_parts.h"

#include "fiscal/core/cp1252.h"
#include "platform/ui/window_helpers.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Position i here, in kRotulos and in the caller's array must mean the same field; a change of
// order in just one would store values under the wrong name.
constexpr QString TContador::*kCampos[kCamposContador] = {
    &TContador::NOME,   &TContador::CPF,   &TContador::CRT,    &TContador::CNPJ,
    &TContador::CEP,    &TContador::ENDERECO, &TContador::NUMERO, &TContador::COMPL,
    &TContador::BAIRRO, &TContador::FONE,  &TContador::EMAIL,  &TContador::COD_CID,
};
const char *const kRotulos[kCamposContador] = {"NOME", "CPF",    "CRT",      "CNPJ",   "CEP",    "ENDEREÇO",
                                               "NUMERO", "COMPL.", "BAIRRO", "FONE/FAX", "E-MAIL", "COD. MUN."};

} // namespace

// Each entry of `edits` is the address of a caller's pointer, which is set here. The group box
// owns the edits, so those pointers are valid only as long as it lives.
QGroupBox *GrupoContador(QWidget *parent, TEditsContador edits)
{
    auto *grupo = new QGroupBox(QStringLiteral("DADOS CONTADOR"), parent);
    auto *form = new QFormLayout(grupo);
    for (int i = 0; i < kCamposContador; ++i) {
        *edits[i] = new QLineEdit(grupo);
        form->addRow(QString::fromUtf8(kRotulos[i]), *edits[i]);
    }
    // The last position, 11, is COD_CID; a field appended after it would take over the digit
    // filter.
    SoDigitos(*edits[kCamposContador - 1]);
    return grupo;
}

TContador LerContador(TEditsContador edits)
{
    TContador c;
    for (int i = 0; i < kCamposContador; ++i)
        c.*kCampos[i] = (*edits[i])->text();
    return c;
}

void MostrarContador(TEditsContador edits, const TContador &c)
{
    for (int i = 0; i < kCamposContador; ++i)
        (*edits[i])->setText(c.*kCampos[i]);
}

QComboBox *Lista(QWidget *parent, const QStringList &itens, int selecionado)
{
    auto *cb = new QComboBox(parent);
    cb->addItems(itens);
    cb->setCurrentIndex(selecionado);
    return cb;
}

QComboBox *NaoSim(QWidget *parent) { return Lista(parent, {QStringLiteral("NÃO"), QStringLiteral("SIM")}); }

QDateEdit *SeletorData(QWidget *parent)
{
    auto *d = new QDateEdit(parent);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
    return d;
}

// The filter acts on typing and accepts an empty field; text set by the program, as in
// MostrarContador, is not filtered by it.
void SoDigitos(QLineEdit *edit)
{
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
}

void CarregarArquivo(QPlainTextEdit *memo, const QString &arquivo)
{
    memo->clear();
    // For "SpedX.txt" it looks for "SpedX.txt.tmp" first, so an ongoing generation wins over an
    // older finished file. If neither opens, the memo stays empty.
    QFile f(QFile::exists(arquivo + QStringLiteral(".tmp")) ? arquivo + QStringLiteral(".tmp") : arquivo);
    if (f.open(QIODevice::ReadOnly))
        memo->setPlainText(FromCp1252(f.readAll()));
}

QWidget *PaginaGeracao(QTabWidget *paginas, QPlainTextEdit *&memoError, QPlainTextEdit *&memoTXT)
{
    auto *pagina = new QWidget(paginas);
    memoError = new QPlainTextEdit(pagina);
    memoTXT = new QPlainTextEdit(pagina);
    for (QPlainTextEdit *m : {memoError, memoTXT})
        m->setReadOnly(true);
    auto *geracao = new QVBoxLayout(pagina);
    geracao->addWidget(new QLabel(QStringLiteral("Lista de erros"), pagina));
    // The stretch factors 1 and 3 give the generated text three times the spare height of the
    // error list.
    geracao->addWidget(memoError, 1);
    geracao->addWidget(new QLabel(QStringLiteral("Arquivo Gerado"), pagina));
    geracao->addWidget(memoTXT, 3);
    paginas->addTab(pagina, QStringLiteral("Geração Speed"));
    return pagina;
}

QHBoxLayout *BotoesSped(QWidget *parent, QPushButton *&btGerar, QPushButton *&btDadosComp, QPushButton *&btClose)
{
    btGerar = NewButton(QStringLiteral("GERAR"), parent);
    btDadosComp = NewButton(QStringLiteral("D. COMPLEMENTAR"), parent);
    btClose = NewButton(QStringLiteral("FECHAR"), parent);
    // Returned without a parent; the caller must add it to a layout, which then takes ownership.
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btDadosComp);
    botoes->addStretch();
    botoes->addWidget(btGerar);
    botoes->addWidget(btClose);
    return botoes;
}
