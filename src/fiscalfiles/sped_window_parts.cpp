#include "fiscalfiles/sped_window_parts.h"

#include "fiscal/core/cp1252.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>

namespace {

constexpr QString TContador::*kCampos[kCamposContador] = {
    &TContador::NOME,   &TContador::CPF,   &TContador::CRT,    &TContador::CNPJ,
    &TContador::CEP,    &TContador::ENDERECO, &TContador::NUMERO, &TContador::COMPL,
    &TContador::BAIRRO, &TContador::FONE,  &TContador::EMAIL,  &TContador::COD_CID,
};
const char *const kRotulos[kCamposContador] = {"NOME", "CPF",    "CRT",      "CNPJ",   "CEP",    "ENDEREÇO",
                                               "NUMERO", "COMPL.", "BAIRRO", "FONE/FAX", "E-MAIL", "COD. MUN."};

} // namespace

QGroupBox *GrupoContador(QWidget *parent, TEditsContador edits)
{
    auto *grupo = new QGroupBox(QStringLiteral("DADOS CONTADOR"), parent);
    auto *form = new QFormLayout(grupo);
    for (int i = 0; i < kCamposContador; ++i) {
        *edits[i] = new QLineEdit(grupo);
        form->addRow(QString::fromUtf8(kRotulos[i]), *edits[i]);
    }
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

QComboBox *NaoSim(QWidget *parent)
{
    auto *cb = new QComboBox(parent);
    cb->addItems({QStringLiteral("NÃO"), QStringLiteral("SIM")});
    cb->setCurrentIndex(0);
    return cb;
}

QDateEdit *SeletorData(QWidget *parent)
{
    auto *d = new QDateEdit(parent);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
    return d;
}

void SoDigitos(QLineEdit *edit)
{
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
}

void CarregarArquivo(QPlainTextEdit *memo, const QString &arquivo)
{
    memo->clear();
    QFile f(QFile::exists(arquivo + QStringLiteral(".tmp")) ? arquivo + QStringLiteral(".tmp") : arquivo);
    if (f.open(QIODevice::ReadOnly))
        memo->setPlainText(FromCp1252(f.readAll()));
}
