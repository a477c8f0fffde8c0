/*
 * Builds the widgets that report windows have in common, fills named text objects of a template
 * and reads a query into rows of text. The widgets get the window as parent, which deletes them,
 * while a row from Linha has no parent until the caller adds it to a layout.
 */
#include "registers/reports/report_window_parts.h"

#include "platform/db/z_query.h"
#include "platform/report/report.h"
#include "platform/ui/edit_mask.h"
#include "platform/ui/window_helpers.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

QWidget *TituloJanela(QWidget *janela, const QString &titulo)
{
    janela->setWindowTitle(titulo);
    auto *l = new QLabel(titulo, janela);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14pt; padding: 6px;"));
    return l;
}

QWidget *Rotulo(QWidget *janela, const QString &texto) { return new QLabel(texto, janela); }

QHBoxLayout *Linha(QWidget *janela, const QString &rotulo, std::initializer_list<QWidget *> controles)
{
    auto *l = new QHBoxLayout;
    auto *r = Rotulo(janela, rotulo);
    // Lines up the first control of each row, as long as no caption needs more than this width.
    r->setMinimumWidth(130);
    l->addWidget(r);
    for (QWidget *c : controles)
        l->addWidget(c);
    l->addStretch();
    return l;
}

QLineEdit *NovoCampoData(QWidget *janela)
{
    auto *ed = new QLineEdit(janela);
    SetEditMask(ed, QStringLiteral("99/99/9999"));
    ed->setMaximumWidth(100);
    return ed;
}

void BotoesRelatorio(QWidget *janela, QBoxLayout *layout, QPushButton *&btGerar, QPushButton *&btFechar)
{
    btGerar = NewButton(QStringLiteral("GERAR RELATORIO"), janela);
    btFechar = NewButton(QStringLiteral("FECHAR"), janela);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btGerar);
    botoes->addWidget(btFechar);
    // Spare height goes above the buttons, so call this after the rest of the layout is filled.
    layout->addStretch();
    layout->addLayout(botoes);
}

void DefinirTextos(Report::TReport &relatorio, const Relatorios::TTextos &textos)
{
    // The cast also skips a name that belongs to an object of another type.
    for (const auto &[nome, texto] : textos)
        if (auto *t = dynamic_cast<Report::TTextObject *>(relatorio.FindObject(nome)))
            t->SetPlainText(texto);
}

std::vector<QStringList> LinhasDaConsulta(TZQuery &q, const QStringList &colunas)
{
    std::vector<QStringList> r;
    // Starts at the first row wherever the cursor stood, and leaves the query at its end.
    for (q.First(); !q.Eof(); q.Next()) {
        QStringList l;
        for (const QString &c : colunas)
            l << q.FieldByName(c).AsString();
        r.push_back(l);
    }
    return r;
}
